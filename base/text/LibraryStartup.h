#pragma once
// Start-up and shutdown of the library's globals, _SysLocale and AppLang.
// Every translation unit that includes this header gets one counter object
// ahead of its own static objects: the first to be constructed builds the
// globals (the locale first, then the language object) and the last to be
// destroyed tears them down in the opposite order. So a static object of any
// unit that uses the globals finds them alive for its whole life.

namespace TKestrumFuncs {

class TLibraryStartup {
public:
    TLibraryStartup();
    ~TLibraryStartup();
    TLibraryStartup(const TLibraryStartup&) = delete;
    TLibraryStartup& operator=(const TLibraryStartup&) = delete;
};

static TLibraryStartup _LibraryStartup;

}  // namespace TKestrumFuncs
