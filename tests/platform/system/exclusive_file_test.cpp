// A new file under a visible name, on real files: what a second local user
// could plant in a shared folder is never opened or written through.
#include "platform/system/ExclusiveFile.h"
#include "tests/support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// Collects the entry names of one folder, without going into subfolders, as a set, so comparisons
// ignore order; files, links and folders all count.
std::set<std::string> namesIn(const fs::path& dir)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir))
        names.insert(entry.path().filename().string());
    return names;
}

// shared is the folder where files are created. outside is the user's own file beside it that a
// planted link may point at. Its known content reveals any write that went through such a link.
class ExclusiveFileTest : public ::testing::Test {
protected:
    ExclusiveFileTest() { fs::create_directories(shared); }

    WorkingFolder folder;
    // This depends on folder being declared first, so that it is constructed before its path is
    // used here.
    fs::path shared = folder.path() / "shared";
    fs::path outside = folder.path() / "mine.txt";
    const std::string outsideContent = "twenty-nine bytes of my own.\n";
};

// What was written is in sight under the name at once, as after a crash.
TEST_F(ExclusiveFileTest, StandsUnderItsNameFromTheStartAndTakesAnotherWhenRenamed)
{
    {
        // The block destroys the file object before the checks at its end, which shows that
        // destruction leaves the renamed file in place.
        platform::ExclusiveFile file;
        ASSERT_TRUE(file.Create(shared.string(), "DATA.DAT.part"));
        ASSERT_TRUE(file.Append("first "));
        ASSERT_TRUE(file.Append("second"));
        EXPECT_EQ(namesIn(shared), std::set<std::string>{"DATA.DAT.part"});
        EXPECT_EQ(fileContent(shared / "DATA.DAT.part"), "first second");

        // A closed file refuses Append but can still be renamed.
        ASSERT_TRUE(file.Close());
        EXPECT_FALSE(file.IsOpen());
        EXPECT_FALSE(file.Append("more"));
        ASSERT_TRUE(file.Rename("DATA.DAT"));
        EXPECT_EQ(file.Name(), "DATA.DAT");
    }
    EXPECT_EQ(namesIn(shared), std::set<std::string>{"DATA.DAT"}) << "closing removes nothing";
    EXPECT_EQ(fileContent(shared / "DATA.DAT"), "first second");
    // umask can only be read by setting it, so it is set to 0 and restored at once. With a mask of
    // 022, the expected mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(shared / "DATA.DAT").permissions(), fs::perms(0666 & ~mask)) << "as any new file";
}

// A link to a file of yours, one to where a new file would appear, and a
// file or folder already there.
TEST_F(ExclusiveFileTest, ANameTakenByAnythingIsNeverOpened)
{
    // Case 0 is a link to an existing outside file. Case 1 is a link to where outside would
    // appear. Case 2 is a hard link to outside. Case 3 is a folder.
    for (int planted = 0; planted < 4; ++planted) {
        SCOPED_TRACE(planted);
        // Each round starts from an empty shared folder with no outside file.
        fs::remove_all(shared);
        fs::create_directories(shared);
        fs::remove(outside);
        const fs::path name = shared / "DATA.DAT.part";
        if (planted == 0 || planted == 2)
            std::ofstream(outside) << outsideContent;
        if (planted < 2)
            fs::create_symlink(outside, name);
        else if (planted == 2)
            fs::create_hard_link(outside, name);
        else
            fs::create_directory(name);

        platform::ExclusiveFile file;
        EXPECT_FALSE(file.Create(shared.string(), "DATA.DAT.part"));
        // Even the dangling link of case 1 yields EEXIST, which shows Create does not follow it.
        EXPECT_EQ(errno, EEXIST);
        EXPECT_FALSE(file.IsOpen());
        // symlink_status also counts a link, so cases 1 and 3 prove nothing at all was created at
        // outside.
        if (planted != 1 && planted != 3)
            EXPECT_EQ(fileContent(outside), outsideContent);
        else
            EXPECT_FALSE(fs::exists(fs::symlink_status(outside)));
    }
}

TEST_F(ExclusiveFileTest, ALinkAtTheNewNameIsReplacedNeverFollowedAndAFolderThereKeepsTheOldName)
{
    std::ofstream(outside) << outsideContent;
    // A link waits at the final name, and a folder at a second name.
    fs::create_symlink(outside, shared / "DATA.DAT");
    fs::create_directory(shared / "OTHER.DAT");
    platform::ExclusiveFile file;
    ASSERT_TRUE(file.Create(shared.string(), "DATA.DAT.part"));
    ASSERT_TRUE(file.Append(std::string(5120, 'r')));
    // A refused rename keeps the old name, and the later rename to the link's name still works.
    EXPECT_FALSE(file.Rename("OTHER.DAT")) << "a folder stands there";
    EXPECT_EQ(file.Name(), "DATA.DAT.part");
    ASSERT_TRUE(file.Rename("DATA.DAT"));
    // The link has been replaced, not written through, so outside keeps its content.
    EXPECT_FALSE(fs::is_symlink(shared / "DATA.DAT"));
    EXPECT_EQ(fileContent(shared / "DATA.DAT"), std::string(5120, 'r'));
    EXPECT_EQ(fileContent(outside), outsideContent);

    // Creating in a missing folder fails with ENOENT, and a file that was never created cannot be
    // renamed.
    platform::ExclusiveFile nowhere;
    EXPECT_FALSE(nowhere.Create((folder.path() / "missing").string(), "DATA.DAT"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(nowhere.Rename("DATA.DAT"));
}

}  // namespace
