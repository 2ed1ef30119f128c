/*
 * Tests IniFile, which reads a whole settings file into memory when it is constructed, serves
 * reads and writes from there, and writes the file back only on UpdateFile. Sections and keys
 * match without regard to ASCII case and keep their first spelling. The rewritten file has CR LF
 * line ends, a blank line before every section except one at the very start, and a value with a
 * line break gets spaces in its place. Errors are thrown as IniFileError. A file that is too
 * large, or that would be too large once written back, is refused.
 */
#include "platform/system/IniFile.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::IniFile;
using platform::IniFileError;

namespace {

// folder_ is declared before dir_ and path_, so both refer to a folder that has already been
// created; dir_ is a reference into it.
class IniFileTest : public ::testing::Test {
protected:
    void writeFile(const std::string& content) const { folder_.write(kFileName, content); }
    std::string readFile() const { return folder_.read(kFileName); }
    unsigned mode() const
    {
        struct stat info {};
        ::stat(path_.c_str(), &info);
        // Only the permission bits are kept, so the file-type bits never enter the comparisons.
        return info.st_mode & 0777;
    }

    static constexpr const char* kFileName = "settings.ini";
    TestFolder folder_;
    const fs::path& dir_ = folder_.path();
    std::string path_ = folder_ / kFileName;
};

// Sections and keys appear in the order they were first written, and true is written as "1". The
// first section has no blank line above it, and a new file gets mode 0600.
TEST_F(IniFileTest, NewFileIsWrittenInSectionOrderWithCrLfAndOwnerOnlyPermissions)
{
    IniFile ini(path_);
    ini.WriteString("Static Management", "Acquisition Interval", "1");
    ini.WriteString("GPRS Setting", "Server Port", "9000");
    ini.WriteBool("GPRS Setting", "Used Web Addr", true);
    ini.WriteString("Static Management", "Elevation Angle", "12");
    EXPECT_FALSE(fs::exists(path_)) << "writes stay in memory until the file is updated";
    ini.UpdateFile();

    EXPECT_EQ(readFile(),
              "[Static Management]\r\nAcquisition Interval=1\r\nElevation Angle=12\r\n"
              "\r\n[GPRS Setting]\r\nServer Port=9000\r\nUsed Web Addr=1\r\n");
    EXPECT_EQ(mode(), 0600u);

    // A second object reads from disk, which proves the update reached the file.
    IniFile again(path_);
    EXPECT_EQ(again.ReadString("Static Management", "Elevation Angle", ""), "12");
    EXPECT_TRUE(again.ReadBool("GPRS Setting", "Used Web Addr", false));
}

TEST_F(IniFileTest, ExistingFileKeepsItsPermissions)
{
    writeFile("[A]\r\nk=v\r\n");
    ::chmod(path_.c_str(), 0644);
    IniFile ini(path_);
    ini.WriteString("A", "k", "w");
    ini.UpdateFile();
    EXPECT_EQ(readFile(), "[A]\r\nk=w\r\n");
    EXPECT_EQ(mode(), 0644u);
}

// The file's own spellings, "GPRS Setting" and "Server IP", survive writes made in other cases.
// Lines that ended in LF alone come back with CR LF. ReadSection lists keys in file order.
TEST_F(IniFileTest, NamesCompareWithoutAsciiCaseAndKeepTheirFirstSpelling)
{
    writeFile("[GPRS Setting]\nServer IP=192.0.2.10\nStream Name=RTCM\n[ODM]\nKt7=a\nQS410=b\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("gprs setting", "SERVER ip", "none"), "192.0.2.10");
    ini.WriteString("GPRS SETTING", "server ip", "192.0.2.20");
    ini.WriteString("odm", "kt7", "c");
    ini.UpdateFile();
    EXPECT_EQ(readFile(), "[GPRS Setting]\r\nServer IP=192.0.2.20\r\nStream Name=RTCM\r\n"
                          "\r\n[ODM]\r\nKt7=c\r\nQS410=b\r\n");
    EXPECT_EQ(ini.ReadSection("Odm"), (std::vector<std::string>{"Kt7", "QS410"}));
    EXPECT_TRUE(ini.ReadSection("missing").empty());
}

TEST_F(IniFileTest, DoubleByteNamesAreNotFoldedInTheirTrailBytes)
{
    // 0x81 0x41 and 0x81 0x61 are two different GBK characters.
    IniFile ini(path_);
    // ASCII folding would treat these two trail bytes as equal, so the two keys must stay
    // distinct.
    ini.WriteString("S", "\x81\x41", "upper");
    ini.WriteString("S", "\x81\x61", "lower");
    EXPECT_EQ(ini.ReadString("S", "\x81\x41", ""), "upper");
    EXPECT_EQ(ini.ReadString("S", "\x81\x61", ""), "lower");
}

TEST_F(IniFileTest, BrokenLinesAreSkippedAndTheNextWriteLeavesAWellFormedFile)
{
    // The stray line before any section is dropped, but the comment is kept. The header without
    // its ] still opens the section, and spaces around the key and value are trimmed. Lines
    // without = or without a key are skipped. A repeated key keeps its first value, 5. The second,
    // lower-case section merges into the first. A last line without a newline is still read.
    writeFile("stray=before any section\r\n"
              "; kept comment\r\n"
              "[Static Management\r\n"
              "  Acquisition Interval =  5  \r\n"
              "no equals sign here\r\n"
              "=no key\r\n"
              "Acquisition Interval=6\r\n"
              "[Unknown]\r\nx=\xff\xfe\x80\r\n"
              "[static management]\r\nFile SN=002");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("Static Management", "Acquisition Interval", ""), "5");
    EXPECT_EQ(ini.ReadString("Static Management", "File SN", ""), "002");
    EXPECT_EQ(ini.ReadString("Unknown", "x", ""), "\xff\xfe\x80");

    // The CR LF inside the value becomes two spaces. The comment at the top is why a blank line
    // now comes before the first section.
    ini.WriteString("Static Management", "Elevation Angle", "line\r\nbreak");
    ini.UpdateFile();
    EXPECT_EQ(readFile(), "; kept comment\r\n"
                          "\r\n[Static Management]\r\nAcquisition Interval=5\r\nFile SN=002\r\n"
                          "Elevation Angle=line  break\r\n"
                          "\r\n[Unknown]\r\nx=\xff\xfe\x80\r\n");
}

// Matching quotes around a whole value are stripped and inner spaces kept. An opening quote
// without its partner is kept. With a limit of 2047 bytes, the long value would end halfway
// through a pair at 2 + 2044 + 1, so it is cut to 2046.
TEST_F(IniFileTest, ReadsStripQuotesAndCutOverlongValuesAtACharacterBoundary)
{
    const std::string longValue = "ab" + std::string(3000, '\xd6');  // two letters, then GBK pairs
    writeFile("[S]\nquoted=\"with spaces \"\nsingle='x'\nhalf=\"y\nlong=" + longValue + "\n");
    IniFile ini(path_);
    EXPECT_EQ(ini.ReadString("S", "quoted", ""), "with spaces ");
    EXPECT_EQ(ini.ReadString("S", "single", ""), "x");
    EXPECT_EQ(ini.ReadString("S", "half", ""), "\"y");
    EXPECT_EQ(ini.ReadString("S", "long", ""), longValue.substr(0, 2046));
    EXPECT_EQ(ini.ReadString("S", "missing", "default"), "default");
}

// Any non-zero integer reads as true. "$0" is false under both defaults, so it is taken as the
// number zero. "yes", empty and missing keys give the default.
TEST_F(IniFileTest, BooleansReadAsIntegersWithTheDefaultForOtherTexts)
{
    writeFile("[B]\none=1\nzero=0\nminus=-3\nhex=0x10\ndollar=$0\nword=yes\nempty=\n");
    IniFile ini(path_);
    const struct {
        const char* key;
        bool whenDefaultFalse;
        bool whenDefaultTrue;
    } cases[] = {
        {"one", true, true},      {"zero", false, false},  {"minus", true, true},
        {"hex", true, true},      {"dollar", false, false}, {"word", false, true},
        {"empty", false, true},   {"missing", false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.ReadBool("B", c.key, false), c.whenDefaultFalse) << c.key;
        EXPECT_EQ(ini.ReadBool("B", c.key, true), c.whenDefaultTrue) << c.key;
    }
}

TEST_F(IniFileTest, FailuresToReadOrWriteAreReported)
{
    // A folder at the file's path makes construction throw.
    fs::create_directory(path_);
    EXPECT_THROW(IniFile{path_}, IniFileError);

    // A missing folder does not make construction throw: reads give the default, the write waits
    // in memory, and only the update fails.
    IniFile inMissingFolder((dir_ / "gone" / "settings.ini").string());
    EXPECT_EQ(inMissingFolder.ReadString("S", "k", "d"), "d");
    inMissingFolder.WriteString("S", "k", "v");
    EXPECT_THROW(inMissingFolder.UpdateFile(), IniFileError);
}

TEST_F(IniFileTest, AnUpdateThatFailsLeavesTheOldFileWholeAndNothingBesideIt)
{
    writeFile("[A]\r\nk=v\r\n");
    IniFile ini(path_);
    ini.WriteString("A", "k", std::string(4096, 'w'));
    {
        // While this limit holds, writing the 4096-byte value fails. The old file stays whole, and
        // the folder has exactly one entry, so nothing temporary is left.
        const FileSizeLimit diskAlmostFull(1024);
        EXPECT_THROW(ini.UpdateFile(), IniFileError);
    }
    EXPECT_EQ(readFile(), "[A]\r\nk=v\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1) << "no temporary file left";

    // The failed update kept the pending write, so it succeeds now. Reading it back gives only the
    // first 2047 of the 4096 bytes.
    ini.UpdateFile();
    EXPECT_EQ(IniFile(path_).ReadString("A", "k", ""), std::string(2047, 'w'));
}

TEST_F(IniFileTest, AFileUpToTheSizeLimitLoadsWholeAndALargerOneIsRefused)
{
    const auto keyName = [](int n) {
        char name[16];
        std::snprintf(name, sizeof name, "Key%07d", n);
        return std::string(name);
    };
    // As many keys in one section as fit, then a comment to reach the limit.
    std::string content = "[Many]\r\n";
    int keys = 0;
    // Key lines are added while more than 64 bytes are left. The comment line is then one ';', the
    // dashes and CR LF, 1 + (limit - size - 3) + 2 bytes, which ends exactly at the limit.
    for (; content.size() + 64 < IniFile::MaxFileSize; ++keys)
        content += keyName(keys) + "=" + std::to_string(keys) + "\r\n";
    content += ";" + std::string(IniFile::MaxFileSize - content.size() - 3, '-') + "\r\n";
    ASSERT_EQ(content.size(), IniFile::MaxFileSize);
    writeFile(content);
    {
        const IniFile ini(path_);
        EXPECT_EQ(ini.ReadSection("many").size(), std::size_t(keys));
        EXPECT_EQ(ini.ReadString("MANY", "KEY0000000", ""), "0");
        EXPECT_EQ(ini.ReadString("many", keyName(keys - 1), ""), std::to_string(keys - 1));
    }

    // One byte more than the limit is refused.
    writeFile(content + "\n");
    EXPECT_THROW(IniFile{path_}, IniFileError);
}

// The writer ends every line with CR LF, closes section names and puts a
// blank line before each section, so a file can grow on its way back.
TEST_F(IniFileTest, AFileLoadsOnlyWhenItCanBeWrittenBack)
{
    const auto numbered = [](const char* format, int count) {
        std::string content;
        char line[32];
        for (int i = 0; i < count; ++i)
            content.append(line, std::size_t(std::snprintf(line, sizeof line, format, i)));
        return content;
    };
    const struct {
        const char* what;
        std::string content;
        bool loads;
    } cases[] = {
        {"95,000 sections with LF", numbered("[S%06d]\n", 95000), false},
        {"sections without their bracket", numbered("[S%06d\n", 95000), false},
        {"90,000 keys with LF", "[K]\n" + numbered("k%06d=1\n", 90000), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.content.size(), IniFile::MaxFileSize);
        writeFile(c.content);
        if (!c.loads) {
            EXPECT_THROW(IniFile{path_}, IniFileError);
            continue;
        }
        IniFile ini(path_);
        EXPECT_NO_THROW(ini.UpdateFile());
        EXPECT_EQ(IniFile(path_).ReadSection("K").size(), 90000u);
    }
}

// A caller that adds keys of its own before it writes the file back asks for
// room for them when it loads the file.
TEST_F(IniFileTest, AFileLoadsOnlyWithTheRoomItsCallerAsksFor)
{
    // The value is half the limit, so the room left, limit minus file size, is known exactly. One
    // byte more room than that is refused. So is room beyond the limit itself, whatever the file's
    // size.
    const std::string content = "[A]\r\nk=" + std::string(IniFile::MaxFileSize / 2, 'v') + "\r\n";
    writeFile(content);
    const std::size_t room = IniFile::MaxFileSize - content.size();
    EXPECT_EQ(IniFile(path_, room).FileSize(), content.size());
    EXPECT_THROW(IniFile(path_, room + 1), IniFileError);
    EXPECT_THROW(IniFile(path_, IniFile::MaxFileSize + 1), IniFileError) << "more room than the limit holds";
}

TEST_F(IniFileTest, AProfileGrownBeyondTheSizeLimitIsNotWritten)
{
    writeFile("[A]\r\nk=v\r\n");
    IniFile ini(path_);
    // 600 values of 2000 bytes add 1,200,000 bytes before any names. The update throws and the
    // file keeps its old content.
    for (int i = 0; i < 600; ++i)
        ini.WriteString("A", "key" + std::to_string(i), std::string(2000, 'x'));
    EXPECT_THROW(ini.UpdateFile(), IniFileError) << "a file it could not read back";
    EXPECT_EQ(readFile(), "[A]\r\nk=v\r\n");
}

}  // namespace
