#pragma once
// The locale services the utility library asks of the system: the calling
// thread's locale, the system's default language and a locale's default ANSI
// code page. The locale is read from the environment at each call (LC_ALL,
// then LC_MESSAGES, then LANG), so a program and its tests can set it.
#include <cstdint>
#include <string>

namespace platform {

// The environment's locale without codeset and modifier ("zh_CN.GBK" gives
// "zh_CN"); empty when no locale is set, for "C" and for "POSIX".
std::string localeName();

// The locale identifier of the environment's locale ("zh_CN.GBK" gives
// 0x0804, "zh_TW" 0x0404, "en_US.UTF-8" 0x0409); 0 when no locale is set,
// for "C" and "POSIX", and for a locale without an identifier.
std::uint32_t threadLocale();

// The language id (the low 16 bits of the identifier) of the same locale.
std::uint16_t systemDefaultLangId();

// The default ANSI code page of a locale identifier (936 for 0x0804, 950 for
// 0x0404, 1252 for 0x0409, ...); 0 for an unknown locale or one without an
// 8-bit code page.
std::uint32_t localeAnsiCodePage(std::uint32_t lcid);

// The code page that code page 0 stands for: that of the environment's
// locale, or 1252 when the locale has none.
std::uint32_t systemAnsiCodePage();

}  // namespace platform
