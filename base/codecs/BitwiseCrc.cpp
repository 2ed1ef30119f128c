/*
 * Each function here is a thin wrapper over the shared bit-by-bit steps in CrcSteps. The byte
 * forms apply one step. The block forms pass the step and the polynomial as template arguments to
 * feedBlock, which hands the bytes to feedBytes.
 */
#include "base/codecs/BitwiseCrc.h"

#include "base/codecs/CrcSteps.h"

namespace TBinFileFuncs {

namespace {

using namespace TKestrumFuncs::CrcSteps;

template <typename T, T (*Step)(T, std::uint8_t, T), T Polynomial>
void feedBlock(T& crc, const void* data, int count)
{
    // A negative count is turned into 0 here, because feedBytes takes an unsigned count; without
    // this, -1 would become a huge size.
    feedBytes(crc, data, count > 0 ? std::size_t(count) : 0,
              [](T value, std::uint8_t byte) { return Step(value, byte, Polynomial); });
}

}  // namespace

void _Crc8(std::uint8_t& crc, unsigned char byte) { crc = msbFirst<std::uint8_t>(crc, byte, Poly8); }
void _Crc16(std::uint16_t& crc, unsigned char byte) { crc = msbFirst<std::uint16_t>(crc, byte, Poly16); }
void _Crc32(std::uint32_t& crc, unsigned char byte) { crc = msbFirst<std::uint32_t>(crc, byte, Poly32); }
void _CrcCcitt16(std::uint16_t& crc, unsigned char byte) { crc = msbFirst<std::uint16_t>(crc, byte, PolyCcitt16); }
// This is the only reflected form: it shifts right and uses the reversed polynomial, which is why
// its results match TCRC32.
void _CrcCcitt32(std::uint32_t& crc, unsigned char byte) { crc = lsbFirst<std::uint32_t>(crc, byte, Poly32Reflected); }

void _Crc8(std::uint8_t& crc, const void* data, int count)
{
    feedBlock<std::uint8_t, msbFirst<std::uint8_t>, Poly8>(crc, data, count);
}

void _Crc16(std::uint16_t& crc, const void* data, int count)
{
    feedBlock<std::uint16_t, msbFirst<std::uint16_t>, Poly16>(crc, data, count);
}

void _Crc32(std::uint32_t& crc, const void* data, int count)
{
    feedBlock<std::uint32_t, msbFirst<std::uint32_t>, Poly32>(crc, data, count);
}

void _CrcCcitt16(std::uint16_t& crc, const void* data, int count)
{
    feedBlock<std::uint16_t, msbFirst<std::uint16_t>, PolyCcitt16>(crc, data, count);
}

void _CrcCcitt32(std::uint32_t& crc, const void* data, int count)
{
    feedBlock<std::uint32_t, lsbFirst<std::uint32_t>, Poly32Reflected>(crc, data, count);
}

}  // namespace TBinFileFuncs
