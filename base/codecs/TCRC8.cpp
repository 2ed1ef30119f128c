/*
 * The table is built at compile time from the MSB-first bit step. Because the register is 8 bits
 * wide, each byte is a single lookup of crc XOR byte.
 */
#include "base/codecs/TCRC8.h"

#include "base/codecs/CrcSteps.h"

namespace TKestrumFuncs {

constinit const std::array<std::uint8_t, 256> TCRC8::TB =
    CrcSteps::tableOf<std::uint8_t, CrcSteps::msbFirst<std::uint8_t>>(CrcSteps::Poly8);

TCRC8::TCRC8(std::uint8_t initValue) : Value(initValue), InitValue(initValue) {}

std::uint8_t TCRC8::Check(const void* data, unsigned long count)
{
    return CrcSteps::feedBytes(Value, data, count, [](std::uint8_t crc, std::uint8_t byte) { return TB[crc ^ byte]; });
}

}  // namespace TKestrumFuncs
