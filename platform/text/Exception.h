#pragma once
// The class library's base exception: a message in the user-interface
// language, as 8-bit bytes of the code page it was written in (GBK, or Big5
// for a traditional-Chinese interface), so it is shown with that code page.
#include "platform/text/AnsiString.h"
#include "platform/text/TextCodec.h"

#include <cstdint>
#include <stdexcept>

class Exception : public std::runtime_error {
public:
    explicit Exception(const AnsiString& message, std::uint32_t codePage = platform::CodePageGbk)
        : std::runtime_error(message), codePage_(codePage)
    {
    }

    AnsiString Message() const { return what(); }
    std::uint32_t MessageCodePage() const { return codePage_; }

private:
    std::uint32_t codePage_;
};
