/*
 * Keeps a whole profile in memory as a preamble of comment lines plus an ordered list of sections,
 * each an ordered list of key lines and comment lines. The constructor reads the file once through
 * load, which parses it line by line. Reads only search these lists, matching names with sameName.
 * Each write edits the lists and then calls save, which serialises everything with CRLF line ends
 * and replaces the file as a whole through replaceFileContent. Values are cut to MaxValueLength on
 * read, not on write, so a longer stored value stays intact in the file.
 */
#include "platform/IniFile.h"

#include "platform/LongPath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A byte in 0x81..0xFE starts a two-byte GBK character whose trail byte may itself be an ASCII
// letter such as 'A'.
bool isGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// Case-insensitive in ASCII letters only, stepping over double-byte
// characters whole so that a trail byte is never taken for a letter.
bool sameName(const AnsiString& a, const AnsiString& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]);
        const auto cb = static_cast<unsigned char>(b[i]);
        // A lead byte and its trail must match exactly. Both names have the same size, so a[i + 1]
        // and b[i + 1] both exist. A lead byte in the last position is compared like any other
        // byte.
        if (isGbkLeadByte(ca) && i + 1 < a.size()) {
            if (ca != cb || a[i + 1] != b[i + 1])
                return false;
            ++i;
            continue;
        }
        // Adding 32 maps 'A'..'Z' onto 'a'..'z' and leaves bytes of 0x80 and above unchanged, so
        // "KEY" matches "key" but two different GBK characters never match.
        auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
        if (lower(ca) != lower(cb))
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    // Only spaces and tabs count as blanks; a text made only of blanks gives an empty view.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Cuts at a character boundary so no half of a double-byte character is left.
AnsiString truncatedValue(const AnsiString& value)
{
    if (value.size() <= IniFile::MaxValueLength)
        return value;
    std::size_t end = 0;
    // Steps over whole characters: with MaxValueLength 2047, a lead byte at index 2046 would end
    // at 2048, so the cut falls at 2046 and the lone lead byte is dropped.
    while (end < IniFile::MaxValueLength) {
        const std::size_t step = isGbkLeadByte(static_cast<unsigned char>(value[end])) ? 2 : 1;
        if (end + step > IniFile::MaxValueLength)
            break;
        end += step;
    }
    return value.substr(0, end);
}

AnsiString unquoted(const AnsiString& value)
{
    // Strips one pair of matching quotes, double or single; a value such as "abc' or a lone quote
    // character comes back unchanged.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// A line break inside a name or value would split it into broken lines.
AnsiString singleLine(AnsiString text)
{
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return text;
}

std::string readWholeFile(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO or device at the path, which the S_ISREG
    // check then rejects. A missing file (ENOENT) reads as empty content, giving an empty profile.
    const int fd = openLongPath(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        throw IniFileError("cannot open " + path + ": " + std::strerror(errno));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw IniFileError(path + " is not a regular file");
    }
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0) {
            // A read interrupted by a signal is retried instead of failing.
            if (errno == EINTR)
                continue;
            // errno is saved before close, which may change it.
            const int error = errno;
            ::close(fd);
            throw IniFileError("cannot read " + path + ": " + std::strerror(error));
        }
        content.append(buffer, std::size_t(n));
    }
    ::close(fd);
    return content;
}

}  // namespace

IniFile::IniFile(std::string path) : path_(std::move(path))
{
    load(readWholeFile(path_));
}

void IniFile::load(const std::string& content)
{
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < content.size()) {
        // Either '\r' or '\n' ends a line, so a "\r\n" pair yields an empty line between them,
        // which the empty-line check skips.
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = content.size();
        const std::string_view line = trimmed(std::string_view(content).substr(pos, end - pos));
        pos = end + 1;

        if (line.empty())
            continue;
        // Comment lines keep their text and stay in the current section, or in the preamble before
        // any section, so serialise writes them back in place.
        if (line.front() == ';') {
            (current ? *current : preamble_).lines.push_back(Line{{}, AnsiString(line)});
            continue;
        }
        if (line.front() == '[') {
            // The name runs up to the first ']'. A repeated section header reopens the earlier
            // section, so the keys of both headers merge into one section.
            const std::string_view name = trimmed(line.substr(1, line.find(']') - 1));
            current = findSection(AnsiString(name));
            if (!current)
                current = &sections_.emplace_back(Section{AnsiString(name), {}});
            continue;
        }
        const auto equals = line.find('=');
        // Such lines are not written back, so they vanish at the next save.
        if (!current || equals == std::string_view::npos)
            continue;  // not a key of any section: dropped
        const AnsiString key(trimmed(line.substr(0, equals)));
        // Only the first occurrence of a key counts; later duplicates, and keys that are empty
        // after trimming, are dropped. The value keeps its quotes here, and unquoted strips them
        // on read.
        if (!key.empty() && keyIndex(*current, key) == NoKey)
            current->lines.push_back(Line{key, AnsiString(trimmed(line.substr(equals + 1)))});
    }
}

IniFile::Section* IniFile::findSection(const AnsiString& name)
{
    for (Section& section : sections_)
        if (sameName(section.name, name))
            return &section;
    return nullptr;
}

const IniFile::Section* IniFile::findSection(const AnsiString& name) const
{
    // Shares the lookup with the non-const overload; the result is handed back only as a const
    // pointer.
    return const_cast<IniFile*>(this)->findSection(name);
}

std::size_t IniFile::keyIndex(const Section& section, const AnsiString& key)
{
    // Comment lines have an empty key and are skipped, so a comment never matches a key.
    for (std::size_t i = 0; i < section.lines.size(); ++i)
        if (!section.lines[i].key.empty() && sameName(section.lines[i].key, key))
            return i;
    return NoKey;
}

AnsiString IniFile::ReadString(const AnsiString& section, const AnsiString& key,
                               const AnsiString& defaultValue) const
{
    const Section* found = findSection(section);
    const std::size_t index = found ? keyIndex(*found, key) : NoKey;
    // The default value goes through truncatedValue too, so a read never returns more than
    // MaxValueLength bytes.
    return truncatedValue(index != NoKey ? unquoted(found->lines[index].text) : defaultValue);
}

bool IniFile::ReadBool(const AnsiString& section, const AnsiString& key, bool defaultValue) const
{
    // The class library reads a boolean as an integer, non-zero being true;
    // a text that is no integer gives the default.
    const AnsiString text = ReadString(section, key, {});
    if (text.empty())
        return defaultValue;
    // A leading '$' or "0x"/"0X" selects base 16 after the prefix. For example, "$1F" gives 31,
    // which is true; "0" gives false; "yes" has no digits and gives the default.
    const bool hex = text.size() > 1 && (text[0] == '$' || (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')));
    const char* digits = text.c_str() + (hex ? (text[0] == '$' ? 1 : 2) : 0);
    char* end = nullptr;
    // errno is cleared so that an ERANGE seen afterwards can only come from this strtoll, which
    // reports values beyond 64 bits that way.
    errno = 0;
    const long long number = std::strtoll(digits, &end, hex ? 16 : 10);
    if (end == digits || *end != '\0' || errno == ERANGE)
        return defaultValue;
    return number != 0;
}

std::vector<AnsiString> IniFile::ReadSection(const AnsiString& sectionName) const
{
    std::vector<AnsiString> keys;
    if (const Section* section = findSection(sectionName))
        for (const Line& line : section->lines)
            if (!line.key.empty())
                keys.push_back(line.key);
    return keys;
}

void IniFile::WriteString(const AnsiString& sectionName, const AnsiString& keyName, const AnsiString& value)
{
    // Names are trimmed the way load trims them, and line breaks become spaces, so the written
    // line parses back into the same section and key.
    const AnsiString name = singleLine(AnsiString(trimmed(sectionName)));
    const AnsiString key = singleLine(AnsiString(trimmed(keyName)));
    Section* section = findSection(name);
    if (!section)
        section = &sections_.emplace_back(Section{name, {}});
    // An existing key keeps its place in the file; a new key goes to the end of its section, after
    // any comments there.
    if (const std::size_t index = keyIndex(*section, key); index != NoKey)
        section->lines[index].text = singleLine(value);
    else
        section->lines.push_back(Line{key, singleLine(value)});
    // Each write rewrites the whole file. The in-memory change remains even when save throws.
    save();
}

void IniFile::WriteBool(const AnsiString& section, const AnsiString& key, bool value)
{
    // Written as "1" or "0", which ReadBool reads back as true and false.
    WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::serialise() const
{
    std::string out;
    for (const Line& line : preamble_.lines)
        out += line.text + "\r\n";
    for (const Section& section : sections_) {
        // A blank line separates each section from what came before; a file whose preamble is
        // empty starts directly with its first header.
        if (!out.empty())
            out += "\r\n";
        out += "[" + section.name + "]\r\n";
        for (const Line& line : section.lines)
            out += line.key.empty() ? line.text + "\r\n" : line.key + "=" + line.text + "\r\n";
    }
    return out;
}

void IniFile::save() const
{
    // The mode 0600 applies only to a new file, because replaceFileContent keeps an existing
    // file's mode. errno is usable here because replaceFileContent restores it before returning.
    if (replaceFileContent(path_, serialise(), 0600) != 0)
        throw IniFileError("cannot write " + path_ + ": " + std::strerror(errno));
}

}  // namespace platform
