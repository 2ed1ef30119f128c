#pragma once
// The class library's base exception: a message in the user-interface
// language, as 8-bit (GBK or Big5) bytes.
#include "platform/AnsiString.h"

#include <stdexcept>

class Exception : public std::runtime_error {
public:
    explicit Exception(const AnsiString& message) : std::runtime_error(message) {}

    AnsiString Message() const { return what(); }
};
