#pragma once
// Texts the library shows in the user-interface language: rows of a code
// and its text in English, simplified and traditional Chinese (UTF-8 in the
// source), picked by AppLang's LangType (2 simplified, 3 traditional,
// anything else English).
#include "base/text/TKestrumString.h"

#include <span>

namespace TKestrumFuncs {

struct TInterfaceText {
    int Code;
    const char* English;
    const char* Simplified;
    const char* Traditional;
};

inline constexpr TInterfaceText UnknownErrorText{0, "Unknown error", "未知错误", "未知錯誤"};

// The row's text in the interface language, GBK-encoded (not yet passed
// through FromGBK).
TKestrumString InterfaceText(const TInterfaceText& row);

// The text of the first row with the code, or the fallback's.
TKestrumString InterfaceText(std::span<const TInterfaceText> rows, int code,
                             const TInterfaceText& fallback = UnknownErrorText);

}  // namespace TKestrumFuncs
