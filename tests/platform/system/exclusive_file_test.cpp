// A file written before it has a name, on real files: what a second local
// user could plant in a shared folder is never opened or written through.
#include "platform/system/LongPath.h"
#include "platform/system/PendingFile.h"
#include "tests/support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

class PendingFileTest : public ::testing::Test {
protected:
    PendingFileTest() { fs::create_directories(shared); }

    WorkingFolder folder;
    fs::path shared = folder.path() / "shared";
    fs::path outside = folder.path() / "mine.txt";
};

TEST_F(PendingFileTest, GrowsUnderAHiddenNameAndTakesItsNameWhenGivenOne)
{
    platform::PendingFile file;
    ASSERT_TRUE(file.Create(shared.string(), "DATA.DAT"));
    ASSERT_TRUE(file.Append("first "));
    ASSERT_TRUE(file.Append("second"));
    const std::set<std::string> pending = namesIn(shared);
    ASSERT_EQ(pending.size(), 1u);
    EXPECT_TRUE(pending.begin()->starts_with(".DATA.DAT.")) << "hidden, beside its name";
    EXPECT_FALSE(fs::exists(shared / "DATA.DAT"));

    ASSERT_TRUE(file.Name("DATA.DAT"));
    EXPECT_FALSE(file.IsPending());
    EXPECT_FALSE(file.Append("more"));
    EXPECT_EQ(namesIn(shared), std::set<std::string>{"DATA.DAT"});
    EXPECT_EQ(fileContent(shared / "DATA.DAT"), "first second");
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(shared / "DATA.DAT").permissions(), fs::perms(0666 & ~mask)) << "as any new file";
}

TEST_F(PendingFileTest, HiddenNamesCannotBeForeseen)
{
    platform::PendingFile first;
    platform::PendingFile second;
    ASSERT_TRUE(first.Create(shared.string(), "DATA.DAT"));
    ASSERT_TRUE(second.Create(shared.string(), "DATA.DAT"));
    const std::set<std::string> names = namesIn(shared);
    ASSERT_EQ(names.size(), 2u);
    for (const std::string& name : names)
        EXPECT_EQ(name.size(), std::string(".DATA.DAT.").size() + 12) << name;
}

// A link to a file of yours, and one to where a new file would appear.
TEST_F(PendingFileTest, ALinkAtTheNameIsReplacedNeverFollowed)
{
    for (bool dangling : {false, true}) {
        SCOPED_TRACE(dangling);
        fs::remove(outside);
        fs::remove(shared / "DATA.DAT");
        if (!dangling)
            std::ofstream(outside) << "twenty-nine bytes of my own.\n";
        fs::create_symlink(outside, shared / "DATA.DAT");
        EXPECT_TRUE(platform::nameExists((shared / "DATA.DAT").string()));
        EXPECT_EQ(platform::fileExists((shared / "DATA.DAT").string()), !dangling);

        platform::PendingFile file;
        ASSERT_TRUE(file.Create(shared.string(), "DATA.DAT"));
        ASSERT_TRUE(file.Append(std::string(5120, 'r')));
        ASSERT_TRUE(file.Name("DATA.DAT"));
        EXPECT_FALSE(fs::is_symlink(shared / "DATA.DAT"));
        EXPECT_EQ(fileContent(shared / "DATA.DAT"), std::string(5120, 'r'));
        if (dangling)
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
        else
            EXPECT_EQ(fileContent(outside), "twenty-nine bytes of my own.\n");
    }
}

TEST_F(PendingFileTest, ANameThatCannotBeTakenLeavesItPendingAndAnUnnamedFileIsRemoved)
{
    fs::create_directories(shared / "DATA.DAT");
    {
        platform::PendingFile file;
        ASSERT_TRUE(file.Create(shared.string(), "DATA.DAT"));
        ASSERT_TRUE(file.Append("kept"));
        EXPECT_FALSE(file.Name("DATA.DAT")) << "a folder stands there";
        EXPECT_TRUE(file.IsPending());
        ASSERT_TRUE(file.Name("DATA.DAT.part"));
        EXPECT_EQ(fileContent(shared / "DATA.DAT.part"), "kept");
    }
    {
        platform::PendingFile file;
        ASSERT_TRUE(file.Create(shared.string(), "OTHER.DAT"));
        ASSERT_TRUE(file.Append("dropped"));
    }
    EXPECT_EQ(namesIn(shared), (std::set<std::string>{"DATA.DAT", "DATA.DAT.part"}));

    platform::PendingFile nowhere;
    EXPECT_FALSE(nowhere.Create((folder.path() / "missing").string(), "DATA.DAT"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(nowhere.IsPending());
    EXPECT_FALSE(nowhere.Name("DATA.DAT"));
}

}  // namespace
