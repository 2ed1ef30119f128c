// Generator of base/text/Gb2Big5Table.cpp, the GBK-to-Big5 table of the language
// object. Not part of the build: scripts/gen-gb2big5-table.sh compiles and
// runs it by hand, and the generated source is committed.
//
// Inputs:
//   - ICU's converters for code page 936 (GBK) and 950 (Big5), opened and
//     read one character at a time by the platform layer's own functions,
//     so the table agrees with the program's own conversions;
//   - Unihan_Variants.txt (Debian package unicode-data) on standard input,
//     of which only the kTraditionalVariant field is read.
//
// Layout: one entry for every GBK double-byte code, lead 0x81..0xFE and
// trail 0x40..0xFE, at (lead - 0x81) * 191 + (trail - 0x40): 24,066 entries.
// An entry holds a Big5 code with the lead byte XOR 0x80 in the low byte and
// the trail byte in the high byte; the reader writes low ^ 0x80, then high.
//
// Each entry, for the GBK code's character c (ICU, code page 936):
//   1. c itself when Big5 places it among its frequently used characters
//      (A440..C67E): such a character is standard in traditional text in
//      its own right (了, 后, 面, 台), and without context keeping it is
//      the safe choice. Traditional characters map to their own code.
//   2. Otherwise the first traditional variant of c other than c, in
//      Unihan's order, that Big5 has (体 -> 體, 国 -> 國, 机 -> 機).
//   3. Otherwise c itself, when Big5 has it.
//   4. Otherwise the fallback: the Big5 full-width question mark A1 48,
//      which keeps the text's length and shows the reader a gap.
// Only round-trip mappings count: a GBK code that ICU leaves unassigned,
// maps to a private-use code point or maps one way only, and a Big5 code that
// does not decode back to the same character, are treated as absent. The
// trail byte 0x7F, which no GBK code has, gets the fallback too.
#include "platform/text/CodePageConverter.h"
#include "platform/text/SingleCharacter.h"

#include <unicode/uversion.h>

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int FirstLead = 0x81;
constexpr int LastLead = 0xFE;
constexpr int FirstTrail = 0x40;
constexpr int LastTrail = 0xFE;
constexpr int TrailsPerLead = LastTrail - FirstTrail + 1;
constexpr char32_t FullWidthQuestionMark = 0xFF1F;
constexpr std::uint16_t ExpectedFallbackBig5 = 0xA148;
constexpr std::uint16_t FirstFrequentBig5 = 0xA440;
constexpr std::uint16_t LastFrequentBig5 = 0xC67E;
constexpr int EntriesPerLine = 12;

using Variants = std::map<char32_t, std::vector<char32_t>>;

struct Unihan {
    std::string unicodeVersion;
    Variants traditional;
};

char32_t parseCodePoint(const std::string& token)
{
    if (token.rfind("U+", 0) != 0)
        throw std::runtime_error("not a code point: " + token);
    return char32_t(std::stoul(token.substr(2), nullptr, 16));
}

Unihan readUnihan(std::istream& in)
{
    static const std::string versionTag = "# Unicode version: ";
    Unihan unihan;
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(versionTag, 0) == 0)
            unihan.unicodeVersion = line.substr(versionTag.size());
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string code, field, value;
        fields >> code >> field;
        if (field != "kTraditionalVariant")
            continue;
        std::vector<char32_t>& variants = unihan.traditional[parseCodePoint(code)];
        while (fields >> value)
            variants.push_back(parseCodePoint(value));
    }
    if (unihan.traditional.empty())
        throw std::runtime_error("no kTraditionalVariant entries on standard input");
    return unihan;
}

bool isPrivateUse(char32_t c)
{
    return (c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000;
}

// One code page's double-byte codes, round trips only.
class DoubleByteCodePage {
public:
    explicit DoubleByteCodePage(std::uint32_t codePage) : converter_(codePage)
    {
        if (!converter_.valid())
            throw std::runtime_error("ICU has no converter for code page " + std::to_string(codePage));
    }

    std::optional<char32_t> decode(std::uint16_t code) const
    {
        const auto c = decodeOneWay(code);
        if (!c || isPrivateUse(*c) || encodeOneWay(*c) != code)
            return std::nullopt;
        return c;
    }

    std::optional<std::uint16_t> encode(char32_t c) const
    {
        const auto code = encodeOneWay(c);
        if (!code || decodeOneWay(*code) != c)
            return std::nullopt;
        return code;
    }

private:
    std::optional<char32_t> decodeOneWay(std::uint16_t code) const
    {
        const char bytes[2] = {char(code >> 8), char(code & 0xFF)};
        const auto c = platform::decodeCharacter(converter_.get(), bytes, 2);
        return c ? std::optional<char32_t>(char32_t(*c)) : std::nullopt;
    }

    std::optional<std::uint16_t> encodeOneWay(char32_t c) const
    {
        const auto bytes = platform::encodeCharacter(converter_.get(), std::int32_t(c));
        if (!bytes || bytes->size() != 2)
            return std::nullopt;
        return std::uint16_t((std::uint8_t((*bytes)[0]) << 8) | std::uint8_t((*bytes)[1]));
    }

    platform::CodePageConverter converter_;
};

class TableBuilder {
public:
    explicit TableBuilder(const Variants& traditional) : traditional_(traditional), gbk_(936), big5_(950)
    {
        const auto fallback = big5_.encode(FullWidthQuestionMark);
        if (fallback != ExpectedFallbackBig5)
            throw std::runtime_error("Big5 full-width question mark is not A1 48");
        fallback_ = *fallback;
    }

    std::uint16_t big5For(int lead, int trail) const
    {
        const auto c = gbk_.decode(std::uint16_t((lead << 8) | trail));
        if (!c)
            return fallback_;
        const auto own = big5_.encode(*c);
        if (own && isFrequentlyUsed(*own))
            return *own;
        if (const auto traditional = traditionalBig5(*c))
            return *traditional;
        return own.value_or(fallback_);
    }

private:
    static bool isFrequentlyUsed(std::uint16_t big5)
    {
        return big5 >= FirstFrequentBig5 && big5 <= LastFrequentBig5;
    }

    std::optional<std::uint16_t> traditionalBig5(char32_t c) const
    {
        const auto found = traditional_.find(c);
        if (found == traditional_.end())
            return std::nullopt;
        for (char32_t variant : found->second)
            if (variant != c)
                if (const auto code = big5_.encode(variant))
                    return code;
        return std::nullopt;
    }

    const Variants& traditional_;
    DoubleByteCodePage gbk_;
    DoubleByteCodePage big5_;
    std::uint16_t fallback_ = 0;
};

std::uint16_t entryOf(std::uint16_t big5)
{
    const int lead = big5 >> 8;
    const int trail = big5 & 0xFF;
    return std::uint16_t((trail << 8) | (lead ^ 0x80));
}

void writeTable(const TableBuilder& builder, const std::string& unicodeVersion)
{
    std::printf("// Generated by scripts/gen-gb2big5-table.sh; do not edit.\n"
                "// From ICU %s code pages 936 and 950 and Unihan_Variants.txt of\n"
                "// Unicode %s (kTraditionalVariant). The generator's header comment\n"
                "// gives the rule for each entry; A1 48 (full-width question mark)\n"
                "// stands for a character Big5 lacks.\n"
                "#include \"base/text/Gb2Big5Table.h\"\n"
                "\n"
                "namespace TKestrumFuncs {\n"
                "\n"
                "const std::uint16_t Gb2Big5Table[24066] = {\n",
                U_ICU_VERSION, unicodeVersion.c_str());
    for (int lead = FirstLead; lead <= LastLead; ++lead) {
        std::printf("    // lead 0x%02X\n", lead);
        for (int trail = FirstTrail; trail <= LastTrail; ++trail) {
            const int column = (trail - FirstTrail) % EntriesPerLine;
            std::printf("%s0x%04X,", column == 0 ? "    " : " ", entryOf(builder.big5For(lead, trail)));
            if (column == EntriesPerLine - 1 || trail == LastTrail)
                std::printf("\n");
        }
    }
    std::printf("};\n\n}  // namespace TKestrumFuncs\n");
}

}  // namespace

int main()
{
    static_assert((LastLead - FirstLead + 1) * TrailsPerLead == 24066);
    try {
        const Unihan unihan = readUnihan(std::cin);
        writeTable(TableBuilder(unihan.traditional), unihan.unicodeVersion);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "gen-gb2big5-table: %s\n", e.what());
        return 1;
    }
    return 0;
}
