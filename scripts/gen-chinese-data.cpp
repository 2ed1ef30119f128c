// Generator of base/text/ChineseDataTables.cpp, the stroke counts and readings
// of the ideographs U+4E00..U+9FA5. Not part of the build:
// scripts/gen-chinese-data.sh compiles and runs it by hand, and the generated
// source is committed.
//
// Inputs:
//   - Unihan_Readings.txt and Unihan_IRGSources.txt (Debian package
//     unicode-data), concatenated on standard input;
//   - argv[1]: scripts/pinyin-bopomofo.txt, the syllables and their bopomofo;
//   - argv[2]: scripts/chinese-data-overrides.txt, readings that replace
//     Unihan's.
//
// Each character gets:
//   - strokes: kTotalStrokes; a character under the radical 瓦 counts it with
//     the 4 strokes of its mainland form (kRSUnicode residual + 4), as
//     瓦 itself does in kTotalStrokes;
//   - readings: from the override file, else from the first of kXHC1983,
//     kHanyuPinyin and kMandarin that the character has: its readings without
//     tone marks (ü written v), duplicates dropped, in the field's order (so
//     行 gives hang, then xing); the first two are kept.
// The pinyin rows run in alphabetical order, the bopomofo rows in the order
// of their letters' code points, except that the two-syllable readings liwa
// and shiwa stand before lia and sha. Both hold every syllable of the
// syllable file, behind an empty row 0.
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr char32_t First = 0x4E00;
constexpr char32_t Last = 0x9FA5;
constexpr int Count = int(Last - First + 1);
constexpr int MountainTileRadical = 98;
constexpr int MountainTileStrokes = 4;

struct Character {
    int strokes = 0;
    int residualUnderTile = -1;
    std::map<std::string, std::string> fields;
    std::vector<std::string> readings;
};

struct Syllable {
    std::string pinyin;
    std::u16string bopomofo;
};

std::u16string utf16(const std::string& utf8)
{
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, utf8.c_str(), int32_t(utf8.size()), &status);
    std::u16string out(std::size_t(length), u'\0');
    status = U_ZERO_ERROR;
    u_strFromUTF8(out.data(), length + 1, nullptr, utf8.c_str(), int32_t(utf8.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("not UTF-8: " + utf8);
    return out;
}

// "zhōng" -> "zhong", "lüè" -> "lve", "ê̄" -> "e".
std::string toneless(const std::string& reading)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2* nfd = unorm2_getNFDInstance(&status);
    const std::u16string text = utf16(reading);
    std::u16string decomposed(text.size() * 4 + 4, u'\0');
    const int32_t length = unorm2_normalize(nfd, text.c_str(), int32_t(text.size()),
                                            decomposed.data(), int32_t(decomposed.size()), &status);
    if (U_FAILURE(status))
        throw std::runtime_error("cannot decompose " + reading);
    std::string out;
    for (int32_t i = 0; i < length; ++i) {
        const char16_t unit = decomposed[std::size_t(i)];
        if (unit == u'\u0308' && !out.empty() && out.back() == 'u')
            out.back() = 'v';
        else if (u_getCombiningClass(unit) == 0 && unit < 0x80)
            out += char(unit);
        else if (u_getCombiningClass(unit) == 0)
            throw std::runtime_error("unexpected letter in " + reading);
    }
    return out;
}

char32_t parseCodePoint(const std::string& token)
{
    if (token.rfind("U+", 0) != 0)
        throw std::runtime_error("not a code point: " + token);
    return char32_t(std::stoul(token.substr(2), nullptr, 16));
}

std::vector<std::string> splitAt(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        if (!part.empty())
            parts.push_back(part);
    }
    return parts;
}

// "0442.080:háng 0443.050:hàng" or "20811.060:háng,xìng" or "xíng háng".
std::vector<std::string> readingsOfField(const std::string& value)
{
    std::vector<std::string> readings;
    for (const std::string& item : splitAt(value, ' ')) {
        const std::size_t colon = item.rfind(':');
        for (const std::string& reading : splitAt(item.substr(colon + 1), ',')) {
            const std::string plain = toneless(reading);
            if (std::find(readings.begin(), readings.end(), plain) == readings.end())
                readings.push_back(plain);
        }
    }
    return readings;
}

std::vector<Character> readUnihan(std::istream& in, std::string& version)
{
    static const std::string versionTag = "# Unicode version: ";
    std::vector<Character> characters(Count);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(versionTag, 0) == 0)
            version = line.substr(versionTag.size());
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> columns = splitAt(line, '\t');
        if (columns.size() != 3)
            throw std::runtime_error("bad Unihan line: " + line);
        const char32_t c = parseCodePoint(columns[0]);
        if (c < First || c > Last)
            continue;
        characters[c - First].fields[columns[1]] = columns[2];
    }
    return characters;
}

std::string hex(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", unsigned(c));
    return text;
}

int firstNumber(const std::string& value)
{
    return std::stoi(splitAt(value, ' ').at(0));
}

void deriveStrokes(Character& character, char32_t c)
{
    const auto total = character.fields.find("kTotalStrokes");
    if (total == character.fields.end())
        throw std::runtime_error("no stroke count for " + hex(c));
    character.strokes = firstNumber(total->second);
    const std::string radical = splitAt(character.fields["kRSUnicode"], ' ').at(0);
    const std::size_t dot = radical.find('.');
    if (radical.substr(0, dot) == std::to_string(MountainTileRadical))
        character.strokes = MountainTileStrokes + std::stoi(radical.substr(dot + 1));
}

// Unihan's readings, unless an override gave the character its own.
void deriveReadings(Character& character, char32_t c)
{
    if (!character.readings.empty())
        return;
    for (const char* key : {"kXHC1983", "kHanyuPinyin", "kMandarin"}) {
        const auto field = character.fields.find(key);
        if (field != character.fields.end()) {
            character.readings = readingsOfField(field->second);
            break;
        }
    }
    if (character.readings.empty())
        throw std::runtime_error("no reading for " + hex(c));
    if (character.readings.size() > 2)
        character.readings.resize(2);
}

void applyOverrides(std::istream& in, std::vector<Character>& characters)
{
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> columns = splitAt(line, '\t');
        const char32_t c = parseCodePoint(columns.at(0));
        if (c < First || c > Last)
            throw std::runtime_error("override outside the range: " + line);
        characters[c - First].readings = splitAt(columns.at(1), ',');
    }
}

std::vector<Syllable> readSyllables(std::istream& in)
{
    std::vector<Syllable> syllables;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        const std::vector<std::string> columns = splitAt(line, '\t');
        syllables.push_back({columns.at(0), utf16(columns.at(1))});
    }
    return syllables;
}

// The bopomofo order: by code points, but liwa before lia and shiwa before sha.
std::vector<int> bopomofoOrder(const std::vector<Syllable>& byPinyin)
{
    std::vector<int> order(byPinyin.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return byPinyin[std::size_t(a)].bopomofo < byPinyin[std::size_t(b)].bopomofo;
    });
    for (const auto& [moved, before] : {std::pair{"liwa", "lia"}, std::pair{"shiwa", "sha"}}) {
        const auto at = [&](const char* pinyin) {
            return std::find_if(order.begin(), order.end(),
                                [&](int i) { return byPinyin[std::size_t(i)].pinyin == pinyin; });
        };
        const int row = *at(moved);
        order.erase(at(moved));
        order.insert(at(before), row);
    }
    return order;
}

std::string escaped(const std::u16string& text)
{
    std::string out;
    char unit[8];
    for (char16_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else {
            std::snprintf(unit, sizeof unit, "\\u%04X", unsigned(c));
            out += unit;
        }
    }
    return out;
}

void writeSyllableTable(std::ostream& out, const char* name, const std::vector<Syllable>& syllables,
                        const std::vector<int>& rowOfEntry, const std::vector<int>& entries,
                        const std::vector<int>& crossRowOfEntry, bool pinyinText)
{
    out << "const TKestrumSyllable " << name << "[SyllableRowCount] = {\n    {0, u\"\"},\n";
    for (const int entry : entries) {
        const Syllable& s = syllables[std::size_t(entry)];
        out << "    {" << crossRowOfEntry[std::size_t(entry)] << ", u\""
            << (pinyinText ? s.pinyin : escaped(s.bopomofo)) << "\"},  // "
            << rowOfEntry[std::size_t(entry)] << (pinyinText ? "" : " " + s.pinyin) << "\n";
    }
    out << "};\n\n";
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        if (argc != 3)
            throw std::runtime_error("usage: gen-chinese-data syllables overrides < Unihan");
        std::string version;
        std::vector<Character> characters = readUnihan(std::cin, version);
        std::ifstream overrides(argv[2]);
        applyOverrides(overrides, characters);
        for (int k = 0; k < Count; ++k) {
            deriveStrokes(characters[std::size_t(k)], First + char32_t(k));
            deriveReadings(characters[std::size_t(k)], First + char32_t(k));
        }
        std::ifstream syllableFile(argv[1]);
        std::vector<Syllable> syllables = readSyllables(syllableFile);
        std::sort(syllables.begin(), syllables.end(),
                  [](const Syllable& a, const Syllable& b) { return a.pinyin < b.pinyin; });

        std::map<std::string, int> pinyinRow;
        for (std::size_t i = 0; i < syllables.size(); ++i)
            pinyinRow[syllables[i].pinyin] = int(i) + 1;
        const std::vector<int> order = bopomofoOrder(syllables);
        std::vector<int> bopomofoRowOfEntry(syllables.size());
        for (std::size_t row = 0; row < order.size(); ++row)
            bopomofoRowOfEntry[std::size_t(order[row])] = int(row) + 1;
        std::vector<int> pinyinRowOfEntry(syllables.size());
        std::vector<int> pinyinEntries(syllables.size());
        for (std::size_t i = 0; i < syllables.size(); ++i) {
            pinyinRowOfEntry[i] = int(i) + 1;
            pinyinEntries[i] = int(i);
        }

        std::ostream& out = std::cout;
        out << "// Generated by scripts/gen-chinese-data.sh; do not edit.\n"
               "// From Unihan_Readings.txt and Unihan_IRGSources.txt of Unicode "
            << version
            << "\n// (kTotalStrokes, kRSUnicode, kXHC1983, kHanyuPinyin, kMandarin),\n"
               "// scripts/pinyin-bopomofo.txt and scripts/chinese-data-overrides.txt.\n"
               "#include \"base/text/ChineseDataTables.h\"\n\n"
               "namespace TKestrumFuncs {\n\n"
               "static_assert(SyllableRowCount == "
            << syllables.size() + 1 << ");\n\n";
        writeSyllableTable(out, "_kcs_pinyin_tab", syllables, pinyinRowOfEntry, pinyinEntries,
                           bopomofoRowOfEntry, true);
        writeSyllableTable(out, "_kcs_bopomofo_tab", syllables, bopomofoRowOfEntry, order,
                           pinyinRowOfEntry, false);

        out << "const TKestrumCharInfo _kcs_char_info[ChineseCharacterCount] = {\n";
        for (int k = 0; k < Count; ++k) {
            const Character& character = characters[std::size_t(k)];
            int rows[2] = {0, 0};
            for (std::size_t r = 0; r < character.readings.size(); ++r) {
                const auto row = pinyinRow.find(character.readings[r]);
                if (row == pinyinRow.end())
                    throw std::runtime_error("no syllable " + character.readings[r]);
                rows[r] = row->second;
            }
            char line[96];
            std::snprintf(line, sizeof line, "    {%d, %d, %d, %d, %d},  // U+%04X\n",
                          character.strokes, rows[0], rows[1],
                          bopomofoRowOfEntry[std::size_t(rows[0] - 1)],
                          rows[1] ? bopomofoRowOfEntry[std::size_t(rows[1] - 1)] : 0,
                          unsigned(First) + unsigned(k));
            out << line;
        }
        out << "};\n\n}  // namespace TKestrumFuncs\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "gen-chinese-data: " << e.what() << "\n";
        return 1;
    }
}
