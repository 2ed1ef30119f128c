#pragma once
// The settings-file store of the class library: an INI file of [sections]
// and key=value lines with the private-profile rules of the original
// platform. Section and key names compare without regard to ASCII case,
// the order of sections and keys is kept, and values are 8-bit bytes (GBK).
// Every write rewrites the file at once, so a failure is seen by the write
// that caused it.
#include "platform/AnsiString.h"
#include "platform/Exception.h"

#include <string>
#include <vector>

namespace platform {

class IniFileError : public Exception {
public:
    using Exception::Exception;
};

class IniFile {
public:
    // Reads the file; a missing file is an empty profile. Throws IniFileError
    // when the file exists but cannot be read.
    explicit IniFile(std::string path);

    const std::string& FileName() const { return path_; }

    AnsiString ReadString(const AnsiString& section, const AnsiString& key,
                          const AnsiString& defaultValue) const;
    bool ReadBool(const AnsiString& section, const AnsiString& key, bool defaultValue) const;
    // The section's keys in file order; empty when the section is missing.
    std::vector<AnsiString> ReadSection(const AnsiString& section) const;

    // Throw IniFileError when the file cannot be written. A new file is
    // readable by its owner only; an existing one keeps its permissions.
    void WriteString(const AnsiString& section, const AnsiString& key, const AnsiString& value);
    void WriteBool(const AnsiString& section, const AnsiString& key, bool value);

    // Longest value a read returns, as the class library's read buffer allows.
    static constexpr std::size_t MaxValueLength = 2047;

private:
    struct Line {
        AnsiString key;  // empty for a comment line
        AnsiString text; // the value, or the whole comment line
    };
    struct Section {
        AnsiString name;
        std::vector<Line> lines;
    };

    void load(const std::string& content);
    Section* findSection(const AnsiString& name);
    const Section* findSection(const AnsiString& name) const;
    static constexpr std::size_t NoKey = std::size_t(-1);
    static std::size_t keyIndex(const Section& section, const AnsiString& key);
    std::string serialise() const;
    void save() const;

    std::string path_;
    Section preamble_;  // comments before the first section
    std::vector<Section> sections_;
};

}  // namespace platform
