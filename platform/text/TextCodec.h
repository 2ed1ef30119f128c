#pragma once
// Conversion between UTF-8 (how this program's own texts are stored in the
// source) and the 8-bit bytes of a numbered Windows code page (936 GBK,
// 950 Big5, 1252 Western, ...).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint32_t CodePageGbk = 936;
inline constexpr std::uint32_t CodePageBig5 = 950;

// Characters the code page lacks become its substitution character.
// An unknown code page gives the empty text.
std::string utf8ToCodePage(std::string_view utf8, std::uint32_t codePage);
std::string codePageToUtf8(std::string_view bytes, std::uint32_t codePage);

// Shorthands for the program's own texts, which travel as GBK bytes.
inline std::string gbk(std::string_view utf8) { return utf8ToCodePage(utf8, CodePageGbk); }
inline std::string gbkToUtf8(std::string_view bytes) { return codePageToUtf8(bytes, CodePageGbk); }

}  // namespace platform
