#pragma once
// Wire bytes written as numbers in tests: bytes({0x96, 0x05, 0x80}), and
// file contents made to order.
#include <cstddef>
#include <initializer_list>
#include <string>

namespace testsupport {

inline std::string bytes(std::initializer_list<int> values)
{
    std::string result;
    for (int value : values)
        result += static_cast<char>(value);
    return result;
}

// A content of `size` bytes that takes every byte value and does not repeat
// within a block, so a block lost, doubled or out of place shows.
inline std::string patternedContent(std::size_t size)
{
    std::string content;
    for (std::size_t i = 0; i < size; ++i)
        content += static_cast<char>((i * 31 + i / 256) & 0xFF);
    return content;
}

}  // namespace testsupport
