#pragma once
// What the library knows of Chinese characters: the ideograph range, stroke
// counts, the pinyin and bopomofo readings of each ideograph, and the reading
// form of a whole text. Only U+4E00 to U+9FA5 counts as Chinese; every other
// code unit (extensions, compatibility ideographs, surrogates) is an ordinary
// character.
#include "base/text/TKestrumWideString.h"

namespace TKestrumFuncs {

bool _kcs_is_charchinese(const char16_t c);
// 0 outside the ideograph range.
int _kcs_get_strokecount(const char16_t c);

// Both readings of c joined by "," ("chang,zhang"), or its single reading;
// the empty text outside the range. On _SysLocale.
TKestrumWideString _kcs_get_pinyin(char16_t c);
TKestrumWideString _kcs_get_bopomofo(char16_t c);

// The reading form of s: each ideograph by its first reading, separated from
// neighbouring readings, letters and digits by one space, but with no space
// next to white space or punctuation, none at the start and none at the end;
// every other code unit copied as it is. On _SysLocale.
TKestrumWideString _kcs_get_pinyin(TKestrumWideString s);
TKestrumWideString _kcs_get_bopomofo(TKestrumWideString s);

}  // namespace TKestrumFuncs
