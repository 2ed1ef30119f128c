#include "platform/system/IniFile.h"

#include "platform/system/LongPath.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

bool isGbkLeadByte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }

// The spelling under which two names are the same: ASCII letters in lower
// case, double-byte characters stepped over whole so that a trail byte is
// never taken for a letter.
std::string foldedName(const AnsiString& name)
{
    std::string folded = name;
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto c = static_cast<unsigned char>(folded[i]);
        if (isGbkLeadByte(c))
            ++i;
        else if (c >= 'A' && c <= 'Z')
            folded[i] = char(c + 32);
    }
    return folded;
}

std::string_view trimmed(std::string_view text)
{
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

// Reads at most MaxFileSize bytes: a file that is larger, or grows larger
// while it is read, is refused rather than loaded.
std::string readWholeFile(const std::string& path)
{
    const int fd = openLongPath(path, O_RDONLY | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT)
            return {};
        throw IniFileError("cannot open " + path + ": " + std::strerror(errno));
    }
    const auto refuse = [&](const std::string& why) {
        ::close(fd);
        throw IniFileError(path + ": " + why);
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        refuse("not a regular file");
    const std::string tooLarge = "larger than a settings file can be";
    if (std::size_t(info.st_size) > IniFile::MaxFileSize)
        refuse(tooLarge);
    std::string content;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0)
            break;
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            refuse(std::string("cannot read: ") + std::strerror(errno));
        content.append(buffer, std::size_t(n));
        if (content.size() > IniFile::MaxFileSize)
            refuse(tooLarge);
    }
    ::close(fd);
    return content;
}

}  // namespace

IniFile::IniFile(std::string path, std::size_t roomToLeave) : path_(std::move(path))
{
    load(readWholeFile(path_));
    // Writing ends every line with CR LF, closes section names and puts a
    // blank line before each section, so a file near the limit can grow past
    // it, as it can by what the caller adds; one that could not be written
    // back is refused now, not at its save.
    if (roomToLeave > MaxFileSize || FileSize() > MaxFileSize - roomToLeave)
        throw IniFileError(path_ + ": larger than a settings file can be once written");
}

void IniFile::load(const std::string& content)
{
    Section* current = nullptr;
    std::size_t pos = 0;
    while (pos < content.size()) {
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = content.size();
        const std::string_view line = trimmed(std::string_view(content).substr(pos, end - pos));
        pos = end + 1;

        if (line.empty())
            continue;
        if (line.front() == ';') {
            (current ? *current : preamble_).lines.push_back(Line{{}, AnsiString(line)});
            continue;
        }
        if (line.front() == '[') {
            current = &findOrAddSection(AnsiString(trimmed(line.substr(1, line.find(']') - 1))));
            continue;
        }
        const auto equals = line.find('=');
        if (!current || equals == std::string_view::npos)
            continue;  // not a key of any section: dropped
        const AnsiString key(trimmed(line.substr(0, equals)));
        // A key given twice keeps its first value.
        if (!key.empty() && current->keyLines.emplace(foldedName(key), current->lines.size()).second)
            current->lines.push_back(Line{key, AnsiString(trimmed(line.substr(equals + 1)))});
    }
}

IniFile::Section* IniFile::findSection(const AnsiString& name)
{
    const auto found = sectionIndex_.find(foldedName(name));
    return found == sectionIndex_.end() ? nullptr : &sections_[found->second];
}

IniFile::Section& IniFile::findOrAddSection(const AnsiString& name)
{
    const auto [entry, added] = sectionIndex_.emplace(foldedName(name), sections_.size());
    if (added)
        sections_.push_back(Section{name, {}, {}});
    return sections_[entry->second];
}

const IniFile::Section* IniFile::findSection(const AnsiString& name) const
{
    return const_cast<IniFile*>(this)->findSection(name);
}

std::size_t IniFile::keyIndex(const Section& section, const AnsiString& key)
{
    const auto found = section.keyLines.find(foldedName(key));
    return found == section.keyLines.end() ? NoKey : found->second;
}

AnsiString IniFile::ReadString(const AnsiString& section, const AnsiString& key,
                               const AnsiString& defaultValue) const
{
    const Section* found = findSection(section);
    const std::size_t index = found ? keyIndex(*found, key) : NoKey;
    return truncatedValue(index != NoKey ? unquoted(found->lines[index].text) : defaultValue);
}

bool IniFile::ReadBool(const AnsiString& section, const AnsiString& key, bool defaultValue) const
{
    // The class library reads a boolean as an integer, non-zero being true;
    // a text that is no integer gives the default.
    const AnsiString text = ReadString(section, key, {});
    if (text.empty())
        return defaultValue;
    const bool hex = text.size() > 1 && (text[0] == '$' || (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')));
    const char* digits = text.c_str() + (hex ? (text[0] == '$' ? 1 : 2) : 0);
    char* end = nullptr;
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
    Section& section = findOrAddSection(singleLine(AnsiString(trimmed(sectionName))));
    const AnsiString key = singleLine(AnsiString(trimmed(keyName)));
    const auto [entry, added] = section.keyLines.emplace(foldedName(key), section.lines.size());
    if (added)
        section.lines.push_back(Line{key, singleLine(value)});
    else
        section.lines[entry->second].text = singleLine(value);
}

void IniFile::WriteBool(const AnsiString& section, const AnsiString& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::serialise() const
{
    std::string out;
    for (const Line& line : preamble_.lines)
        out += line.text + "\r\n";
    for (const Section& section : sections_) {
        if (!out.empty())
            out += "\r\n";
        out += "[" + section.name + "]\r\n";
        for (const Line& line : section.lines)
            out += line.key.empty() ? line.text + "\r\n" : line.key + "=" + line.text + "\r\n";
    }
    return out;
}

std::size_t IniFile::FileSize() const
{
    return serialise().size();
}

void IniFile::UpdateFile() const
{
    const std::string content = serialise();
    if (content.size() > MaxFileSize)
        throw IniFileError("cannot write " + path_ + ": larger than a settings file can be");
    if (replaceFileContent(path_, content, 0600) != 0)
        throw IniFileError("cannot write " + path_ + ": " + std::strerror(errno));
}

}  // namespace platform
