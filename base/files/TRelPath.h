#pragma once
// File names built from a root chosen by kind, a relative directory below
// it, and a name or extension that by default comes from the program's own
// file name. A full directory splits back into root and relative part, with
// the program's directory as root whenever the directory lies below it.
// One thread at a time.
#include "base/text/TKestrumString.h"
#include "platform/text/AnsiString.h"

#include <cstdint>

namespace TKestrumFuncs {

// Any value may be stored; kinds outside 0-14 have an empty root.
using TPathType = std::int8_t;
inline constexpr TPathType ptExeDir = 0;
inline constexpr TPathType ptWindowsDir = 1;
inline constexpr TPathType ptSystemDir = 2;
inline constexpr TPathType ptCurrentDir = 3;
inline constexpr TPathType ptTempDir = 4;
inline constexpr TPathType ptUserRoot = 5;
inline constexpr TPathType ptModuleDir = 6;
inline constexpr TPathType ptProgramFiles = 7;
inline constexpr TPathType ptCommonFiles = 8;
inline constexpr TPathType ptDesktop = 9;
inline constexpr TPathType ptPersonal = 10;
inline constexpr TPathType ptAppData = 11;
inline constexpr TPathType ptStartMenu = 12;
inline constexpr TPathType ptPrograms = 13;
inline constexpr TPathType ptStartup = 14;

class TRelPath {
public:
    TPathType PathType = ptExeDir;
    // Ends with "\", "/" or ":" unless empty.
    TKestrumString RootPath;
    // Ends with "\", "/" or ":" unless empty.
    TKestrumString Relative;
    // The program's file (platform/system/ProgramFile.h), fixed at construction.
    TKestrumString ExeFullName;

    // Below the program's directory.
    explicit TRelPath(TKestrumString relative);
    TRelPath(TPathType kind, TKestrumString relative);
    // Below a root of the caller's (kind ptUserRoot).
    TRelPath(TKestrumString root, TKestrumString relative);
    TRelPath(const TRelPath& other);
    virtual ~TRelPath() = default;

    void Initialize(TPathType kind, TKestrumString root, TKestrumString relative);
    void Assign(const TRelPath* other);
    void Assign(TKestrumString root, TKestrumString relative);
    TRelPath& operator=(const TRelPath& other);
    TRelPath& operator=(const AnsiString& path);
    TRelPath& operator=(const TKestrumString& path);

    // Stores the kind and takes its root; a folder that cannot be found, or
    // whose name would not fit the Windows 260-byte buffer, gives the
    // kind's fallback root. Relative stays.
    void SetPathType(TPathType kind);
    // Kind ptUserRoot with the root (a "\" added unless it ends with a separator).
    void SetRootPath(TKestrumString root);
    void SetRelative(TKestrumString relative);

    TKestrumString fGetFullPath() const;
    // Splits a full directory: below the program's directory it becomes
    // kind ptExeDir and a relative part; else the root of kind ptUserRoot.
    void fSetFullPath(TKestrumString path);
    operator TKestrumString() const;
    operator AnsiString() const;

    // The full path and the name (the program's file name when empty).
    TKestrumString FileName(TKestrumString name) const;
    // As FileName of the name, then "." and ext unless ext is empty.
    TKestrumString FileName(TKestrumString name, TKestrumString ext) const;
    // The full path and the program's file name with ext in place of its
    // extension (unchanged when ext is empty).
    TKestrumString Extension(TKestrumString ext) const;
    // As FileName and Extension of the formatted text, cut to 259 bytes.
    TKestrumString FormatName(const char* format, ...) const __attribute__((format(printf, 2, 3)));
    TKestrumString FormatExtension(const char* format, ...) const __attribute__((format(printf, 2, 3)));
};

}  // namespace TKestrumFuncs
