#pragma once
// CRC-32 with the reflected polynomial 0xEDB88320, least significant bit
// first, driven by the table TB (eight bytes a step through tables derived
// from it, for speed on long blocks). The caller picks the starting value and
// any final XOR: from 0xFFFFFFFF and XORed with 0xFFFFFFFF at the end this is
// the common CRC-32 of zip and Ethernet.
#include <array>
#include <cstdint>

namespace TKestrumFuncs {

class TCRC32 {
public:
    std::uint32_t Value;
    std::uint32_t InitValue;

    // Fixed at compile time, so it needs no first-use set-up and no lock.
    static const std::array<std::uint32_t, 256> TB;

    explicit TCRC32(std::uint32_t initValue);

    // Feeds count bytes into Value and returns it; a null data feeds nothing.
    std::uint32_t Check(const void* data, unsigned long count);
};

}  // namespace TKestrumFuncs
