/*
 * The table is computed at compile time from the shared MSB-first bit step. Check then feeds each
 * byte through one table lookup.
 */
#include "base/codecs/TCRC16.h"

#include "base/codecs/CrcSteps.h"

namespace TKestrumFuncs {

constinit const std::array<std::uint16_t, 256> TCRC16::TB =
    CrcSteps::tableOf<std::uint16_t, CrcSteps::msbFirst<std::uint16_t>>(CrcSteps::PolyCcitt16);

TCRC16::TCRC16(std::uint16_t initValue) : Value(initValue), InitValue(initValue) {}

std::uint16_t TCRC16::Check(const void* data, unsigned long count)
{
    return CrcSteps::feedBytes(Value, data, count, [](std::uint16_t crc, std::uint8_t byte) {
        return std::uint16_t(TB[(crc >> 8) ^ byte] ^ (crc << 8));
    });
}

}  // namespace TKestrumFuncs
