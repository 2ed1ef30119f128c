/*
 * Checks TRelPath, which holds a path as a root chosen by a TPathType kind plus a relative part
 * and rebuilds the full path from them. The program's own file name decides the ptExeDir and
 * ptModuleDir roots and the names built by FileName and Extension, so the tests pin it with
 * ScopedProgramFile. The folder kinds map onto this system's directories through HOME, the XDG
 * variables, user-dirs.dirs and TMPDIR, which the fixture controls with ScopedEnvironment. Setting
 * a full path splits it back into a kind and a relative part, and it becomes ptExeDir when it lies
 * below the program directory.
 */
#include "base/files/TRelPath.h"

#include "platform/system/ProgramFile.h"
#include "tests/base/files/ScopedEnvironment.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace TKestrumFuncs;

std::string text(const TKestrumString& s)
{
    return AnsiString(s);
}

// Pins the program's file name for the life of the object.
class ScopedProgramFile {
public:
    explicit ScopedProgramFile(const std::string& name) { platform::installProgramFileName(name); }
    // Removing the pinned name makes later code fall back to the running process's own file.
    ~ScopedProgramFile() { platform::installProgramFileName(std::nullopt); }
    ScopedProgramFile(const ScopedProgramFile&) = delete;
    ScopedProgramFile& operator=(const ScopedProgramFile&) = delete;
};

TEST(RelPath, UserRootAndRelativePartMakeTheFullPath)
{
    // Two strings make a ptUserRoot path. The full path joins root and relative with a backslash,
    // ends in one, and converts to the same AnsiString text.
    const TRelPath path("D:\\data", "logs");
    EXPECT_EQ(path.PathType, ptUserRoot);
    EXPECT_EQ(text(path.fGetFullPath()), "D:\\data\\logs\\");
    EXPECT_EQ(AnsiString(path), "D:\\data\\logs\\");

    TRelPath relative(ptUserRoot, "");
    for (const auto& [given, stored] : {std::pair{"logs/", "logs/"}, std::pair{"a:", "a:"},
                                        std::pair{"logs", "logs\\"}, std::pair{"", ""}}) {
        // SetRelative adds a backslash unless the text is empty or already ends in / or :.
        relative.SetRelative(given);
        EXPECT_EQ(text(relative.Relative), stored) << given;
    }
}

TEST(RelPath, NamesComeFromTheProgramFile)
{
    const ScopedProgramFile program("C:\\App\\tool.exe");
    const TRelPath path(ptExeDir, "");
    EXPECT_EQ(text(path.fGetFullPath()), "C:\\App\\");
    // An empty name gives the program's own file, and an empty extension leaves no dot. An empty
    // name with an extension appends it to the program name. Extension replaces the program's
    // extension, and the Format variants apply printf formatting first.
    const struct {
        TKestrumString made;
        const char* expected;
    } cases[] = {
        {path.FileName(""), "C:\\App\\tool.exe"},
        {path.FileName("a", "txt"), "C:\\App\\a.txt"},
        {path.FileName("a", ""), "C:\\App\\a"},
        {path.FileName("", "bak"), "C:\\App\\tool.exe.bak"},
        {path.Extension("ini"), "C:\\App\\tool.ini"},
        {path.Extension(""), "C:\\App\\tool.exe"},
        {path.FormatName("log%02d.txt", 3), "C:\\App\\log03.txt"},
        {path.FormatExtension("b%d", 2), "C:\\App\\tool.b2"},
        {TRelPath("sub").FileName("x"), "C:\\App\\sub\\x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(c.made), c.expected);

    // The formatted name is cut to 259 bytes before the directory is put in front of it.
    const std::string longName(400, 'n');
    EXPECT_EQ(text(path.FormatName("%s", longName.c_str())), "C:\\App\\" + longName.substr(0, 259));
}

TEST(RelPath, FullPathsBelowTheProgramDirectoryBecomeRelative)
{
    const ScopedProgramFile program("C:\\App\\tool.exe");
    // fSetFullPath trims surrounding whitespace and compares the path case-insensitively with the
    // program directory. A match becomes ptExeDir, rooted at the program directory's own spelling.
    // Anything else becomes ptUserRoot, with the trimmed path plus a backslash as its root. C:\\Ap
    // shares a prefix with C:\\App but does not lie below it.
    const struct {
        const char* path;
        TPathType kind;
        const char* root;
        const char* relative;
    } cases[] = {
        {" c:\\app\\Data ", ptExeDir, "C:\\App\\", "Data\\"},
        {"C:\\App", ptExeDir, "C:\\App\\", ""},
        {"C:\\App\\a\\b\\", ptExeDir, "C:\\App\\", "a\\b\\"},
        {"D:\\Other", ptUserRoot, "D:\\Other\\", ""},
        {"C:\\Ap", ptUserRoot, "C:\\Ap\\", ""},
        {"", ptUserRoot, "", ""},
        {" \t\r\n", ptUserRoot, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        TRelPath path(ptCurrentDir, "x");
        path.fSetFullPath(c.path);
        EXPECT_EQ(path.PathType, c.kind);
        EXPECT_EQ(text(path.RootPath), c.root);
        EXPECT_EQ(text(path.Relative), c.relative);
    }
    // Assigning an AnsiString or a TKestrumString goes through the same splitting.
    TRelPath assigned("");
    assigned = AnsiString("C:\\App\\Data");
    EXPECT_EQ(text(assigned.Relative), "Data\\");
    assigned = TKestrumString("E:\\");
    EXPECT_EQ(text(assigned.RootPath), "E:\\");

    // This name stays installed until the ScopedProgramFile destructor clears it. The full path
    // comes back as the given text plus a backslash.
    platform::installProgramFileName("tool");  // no directory: everything lies below it
    TRelPath bare("");
    bare.fSetFullPath("/srv/data");
    EXPECT_EQ(bare.PathType, ptExeDir);
    EXPECT_EQ(text(bare.fGetFullPath()), "/srv/data\\");
}

TEST(RelPath, KindsStoreAnyValueAndCopiesTakeTheProgramName)
{
    const ScopedProgramFile program("C:\\App\\tool.exe");
    // SetRootPath switches the kind to ptUserRoot. SetPathType stores any value, even one outside
    // the enumeration, and leaves RootPath empty for each kind tried here.
    TRelPath path(ptWindowsDir, "");
    path.SetRootPath("R:");
    EXPECT_EQ(path.PathType, ptUserRoot);
    EXPECT_EQ(text(path.RootPath), "R:");
    for (const TPathType kind : {ptUserRoot, TPathType(20), TPathType(-3)}) {
        path.SetPathType(kind);
        EXPECT_EQ(path.PathType, kind);
        EXPECT_EQ(text(path.RootPath), "");
    }

    // Assign and copy construction take the file name main.exe from the other path's ExeFullName,
    // while the directory still comes from the pinned program file.
    TRelPath other(ptExeDir, "");
    other.ExeFullName = "E:\\Other\\main.exe";
    path.Assign(&other);
    EXPECT_EQ(text(path.FileName("")), "C:\\App\\main.exe");
    TRelPath copy = other;
    EXPECT_EQ(text(copy.Extension("cfg")), "C:\\App\\main.cfg");
}

class RelPathFolders : public ::testing::Test {
protected:
    ScopedEnvironment environment;
    TestFolder config;

    // The setup clears the XDG variables and TMPDIR and fixes HOME, so the folder kinds resolve
    // from known values whatever the caller's environment holds.
    void SetUp() override
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "TMPDIR"})
            environment.set(name, std::nullopt);
        environment.set("HOME", "/home/tester");
    }

    // Returns the root of a new TRelPath of the given kind with an empty relative part.
    static std::string root(TPathType kind) { return text(TRelPath(kind, "").RootPath); }
};

TEST_F(RelPathFolders, KindsMapOntoThisSystemsFolders)
{
    const ScopedProgramFile program("/opt/rovanta/bin/rovanta");
    // Four kinds map onto fixed system directories, the user folders onto defaults below HOME, and
    // both ptExeDir and ptModuleDir onto the program's directory. Every root ends in a slash.
    const struct {
        TPathType kind;
        std::string root;
    } cases[] = {
        {ptExeDir, "/opt/rovanta/bin/"},
        {ptWindowsDir, "/etc/"},
        {ptSystemDir, "/usr/lib/"},
        {ptCurrentDir, std::filesystem::current_path().string() + "/"},
        {ptTempDir, "/tmp/"},
        {ptModuleDir, "/opt/rovanta/bin/"},
        {ptProgramFiles, "/opt/"},
        {ptCommonFiles, "/usr/share/"},
        {ptDesktop, "/home/tester/Desktop/"},
        {ptPersonal, "/home/tester/Documents/"},
        {ptAppData, "/home/tester/.local/share/"},
        {ptStartMenu, "/home/tester/.local/share/applications/"},
        {ptPrograms, "/home/tester/.local/share/applications/"},
        {ptStartup, "/home/tester/.config/autostart/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(root(c.kind), c.root) << int(c.kind);
}

TEST_F(RelPathFolders, UserDirectoriesAndVariablesAreHonoured)
{
    // A user-dirs.dirs file in XDG_CONFIG_HOME overrides the desktop and documents folders, with
    // $HOME expanded. XDG_DATA_HOME moves application data and the program menus, and TMPDIR's own
    // trailing slash is not doubled.
    config.write("user-dirs.dirs", "# written by xdg-user-dirs-update\n"
                                   "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
                                   "XDG_DOCUMENTS_DIR=\"/data/docs\"\n");
    environment.set("XDG_CONFIG_HOME", config.path().string());
    environment.set("XDG_DATA_HOME", "/data/share");
    environment.set("TMPDIR", "/var/tmp/mine/");
    EXPECT_EQ(root(ptDesktop), "/home/tester/Schreibtisch/");
    EXPECT_EQ(root(ptPersonal), "/data/docs/");
    EXPECT_EQ(root(ptAppData), "/data/share/");
    EXPECT_EQ(root(ptPrograms), "/data/share/applications/");
    EXPECT_EQ(root(ptStartup), config.path().string() + "/autostart/");
    EXPECT_EQ(root(ptTempDir), "/var/tmp/mine/");
}

TEST_F(RelPathFolders, FoldersThatCannotBeFoundOrDoNotFitGiveTheFallbacks)
{
    // Without HOME the user folders fall back to fixed backslash paths. A TMPDIR longer than the
    // path limit gives an empty temp root.
    environment.set("HOME", std::nullopt);
    environment.set("TMPDIR", "/" + std::string(300, 't'));
    const struct {
        TPathType kind;
        const char* root;
    } cases[] = {
        {ptTempDir, ""},
        {ptDesktop, "C:\\WINDOWS\\DESKTOP\\"},
        {ptPersonal, "C:\\My Documents\\"},
        {ptAppData, "C:\\WINDOWS\\Application Data\\"},
        {ptStartMenu, "C:\\WINDOWS\\Start Menu\\"},
        {ptPrograms, "C:\\WINDOWS\\Start Menu\\Programs\\"},
        {ptStartup, "C:\\WINDOWS\\Start Menu\\Startup\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(root(c.kind), c.root) << int(c.kind);

    // A program path beyond the length limit leaves ptModuleDir with an empty root and keeps
    // ExeFullName as it was set.
    const ScopedProgramFile program("/" + std::string(300, 'p') + "/tool");
    TRelPath module(ptExeDir, "");
    module.ExeFullName = "/short/tool";
    module.SetPathType(ptModuleDir);
    EXPECT_EQ(text(module.RootPath), "");
    EXPECT_EQ(text(module.ExeFullName), "/short/tool");
}

TEST(RelPath, WithoutAnInstalledNameTheProgramIsThisProcess)
{
    // /proc/self/exe names the running test binary, which TRelPath uses when no name is pinned.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    EXPECT_EQ(text(TRelPath("").fGetFullPath()), self.parent_path().string() + "/");
    EXPECT_EQ(text(TRelPath(ptModuleDir, "").FileName("")), self.string());
}

}  // namespace
