/*
 * Checks the path helpers that work on text alone: adding a trailing backslash, splitting a full
 * name into directory, file name, name without extension and extension, and converting between
 * slash styles. Inputs are tagged with a locale, so the helpers can tell a double-byte pair whose
 * second byte equals a backslash from a real separator. The same byte strings give different
 * splits under the chinese and the western locale.
 */
#include "base/files/PathText.h"

#include <gtest/gtest.h>

namespace {

using namespace TBinFileFuncs;
using TKestrumFuncs::TStringLocale;

std::string text(const TKestrumString& s)
{
    return AnsiString(s);
}

// SetLocale tags the string so that the helpers judge its bytes by that locale.
TKestrumString inLocale(const char* bytes, const TStringLocale& locale)
{
    TKestrumString s(bytes);
    s.SetLocale(&locale);
    return s;
}

TEST(PathText, AddBackSlashLooksAtTheLastByteAlone)
{
    const TStringLocale chinese(0x0804);
    const struct {
        const char* path;
        const char* result;
    } cases[] = {
        {"", ""}, {"C:", "C:"}, {"a/", "a/"}, {"a\\", "a\\"}, {"abc", "abc\\"}, {"C:\\dir", "C:\\dir\\"},
        {"d\x95\x5C", "d\x95\x5C"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(AddBackSlash(inLocale(c.path, chinese))), c.result) << c.path;
}

TEST(PathText, SplittersTakeNamesApartAtTheLastSeparatorAndDot)
{
    // The path splits at the last separator (\\, / or :) and the extension at the last dot after
    // it. A dot in a directory name is no extension, and a leading dot makes the whole name the
    // extension. A trailing dot gives an empty extension and is dropped from the name without
    // extension.
    const struct {
        const char* name;
        const char* path;
        const char* file;
        const char* withoutExt;
        const char* ext;
    } cases[] = {
        {"C:\\a\\b.txt", "C:\\a\\", "b.txt", "C:\\a\\b", "txt"},
        {"b.txt", "", "b.txt", "b", "txt"},
        {"C:b.txt", "C:", "b.txt", "C:b", "txt"},
        {"C:\\a.d\\b", "C:\\a.d\\", "b", "C:\\a.d\\b", ""},
        {"b.tar.gz", "", "b.tar.gz", "b.tar", "gz"},
        {"name.", "", "name.", "name", ""},
        {".profile", "", ".profile", "", "profile"},
        {"/usr/x.y/z", "/usr/x.y/", "z", "/usr/x.y/z", ""},
        {"dir/", "dir/", "", "dir/", ""},
        {"", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(text(GetPathFromFullName(c.name)), c.path);
        EXPECT_EQ(text(GetFileName(c.name)), c.file);
        EXPECT_EQ(text(GetFullNameWithoutExt(c.name)), c.withoutExt);
        EXPECT_EQ(text(GetExtName(c.name)), c.ext);
    }
}

TEST(PathText, ATrailByteBackslashIsNoSeparatorInADoubleByteLocale)
{
    const TStringLocale chinese(0x0804);
    const TStringLocale western(0x0409);
    // In the chinese locale the pair \x95\x5C belongs to the file name, so the path ends at the
    // first backslash. In the western locale its second byte is a separator, which leaves the file
    // name a.txt.
    const char* name = "d\\\x95\x5C" "a.txt";
    EXPECT_EQ(text(GetPathFromFullName(inLocale(name, chinese))), "d\\");
    EXPECT_EQ(text(GetFileName(inLocale(name, chinese))), "\x95\x5C" "a.txt");
    EXPECT_EQ(text(GetFullNameWithoutExt(inLocale("\x95\x5C.d", chinese))), "\x95\x5C");
    EXPECT_EQ(text(GetExtName(inLocale("a.\x95\x5C" "b", chinese))), "\x95\x5C" "b");
    EXPECT_EQ(text(GetPathFromFullName(inLocale(name, western))), "d\\\x95\x5C");
    EXPECT_EQ(text(GetFileName(inLocale(name, western))), "a.txt");

    // ToUnixSlashes likewise leaves the pair's second byte alone only in the double-byte locale.
    EXPECT_EQ(text(ToUnixSlashes(inLocale("a\\\x95\x5C", chinese))), "a/\x95\x5C");
    EXPECT_EQ(text(ToUnixSlashes(inLocale("a\\\x95\x5C", western))), "a/\x95/");
    EXPECT_EQ(text(ToBackSlashes("a/b/c")), "a\\b\\c");
}

}  // namespace
