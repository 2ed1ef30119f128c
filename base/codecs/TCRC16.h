#pragma once
// CRC-16 with the polynomial 0x1021, most significant bit first, one table
// lookup per byte. From 0xFFFF this is CRC-16/IBM-3740 (CCITT-FALSE), from 0
// CRC-16/XMODEM; there is no final XOR.
#include <array>
#include <cstdint>

namespace TKestrumFuncs {

class TCRC16 {
public:
    std::uint16_t Value;
    std::uint16_t InitValue;

    static const std::array<std::uint16_t, 256> TB;

    explicit TCRC16(std::uint16_t initValue);

    // Feeds count bytes into Value and returns it; a null data feeds nothing.
    std::uint16_t Check(const void* data, unsigned long count);
};

}  // namespace TKestrumFuncs
