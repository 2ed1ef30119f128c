/*
 * Holds no state: it checks a firmware path, reads the family digits and the trailer byte, and
 * builds and decodes the upgrade frames. One upgrade uses these functions in order: PathRefusal
 * and TrailerByte feed StartFrame; the receiver's answer goes through DecodeStartAnswer and
 * FormatFor, which pick the block layout; then ReadSize and BuildBlock produce each block, and
 * DecodeAcknowledgement reads each reply. Checksums are a plain XOR of the bytes, computed by
 * xorOf.
 */
#include "app/upgrade/FirmwareUpgrade.h"

#include <algorithm>
#include <numeric>

namespace FirmwareUpgrade {

namespace {

constexpr std::string_view kExtension{".rfw"};
constexpr std::string_view kModuleMark{"GM"};
constexpr std::size_t kFamilyDigits = 3;
constexpr std::string_view kStartHead{"$$VS"};
constexpr std::string_view kBlockHead{"$$VX"};
constexpr std::uint8_t kStartMarker = 1;
constexpr std::uint8_t kHostCode = 1;
constexpr std::uint8_t kModuleCode = 0;

// Offsets in the receiver's answers.
constexpr std::size_t kMarkerAt = 4;
constexpr std::size_t kFamilyAt = 5;
constexpr std::size_t kFastRequestAt = 7;
constexpr std::size_t kStatusAt = 5;
constexpr std::size_t kAddressAt = 6;

// Size of the 098 data area, which is also its read size.
constexpr std::size_t kArea098 = 256;
// Size of the fast data area, which is also its read size.
constexpr std::size_t kAreaFast = 512;
// Bytes read per 088 block, which has no fixed area.
constexpr std::size_t kRead088 = 128;

std::uint8_t xorOf(std::string_view bytes)
{
    // XOR of every byte starting from 0; for bytes 0x01 and 0x03 this gives 0x02.
    return std::accumulate(bytes.begin(), bytes.end(), std::uint8_t{0},
                           [](std::uint8_t sum, char byte) { return std::uint8_t(sum ^ std::uint8_t(byte)); });
}

std::uint8_t byteAt(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint8_t>(bytes[at]);
}

// The last component of a path: folders above the file say nothing of
// what it holds.
std::string_view OwnName(std::string_view path)
{
    // Only '/' counts as a separator here.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

void appendBigEndian(AnsiString& out, std::uint32_t value, int bytes)
{
    // The value is written big-endian: 0x40008000 with 4 bytes gives 40 00 80 00, and with 1 byte
    // only its low 8 bits go out.
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

// The n data bytes in a zeroed area of fixed size, then the area's XOR.
void appendArea(AnsiString& out, std::string_view data, std::size_t areaSize)
{
    // The area starts zeroed, so short data leaves zero padding, and the XOR covers the whole area
    // including that padding.
    AnsiString area(areaSize, '\0');
    std::copy_n(data.begin(), std::min(data.size(), areaSize), area.begin());
    out += area;
    out += static_cast<char>(xorOf(area));
}

}  // namespace

std::uint32_t StartAddress(Target target)
{
    return target == Target::Host ? kHostStartAddress : kModuleStartAddress;
}

std::optional<std::size_t> RfwPosition(std::string_view path)
{
    // The first occurrence anywhere in the path is taken, so "a.rfw.bak" matches at position 1.
    const std::size_t at = path.find(kExtension);
    if (at == std::string_view::npos)
        return std::nullopt;
    return at;
}

std::uint8_t FamilyCode(std::string_view path, std::size_t rfwPosition)
{
    // Three characters must exist before the position, and the position must lie within the path.
    if (rfwPosition < kFamilyDigits || rfwPosition > path.size())
        return 0;
    const std::string_view digits = path.substr(rfwPosition - kFamilyDigits, kFamilyDigits);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return 0;
    const unsigned number = std::accumulate(digits.begin(), digits.end(), 0u,
                                            [](unsigned value, char digit) { return value * 10 + (digit - '0'); });
    // At most 999 before masking: "088" gives 88, and "300" gives 300 & 0xFF, which is 44.
    return static_cast<std::uint8_t>(number & 0xFF);
}

std::optional<const char*> PathRefusal(std::string_view path, Target target)
{
    if (!RfwPosition(path))
        return "文件路径有误或者升级文件不是rfw文件！";
    // The search for "GM" is case-sensitive and covers only the file's own name.
    const bool moduleFirmware = OwnName(path).find(kModuleMark) != std::string_view::npos;
    if (target == Target::Host && moduleFirmware)
        return "请注意!当前文件不是主机固件!";
    if (target == Target::Module && !moduleFirmware)
        return "请注意!当前文件不是模块固件!";
    return std::nullopt;
}

std::uint8_t TrailerByte(std::string_view lastBytes)
{
    if (lastBytes.size() != kTrailerSize)
        return 0;
    std::uint8_t d[kTrailerSize];
    for (std::size_t i = 0; i < kTrailerSize; ++i)
        d[i] = byteAt(lastBytes, i) ^ byteAt(kTrailerKey, i);
    // If the check fails, 0 is used as B.
    return d[3] == (d[0] ^ d[1] ^ d[2]) ? d[2] : 0;
}

AnsiString StartFrame(std::uint8_t trailerByte, Target target)
{
    AnsiString frame(kStartHead);
    frame += static_cast<char>(kStartMarker);
    frame += static_cast<char>(trailerByte);
    frame += static_cast<char>(target == Target::Host ? kHostCode : kModuleCode);
    // The XOR covers the seven bytes "$$VS", 1, B and T; with CR LF the frame is 10 bytes.
    frame += static_cast<char>(xorOf(frame));
    frame += "\r\n";
    return frame;
}

std::optional<StartAnswer> DecodeStartAnswer(std::string_view package)
{
    // A size greater than 7 ensures that byte 7, the fast-mode flag, is present.
    if (package.size() <= kFastRequestAt || !package.starts_with(kStartHead) ||
        byteAt(package, kMarkerAt) != kStartMarker)
        return std::nullopt;
    return StartAnswer{byteAt(package, kFamilyAt), byteAt(package, kFastRequestAt) != 0};
}

std::optional<BlockFormat> FormatFor(std::uint8_t family, bool fastMode)
{
    // Fast mode applies only to the two known families; any other family gets no format.
    if (family != kFamily088 && family != kFamily098)
        return std::nullopt;
    if (fastMode)
        return BlockFormat::Fast;
    return family == kFamily088 ? BlockFormat::Family088 : BlockFormat::Family098;
}

std::size_t ReadSize(BlockFormat format)
{
    switch (format) {
    case BlockFormat::Family088:
        return kRead088;
    case BlockFormat::Family098:
        return kArea098;
    case BlockFormat::Fast:
        return kAreaFast;
    }
    // Reached only by a value outside the enum's three cases, which then reads 0 bytes.
    return 0;
}

std::size_t BlockLength(BlockFormat format, std::size_t bytesRead)
{
    // For format 098: 98 bytes read gives 98 + 2 = 100; 255 gives 258, capped to 256.
    return std::min(bytesRead + bytesRead % 4, ReadSize(format));
}

AnsiString BuildBlock(BlockFormat format, std::string_view data, std::uint32_t address, std::uint16_t number)
{
    // Data longer than one read is cut, so length and layout never exceed the format.
    data = data.substr(0, ReadSize(format));
    const std::size_t length = BlockLength(format, data.size());
    AnsiString block(kBlockHead);
    switch (format) {
    case BlockFormat::Family088:
        appendBigEndian(block, static_cast<std::uint32_t>(length), 1);
        appendBigEndian(block, address, 4);
        block += data;
        // The pad fills up to the length field: 98 data bytes get 2 zero bytes, giving a 109-byte
        // block (4 + 1 + 4 + 100).
        block.append(length - data.size(), '\0');
        break;
    case BlockFormat::Family098:
        appendBigEndian(block, static_cast<std::uint32_t>(length), 2);
        appendBigEndian(block, address, 4);
        // The length field tells how many bytes are used, while the area is always 256 bytes plus
        // its XOR.
        appendArea(block, data, kArea098);
        break;
    case BlockFormat::Fast:
        appendBigEndian(block, static_cast<std::uint32_t>(length), 2);
        // The fast layout carries the block number where the others carry the address.
        appendBigEndian(block, number, 2);
        appendArea(block, data, kAreaFast);
        break;
    }
    return block;
}

std::optional<Acknowledgement> DecodeAcknowledgement(std::string_view package)
{
    // Ten bytes are needed to reach the end of the 4-byte address at bytes 6–9.
    if (package.size() < kAddressAt + 4 || !package.starts_with(kBlockHead))
        return std::nullopt;
    std::uint32_t address = 0;
    // Bytes 6–9 are read big-endian, the same order BuildBlock writes them in.
    for (std::size_t i = 0; i < 4; ++i)
        address = (address << 8) | byteAt(package, kAddressAt + i);
    return Acknowledgement{byteAt(package, kMarkerAt), byteAt(package, kStatusAt), address};
}

}  // namespace FirmwareUpgrade
