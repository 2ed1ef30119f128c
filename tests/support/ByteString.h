#pragma once
// Wire bytes written as numbers in tests: bytes({0x96, 0x05, 0x80}).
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

}  // namespace testsupport
