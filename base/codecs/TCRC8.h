#pragma once
// CRC-8 with the polynomial 0x1D, most significant bit first, one table
// lookup per byte; the caller picks the starting value and any final XOR.
#include <array>
#include <cstdint>

namespace TKestrumFuncs {

class TCRC8 {
public:
    std::uint8_t Value;
    std::uint8_t InitValue;

    static const std::array<std::uint8_t, 256> TB;

    explicit TCRC8(std::uint8_t initValue);

    // Feeds count bytes into Value and returns it; a null data feeds nothing.
    std::uint8_t Check(const void* data, unsigned long count);
};

}  // namespace TKestrumFuncs
