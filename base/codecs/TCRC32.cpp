/*
 * The table is built at compile time from the reflected bit step, and seven more tables are
 * derived from it for slicing by eight. Check sends whole 8-byte blocks through feedEight and
 * finishes the 0 to 7 leftover bytes one lookup at a time. Both paths give the bytewise result.
 */
#include "base/codecs/TCRC32.h"

#include "base/codecs/CrcSteps.h"

namespace TKestrumFuncs {

namespace {

// Slices[k][i]: the CRC of byte i followed by k zero bytes, so one step can
// take 8 bytes at once through eight independent lookups (slice 0 is TB).
constexpr int SliceCount = 8;
using SliceTables = std::array<std::array<std::uint32_t, 256>, SliceCount>;

constexpr SliceTables slicesOf(const std::array<std::uint32_t, 256>& table)
{
    SliceTables slices{};
    slices[0] = table;
    for (int k = 1; k < SliceCount; ++k)
        for (int i = 0; i < 256; ++i)
            slices[k][i] = (slices[k - 1][i] >> 8) ^ table[slices[k - 1][i] & 0xFF];
    return slices;
}

constexpr std::array<std::uint32_t, 256> Table =
    CrcSteps::tableOf<std::uint32_t, CrcSteps::lsbFirst<std::uint32_t>>(CrcSteps::Poly32Reflected);
constexpr SliceTables Slices = slicesOf(Table);

std::uint32_t littleEndian32(const std::uint8_t* p)
{
    // The word is assembled byte by byte, so the result does not depend on the host's byte order.
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

std::uint32_t feedEight(std::uint32_t crc, const std::uint8_t* p)
{
    // Only the first four bytes meet the register. The last four are followed by fewer bytes, so
    // they use the lower slices.
    crc ^= littleEndian32(p);
    return Slices[7][crc & 0xFF] ^ Slices[6][(crc >> 8) & 0xFF] ^ Slices[5][(crc >> 16) & 0xFF] ^
           Slices[4][crc >> 24] ^ Slices[3][p[4]] ^ Slices[2][p[5]] ^ Slices[1][p[6]] ^ Slices[0][p[7]];
}

}  // namespace

constinit const std::array<std::uint32_t, 256> TCRC32::TB = Table;

TCRC32::TCRC32(std::uint32_t initValue) : Value(initValue), InitValue(initValue) {}

std::uint32_t TCRC32::Check(const void* data, unsigned long count)
{
    if (data == nullptr)
        return Value;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // For example, a count of 21 gives whole = 16: two eight-byte steps, then 5 bytes one at a
    // time.
    const unsigned long whole = count - count % 8;
    std::uint32_t crc = Value;
    for (unsigned long i = 0; i < whole; i += 8)
        crc = feedEight(crc, bytes + i);
    Value = crc;
    return CrcSteps::feedBytes(Value, bytes + whole, count - whole, [](std::uint32_t crc, std::uint8_t byte) {
        return (crc >> 8) ^ TB[(crc ^ byte) & 0xFF];
    });
}

}  // namespace TKestrumFuncs
