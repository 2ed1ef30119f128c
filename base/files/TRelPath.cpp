/*
 * Builds directory and file names as a root plus a relative part, each kept ending in a separator
 * or empty. The root comes from the path kind: the program's directory, a system folder asked of
 * the platform with a fixed fallback, or a root the caller gives. SetPathType clears and refills
 * the root on every change of kind. Full paths and file names join root and relative part, with
 * the program's own file name as the default name. A full directory given back is split again by
 * comparing it, ignoring case, with the program's directory.
 */
#include "base/files/TRelPath.h"

#include "base/files/PathText.h"
#include "platform/system/ProgramFile.h"
#include "platform/system/SystemFolders.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <optional>

namespace TKestrumFuncs {

namespace {

using TBinFileFuncs::AddBackSlash;
using TBinFileFuncs::GetFileName;
using TBinFileFuncs::GetFullNameWithoutExt;
using TBinFileFuncs::GetPathFromFullName;

// The Windows path buffer: 260 bytes, terminator included.
constexpr std::size_t PathBuffer = 260;

// Maps a path kind to the platform folder that serves as its root, and to the root used when that
// folder is unknown or too long; an empty fallback leaves the root empty.
struct FolderKind {
    TPathType kind;
    platform::SystemFolder folder;
    const char* fallback;
};

// Searched by SetPathType. Kinds ptExeDir, ptUserRoot and ptModuleDir are absent because they take
// their root elsewhere.
const FolderKind FolderKinds[] = {
    {ptWindowsDir, platform::SystemFolder::Windows, "C:\\WINDOWS\\"},
    {ptSystemDir, platform::SystemFolder::System, "C:\\WINDOWS\\SYSTEM\\"},
    {ptCurrentDir, platform::SystemFolder::Current, ""},
    {ptTempDir, platform::SystemFolder::Temporary, ""},
    {ptProgramFiles, platform::SystemFolder::ProgramFiles, "C:\\Program Files\\"},
    {ptCommonFiles, platform::SystemFolder::CommonFiles, "C:\\Program Files\\Common Files\\"},
    {ptDesktop, platform::SystemFolder::Desktop, "C:\\WINDOWS\\DESKTOP\\"},
    {ptPersonal, platform::SystemFolder::Personal, "C:\\My Documents\\"},
    {ptAppData, platform::SystemFolder::AppData, "C:\\WINDOWS\\Application Data\\"},
    {ptStartMenu, platform::SystemFolder::StartMenu, "C:\\WINDOWS\\Start Menu\\"},
    {ptPrograms, platform::SystemFolder::Programs, "C:\\WINDOWS\\Start Menu\\Programs\\"},
    {ptStartup, platform::SystemFolder::Startup, "C:\\WINDOWS\\Start Menu\\Startup\\"},
};

// A platform answer that fits the path buffer; nullopt otherwise.
std::optional<std::string> fitting(std::optional<std::string> answer)
{
    // A name of 260 bytes or more would leave no room for the terminator, so it counts as not
    // found.
    if (answer && answer->size() >= PathBuffer)
        return std::nullopt;
    return answer;
}

TKestrumString folderRoot(const FolderKind& kind)
{
    const std::optional<std::string> folder = fitting(platform::systemFolder(kind.folder));
    // AddBackSlash keeps the rule that a stored root ends in a separator; the fallbacks are
    // written with one already.
    return folder ? AddBackSlash(TKestrumString(folder->c_str())) : TKestrumString(kind.fallback);
}

// The formatted text, cut to what the path buffer holds.
TKestrumString formatted(const char* format, va_list args)
{
    // Zeroed so that a null format yields an empty name; vsnprintf truncates longer text to 259
    // bytes plus the NUL.
    char buffer[PathBuffer] = {};
    if (format)
        std::vsnprintf(buffer, sizeof buffer, format, args);
    return TKestrumString(buffer);
}

bool startsWithIgnoringCase(const char* text, const char* prefix)
{
    // Walks the prefix only, so an empty prefix matches any text; reaching the end of text first
    // means text is shorter, and it fails.
    for (; *prefix != '\0'; ++text, ++prefix)
        if (*text == '\0' || std::toupper(static_cast<unsigned char>(*text)) !=
                                 std::toupper(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

}  // namespace

TRelPath::TRelPath(TKestrumString relative)
{
    Initialize(ptExeDir, TKestrumString(), relative);
}

TRelPath::TRelPath(TPathType kind, TKestrumString relative)
{
    Initialize(kind, TKestrumString(), relative);
}

TRelPath::TRelPath(TKestrumString root, TKestrumString relative)
{
    Initialize(ptUserRoot, root, relative);
}

TRelPath::TRelPath(const TRelPath& other)
{
    Assign(&other);
}

void TRelPath::Initialize(TPathType kind, TKestrumString root, TKestrumString relative)
{
    // Set before SetPathType because ptExeDir takes its root from ExeFullName.
    ExeFullName = TKestrumString(platform::programFileName().c_str());
    SetPathType(kind);
    // Only ptUserRoot uses the given root; other kinds ignore it.
    if (kind == ptUserRoot)
        SetRootPath(root);
    SetRelative(relative);
}

void TRelPath::Assign(const TRelPath* other)
{
    // Copies the stored root as it is, so no system folder is looked up again.
    PathType = other->PathType;
    RootPath = other->RootPath;
    Relative = other->Relative;
    ExeFullName = other->ExeFullName;
}

void TRelPath::Assign(TKestrumString root, TKestrumString relative)
{
    SetRootPath(root);
    SetRelative(relative);
}

TRelPath& TRelPath::operator=(const TRelPath& other)
{
    Assign(&other);
    return *this;
}

TRelPath& TRelPath::operator=(const AnsiString& path)
{
    fSetFullPath(TKestrumString(path));
    return *this;
}

TRelPath& TRelPath::operator=(const TKestrumString& path)
{
    fSetFullPath(path);
    return *this;
}

void TRelPath::SetPathType(TPathType kind)
{
    PathType = kind;
    // Cleared first, so a kind with no table entry, or ptModuleDir whose program name cannot be
    // read, ends with an empty root.
    RootPath.Clear();
    if (kind == ptExeDir) {
        RootPath = GetPathFromFullName(ExeFullName);
    } else if (kind == ptModuleDir) {
        // Unlike ptExeDir, rereads the program's file name and replaces ExeFullName when it fits
        // the buffer.
        const std::optional<std::string> module = fitting(platform::programFileName());
        if (module && !module->empty()) {
            ExeFullName = TKestrumString(module->c_str());
            RootPath = GetPathFromFullName(ExeFullName);
        }
    } else {
        // Each kind appears at most once in the table, so at most one entry assigns the root.
        for (const FolderKind& folder : FolderKinds)
            if (folder.kind == kind)
                RootPath = folderRoot(folder);
    }
}

void TRelPath::SetRootPath(TKestrumString root)
{
    PathType = ptUserRoot;
    RootPath = AddBackSlash(root);
}

void TRelPath::SetRelative(TKestrumString relative)
{
    Relative = AddBackSlash(relative);
}

TKestrumString TRelPath::fGetFullPath() const
{
    return RootPath + Relative;
}

void TRelPath::fSetFullPath(TKestrumString path)
{
    const TKestrumString base = GetPathFromFullName(ExeFullName);
    const TKestrumString candidate = AddBackSlash(path.Trim());
    if (startsWithIgnoringCase(candidate.Buf, base.Buf)) {
        SetPathType(ptExeDir);
        SetRelative(candidate.SubString(int(std::strlen(base.Buf)), -1));
    } else {
        // Otherwise the whole directory becomes a ptUserRoot root with an empty relative part.
        Assign(candidate, TKestrumString());
    }
}

TRelPath::operator TKestrumString() const
{
    return fGetFullPath();
}

TRelPath::operator AnsiString() const
{
    return AnsiString(fGetFullPath());
}

TKestrumString TRelPath::FileName(TKestrumString name) const
{
    return fGetFullPath() + (name.Buf[0] == '\0' ? GetFileName(ExeFullName) : name);
}

TKestrumString TRelPath::FileName(TKestrumString name, TKestrumString ext) const
{
    const TKestrumString file = FileName(name);
    // Name log with ext txt gives the full path followed by log.txt.
    return ext.Buf[0] == '\0' ? file : file + "." + ext;
}

TKestrumString TRelPath::Extension(TKestrumString ext) const
{
    const TKestrumString program = GetFileName(ExeFullName);
    if (ext.Buf[0] == '\0')
        return fGetFullPath() + program;
    // The program name loses its extension before the new one is added, so run.exe with ext log
    // gives run.log.
    return fGetFullPath() + GetFullNameWithoutExt(program) + "." + ext;
}

TKestrumString TRelPath::FormatName(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    // The list is ended before FileName is called, since formatted has already consumed it.
    const TKestrumString name = formatted(format, args);
    va_end(args);
    return FileName(name);
}

TKestrumString TRelPath::FormatExtension(const char* format, ...) const
{
    va_list args;
    va_start(args, format);
    const TKestrumString ext = formatted(format, args);
    va_end(args);
    return Extension(ext);
}

}  // namespace TKestrumFuncs
