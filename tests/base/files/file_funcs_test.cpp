/*
 * Exercises the free helpers of TBinFileFuncs on real directories inside a TestFolder, which each
 * fixture test gets new. The tests cover directory creation and removal, the path-length limit,
 * existence checks with attribute output, whole-file copy, percentage arithmetic, log appending,
 * shell error text by interface language, and the shutdown call. The directory helpers return 0 or
 * -1, while f_copy tells a source failure (1) from a destination failure (2). Write conflicts come
 * from a TBinFile held open for writing within the same test, and shutdown requests go to a
 * recording PowerService installed for the test's lifetime.
 */
#include "base/files/TBinFile.h"
#include "base/files/TBinFileFuncs.h"

#include "platform/system/FileSystem.h"
#include "platform/system/PowerService.h"
#include "platform/text/TextCodec.h"
#include "tests/base/files/ScopedInterfaceLanguage.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace TBinFileFuncs;
namespace fs = std::filesystem;

// Converts a std::string path, including the result of folder / "...", to the library's string
// type.
TKestrumString name(const std::string& path)
{
    return TKestrumString(path.c_str());
}

class FileFuncsTest : public ::testing::Test {
protected:
    TestFolder folder;
};

TEST_F(FileFuncsTest, MkDirAndRmDirWorkOnOneDirectory)
{
    // A trailing backslash is ignored, so "new\\" creates "new". A second MkDir on the same name
    // fails with -1, as does RmDir on a directory that is not empty.
    EXPECT_EQ(MkDir(name(folder / "new\\")), 0);
    EXPECT_TRUE(fs::is_directory(folder / "new"));
    EXPECT_EQ(MkDir(name(folder / "new")), -1);
    folder.write("new/file", "x");
    EXPECT_EQ(RmDir(name(folder / "new/")), -1);
    fs::remove(folder.path() / "new" / "file");
    EXPECT_EQ(RmDir(name(folder / "new/")), 0);
    EXPECT_FALSE(fs::exists(folder / "new"));
    EXPECT_EQ(MkDir(""), -1);
    EXPECT_EQ(RmDir(""), -1);
}

TEST_F(FileFuncsTest, MakeFullPathCreatesEveryDirectoryEndingAtASeparator)
{
    EXPECT_EQ(MakeFullPath(name(folder / "a\\b/c.txt")), 0);
    EXPECT_TRUE(fs::is_directory(folder / "a/b"));
    EXPECT_FALSE(fs::exists(folder / "a/b/c.txt"));
    EXPECT_EQ(MakeFullPath(name(folder / "a/b/d/")), 0);
    EXPECT_TRUE(fs::is_directory(folder / "a/b/d"));
    // Here -1 reports that there was nothing to create, while the empty path below returns 0.
    EXPECT_EQ(MakeFullPath(name(folder / "a/b/")), -1);  // all there already
    EXPECT_EQ(MakeFullPath(""), 0);
    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"a", "a/b", "a/b/d"}));
}

TEST_F(FileFuncsTest, PathsLongerThanThePathBufferAreRefusedUntouched)
{
    // The folder path, a joining separator, the padding and a slash come to 302 bytes, beyond the
    // 259 the helpers accept. None of these calls may create anything.
    const std::string longName = folder / (std::string(300 - folder.path().string().size(), 'x') + "/");
    ASSERT_GT(longName.size(), 259u);
    EXPECT_EQ(MkDir(name(longName)), -1);
    EXPECT_EQ(MakeFullPath(name(longName + "y/")), -1);
    EXPECT_FALSE(ExistPath(name(longName)));
    EXPECT_FALSE(ExistFile(name(longName), nullptr));
    EXPECT_TRUE(folder.entries().empty());

    // 259 - n - 1 bytes of padding plus the joining separator make exactly 259 bytes, the longest
    // name that still works.
    const std::string fits = folder / std::string(259 - folder.path().string().size() - 1, 'y');
    ASSERT_EQ(fits.size(), 259u);
    EXPECT_EQ(MkDir(name(fits)), 0);
    EXPECT_TRUE(ExistPath(name(fits)));
}

TEST_F(FileFuncsTest, ExistenceTestsFollowTheAttributeFilter)
{
    folder.write("plain.txt", "x");
    folder.write(".hidden", "x");
    fs::create_directory(folder.path() / "dir");
    fs::create_directory(folder.path() / ".hiddendir");
    // A dot-prefixed name is reported hidden. ExistPath is false for a hidden plain file but true
    // for any directory. ExistFile is false only for a visible directory or a missing entry, and
    // it leaves the attributes at 0 in both cases.
    const struct {
        const char* entry;
        bool path, file;
        std::int32_t attributes;
    } cases[] = {
        {"plain.txt", true, true, platform::faArchive},
        {".hidden", false, true, platform::faArchive | platform::faHidden},
        {"dir", true, false, 0},
        {"dir/", true, false, 0},
        {".hiddendir", true, true, platform::faDirectory | platform::faHidden},
        {"missing", false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(ExistPath(name(folder / c.entry)), c.path);
        std::int32_t attributes = 0;
        EXPECT_EQ(ExistFile(name(folder / c.entry), &attributes), c.file);
        EXPECT_EQ(attributes, c.attributes);
    }
    // A null attributes pointer is accepted, and backslash separators with a trailing one are
    // understood.
    EXPECT_TRUE(ExistFile(name(folder / "plain.txt"), nullptr));
    EXPECT_TRUE(ExistPath(name(folder.path().string() + "\\dir\\")));
    EXPECT_FALSE(ExistPath(""));

    // TBinFile's existence check agrees with ExistFile for a plain file and a visible directory.
    TKestrumFuncs::TBinFile file(0, 1);
    file.fSetFileName(name(folder / "plain.txt"));
    EXPECT_TRUE(file.fGetExists());
    file.fSetFileName(name(folder / "dir"));
    EXPECT_FALSE(file.fGetExists());
}

TEST_F(FileFuncsTest, CopyCopiesWholeFilesAndReportsWhatFails)
{
    // This builds 25000 bytes of a repeating alphabet, long enough that a truncated or shifted
    // copy would differ.
    std::string content;
    for (int i = 0; i < 25000; ++i)
        content += char('a' + i % 26);
    folder.write("src.bin", content);
    folder.write("old.bin", "old content that is longer than nothing");
    // The destination comes first. The result is 0 when the copy succeeds, 1 when the source
    // cannot be read (and then no destination is created), and 2 when the destination cannot be
    // written.
    EXPECT_EQ(f_copy(name(folder / "old.bin"), name(folder / "src.bin")), 0);
    EXPECT_EQ(folder.read("old.bin"), content);
    EXPECT_EQ(f_copy(name(folder / "new.bin"), name(folder / "missing.bin")), 1);
    EXPECT_FALSE(fs::exists(folder / "new.bin"));
    EXPECT_EQ(f_copy(name(folder / "no/dir.bin"), name(folder / "src.bin")), 2);

    // Copying a file onto itself reports 2 and leaves its content intact.
    EXPECT_EQ(f_copy(name(folder / "src.bin"), name(folder / "src.bin")), 2);
    EXPECT_EQ(folder.read("src.bin"), content);

    // An open write handle on old.bin makes the destination unwritable, so f_copy returns 2 and
    // the file keeps the text of the first copy.
    TKestrumFuncs::TBinFile holder(0, 1);
    holder.fSetFileName(name(folder / "old.bin"));
    holder.fSetOpenMode(TKestrumFuncs::TBinFile::omWrite);
    holder.Open();
    folder.write("other.bin", "other");
    EXPECT_EQ(f_copy(name(folder / "old.bin"), name(folder / "other.bin")), 2);
    EXPECT_EQ(folder.read("old.bin"), content);
}

TEST(MakePercent, RoundsDownCapsAtAHundredAndNeverWraps)
{
    // The percent is value*100/total rounded down and capped at 100, with total 0 giving 0. Since
    // 42949673*100 = 4294967300 is beyond 32 bits, that row and the 4294967295/4294967295 row both
    // still must give 100. 9999/10001 gives 99.
    const struct {
        std::uint32_t value, total, percent;
    } cases[] = {
        {5, 0, 0},           {0, 7, 0},         {1, 3, 33},         {2, 3, 66},
        {7, 5, 100},         {10000, 10000, 100}, {123456, 1000000, 12}, {9999, 10001, 99},
        {42949673, 10000, 100}, {4294967295u, 4294967295u, 100}, {1, 4294967295u, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakePercent(c.value, c.total), c.percent) << c.value << "/" << c.total;
}

TEST_F(FileFuncsTest, WriteLogFileInfoCreatesThenAppends)
{
    // The log text is formatted as printf does. The first call creates log.txt, later calls append
    // to its end, and an empty formatted text still succeeds without changing the file.
    EXPECT_TRUE(WriteLogFileInfo(name(folder / "log.txt"), "%s=%d\n", "first", 1));
    EXPECT_TRUE(WriteLogFileInfo(name(folder / "log.txt"), "second%c", '!'));
    EXPECT_EQ(folder.read("log.txt"), "first=1\nsecond!");
    EXPECT_TRUE(WriteLogFileInfo(name(folder / "log.txt"), "%s", ""));
    EXPECT_EQ(folder.read("log.txt"), "first=1\nsecond!");

    // The call returns false for a missing directory, an empty name, or a file that another handle
    // holds open for writing, and the file keeps its earlier text.
    EXPECT_FALSE(WriteLogFileInfo(name(folder / "no/log.txt"), "x"));
    EXPECT_FALSE(WriteLogFileInfo(TKestrumString(""), "x"));
    TKestrumFuncs::TBinFile holder(0, 1);
    holder.fSetFileName(name(folder / "log.txt"));
    holder.fSetOpenMode(TKestrumFuncs::TBinFile::omWrite);
    holder.Open();
    EXPECT_FALSE(WriteLogFileInfo(name(folder / "log.txt"), "refused"));
    EXPECT_EQ(folder.read("log.txt"), "first=1\nsecond!");
}

TEST(GetShErrInfo, GivesTheShellErrorInTheInterfaceLanguage)
{
    // Each row sets the interface language, asks for the text of a shell error code, and decodes
    // the returned bytes from the row's code page. Languages 1 and 9 both give English, and codes
    // without a text give the language's unknown-error text.
    const struct {
        TKestrumFuncs::TLangType language;
        int code;
        std::uint32_t codePage;
        const char* text;
    } cases[] = {
        {1, 2, platform::CodePageGbk, "File was not found."},
        {1, 1, platform::CodePageGbk, "Unknown error"},
        {1, 0, platform::CodePageGbk, "Out of memory or resources."},
        {9, 32, platform::CodePageGbk, "The specified dynamic-link library was not found."},
        {2, 26, platform::CodePageGbk, "文件共享错误"},
        {2, 33, platform::CodePageGbk, "未知错误"},
        {3, 30, platform::CodePageBig5, "DDE 錯誤：DDE 正在忙於其他事務處理"},
        {3, -1, platform::CodePageBig5, "未知錯誤"},
    };
    for (const auto& c : cases) {
        const ScopedInterfaceLanguage language(c.language);
        EXPECT_EQ(platform::codePageToUtf8(AnsiString(GetShErrInfo(c.code)), c.codePage), c.text)
            << int(c.language) << " " << c.code;
    }
}

// The service installs itself as the process's power service while it lives, records every flag
// set passed to exitSession, and answers with answer.
class RecordingPowerService final : public platform::PowerService {
public:
    RecordingPowerService() { platform::setPowerService(this); }
    ~RecordingPowerService() override { platform::setPowerService(nullptr); }

    int exitSession(unsigned flags) override
    {
        requests.push_back(flags);
        return answer;
    }

    std::vector<unsigned> requests;
    int answer = 1;
};

TEST(ShutDownWindows, PassesTheFlagsToThePowerServiceAndReturnsItsAnswer)
{
    RecordingPowerService power;
    // ShutDownWindows forwards the flags unchanged and returns whatever the service answers, first
    // 1 and then 0.
    EXPECT_EQ(ShutDownWindows(platform::ewxReboot | platform::ewxForce), 1);
    power.answer = 0;
    EXPECT_EQ(ShutDownWindows(platform::ewxLogOff), 0);
    EXPECT_EQ(power.requests, (std::vector<unsigned>{platform::ewxReboot | platform::ewxForce, platform::ewxLogOff}));
}

}  // namespace
