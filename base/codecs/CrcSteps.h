#pragma once
// One byte through a CRC register, bit by bit. The same steps build the
// tables of the table-driven classes and serve the bit-by-bit functions, so
// the two cannot drift apart. No initial or final XOR: callers choose both.
#include <array>
#include <cstddef>
#include <cstdint>

namespace TKestrumFuncs::CrcSteps {

// The polynomials the library's CRCs use, top bit left out.
constexpr std::uint8_t Poly8 = 0x1D;
constexpr std::uint16_t Poly16 = 0x8005;
constexpr std::uint16_t PolyCcitt16 = 0x1021;
constexpr std::uint32_t Poly32 = 0x04C11DB7;
constexpr std::uint32_t Poly32Reflected = 0xEDB88320;

// Most significant bit first: the byte enters at the top of the register.
template <typename T>
constexpr T msbFirst(T value, std::uint8_t byte, T polynomial)
{
    constexpr int width = sizeof(T) * 8;
    constexpr T topBit = T(T(1) << (width - 1));
    value = T(value ^ T(T(byte) << (width - 8)));
    for (int bit = 0; bit < 8; ++bit)
        value = (value & topBit) ? T(T(value << 1) ^ polynomial) : T(value << 1);
    return value;
}

// Least significant bit first, with the register kept reflected.
template <typename T>
constexpr T lsbFirst(T value, std::uint8_t byte, T reflectedPolynomial)
{
    value = T(value ^ byte);
    for (int bit = 0; bit < 8; ++bit)
        value = (value & 1) ? T(T(value >> 1) ^ reflectedPolynomial) : T(value >> 1);
    return value;
}

// Entry i is the CRC of the single byte i from 0.
template <typename T, T (*Step)(T, std::uint8_t, T)>
constexpr std::array<T, 256> tableOf(T polynomial)
{
    std::array<T, 256> table{};
    for (int i = 0; i < 256; ++i)
        table[i] = Step(0, std::uint8_t(i), polynomial);
    return table;
}

// Feeds count bytes through step into crc and returns it; a null data feeds
// nothing.
template <typename T, typename Step>
T feedBytes(T& crc, const void* data, std::size_t count, Step step)
{
    if (data == nullptr)
        return crc;
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    T value = crc;
    for (std::size_t i = 0; i < count; ++i)
        value = step(value, bytes[i]);
    crc = value;
    return crc;
}

}  // namespace TKestrumFuncs::CrcSteps
