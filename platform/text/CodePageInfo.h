#pragma once
// The record of a numbered Windows code page: its longest character, its
// default character and the ranges of its lead bytes.
#include <cstdint>

namespace platform {

class CodePageConverter;

struct CodePageInfo {
    std::uint32_t MaxCharSize;
    std::uint8_t DefaultChar[2];
    // Up to six (low, high) pairs of lead bytes, ended by a 0,0 pair.
    std::uint8_t LeadByte[12];
};

// Code page 0 is the system's ANSI code page (systemAnsiCodePage).
std::uint32_t resolveCodePage(std::uint32_t codePage);

// Fills info for the code page; false, with info untouched, when the code
// page is unknown.
bool getCodePageInfo(std::uint32_t codePage, CodePageInfo& info);

// The record of the code page an open converter is for, for callers that
// convert too and so need not open a second converter.
CodePageInfo codePageInfoOf(const CodePageConverter& converter);

// Whether byte lies in one of info's lead-byte ranges.
bool isLeadByte(const CodePageInfo& info, std::uint8_t byte);

}  // namespace platform
