#pragma once
// The settings-file store of the class library: an INI file of [sections]
// and key=value lines with the private-profile rules of Windows.
// Section and key names compare without regard to ASCII case,
// the order of sections and keys is kept, and values are 8-bit bytes (GBK).
// Writes change the profile in memory; UpdateFile puts them all into the
// file in one replacement, so a save costs one write of the file whatever
// the number of keys, and a failure leaves the old file whole.
#include "platform/text/AnsiString.h"
#include "platform/text/Exception.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

class IniFileError : public Exception {
public:
    using Exception::Exception;
};

class IniFile {
public:
    // Reads the file; a missing file is an empty profile. Throws IniFileError
    // when the file exists but cannot be read, or when it is larger than
    // MaxFileSize, or when the file that UpdateFile would write of it leaves
    // less than roomToLeave bytes below MaxFileSize: whatever loads can be
    // written back with as much added as the caller leaves room for.
    explicit IniFile(std::string path, std::size_t roomToLeave = 0);
    // A profile in memory only, to measure what writes would put in a file.
    IniFile() = default;

    const std::string& FileName() const { return path_; }

    AnsiString ReadString(const AnsiString& section, const AnsiString& key,
                          const AnsiString& defaultValue) const;
    bool ReadBool(const AnsiString& section, const AnsiString& key, bool defaultValue) const;
    // The section's keys in file order; empty when the section is missing.
    std::vector<AnsiString> ReadSection(const AnsiString& section) const;

    // Change the profile in memory only.
    void WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value);
    void WriteBool(const AnsiString& section, const AnsiString& key, bool value);

    // Writes the profile to the file. Throws IniFileError when it cannot, or
    // when the profile has outgrown MaxFileSize (a file it could not read
    // back); the old file is then left as it was. A new file is readable by
    // its owner only (it holds passwords), as is one that replaces a link;
    // an existing regular file keeps its permissions.
    void UpdateFile() const;
    // The size of the file UpdateFile would write.
    std::size_t FileSize() const;

    // Longest value a read returns, as the class library's read buffer allows.
    static constexpr std::size_t MaxValueLength = 2047;
    // Largest file read: a settings file is a few kilobytes, and a huge one
    // would only keep the program from starting.
    static constexpr std::size_t MaxFileSize = std::size_t(1) << 20;

private:
    struct Line {
        AnsiString key;  // empty for a comment line
        AnsiString text; // the value, or the whole comment line
    };
    // Names are looked up by their folded spelling (see foldedName), so a
    // load stays linear however many keys a section holds.
    using NameIndex = std::unordered_map<std::string, std::size_t>;
    struct Section {
        AnsiString name;
        std::vector<Line> lines;
        NameIndex keyLines;  // folded key -> index in lines
    };

    void load(const std::string& content);
    Section* findSection(const AnsiString& name);
    const Section* findSection(const AnsiString& name) const;
    Section& findOrAddSection(const AnsiString& name);
    static constexpr std::size_t NoKey = std::size_t(-1);
    static std::size_t keyIndex(const Section& section, const AnsiString& key);
    std::string serialise() const;

    std::string path_;
    Section preamble_;  // comments before the first section
    std::vector<Section> sections_;
    NameIndex sectionIndex_;  // folded name -> index in sections_
};

}  // namespace platform
