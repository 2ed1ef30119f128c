#pragma once
// The locale record every string of the library carries: the ANSI code page
// for conversions, the lead-byte ranges for walking double-byte text, and the
// sort order and case rule of the wide comparisons.
#include "base/text/LibraryStartup.h"
#include "platform/text/CodePageInfo.h"

#include <cstdint>

namespace TKestrumFuncs {

struct TStringLocale {
    std::uint32_t Lcid;
    std::uint16_t PrimaryLangId;
    std::uint16_t SubLangId;
    bool FarEast;
    bool MiddleEast;
    // 0 when the locale's code page cannot be read: conversions then use the
    // system's ANSI code page.
    std::uint32_t CodePage;
    platform::CodePageInfo CPInfo;
    // Written directly by the library's users; InitLCID resets both.
    std::uint8_t SortType;
    bool IgnoreCase;

    // The calling thread's locale (US English when it has none).
    TStringLocale();
    explicit TStringLocale(std::uint32_t lcid);
    // Derives everything again from the source's Lcid; keeps its SortType and
    // IgnoreCase.
    TStringLocale(const TStringLocale& source);
    TStringLocale& operator=(const TStringLocale& source);

    void InitLCID();
    void InitLCID(std::uint32_t lcid);
    void GetCodePageInfo();
    bool IsLcidWestern() const;
    void GetLcidEastern();
    bool IsLeadByte(unsigned char ch) const;
    // 0 single byte, 1 lead byte, 2 trail byte; 0 at or past the text's NUL,
    // for a negative index and for a null text.
    char ByteType(const char* text, int index) const;
};

// The default locale, built from the thread locale at start-up.
extern TStringLocale& _SysLocale;

}  // namespace TKestrumFuncs
