#pragma once
// The folders Windows names by kind (its Windows and system
// directories, current and temporary directory, and shell folders), mapped
// onto this system. The table of what each becomes is in the README.
#include <optional>
#include <string>

namespace platform {

enum class SystemFolder {
    Windows,       // /etc
    System,        // /usr/lib
    Current,       // the current directory
    Temporary,     // $TMPDIR when absolute, else /tmp
    ProgramFiles,  // /opt
    CommonFiles,   // /usr/share
    Desktop,       // XDG_DESKTOP_DIR of user-dirs.dirs, else $HOME/Desktop
    Personal,      // XDG_DOCUMENTS_DIR of user-dirs.dirs, else $HOME/Documents
    AppData,       // $XDG_DATA_HOME, else $HOME/.local/share
    StartMenu,     // the data home's applications folder
    Programs,      // the data home's applications folder
    Startup,       // $XDG_CONFIG_HOME (else $HOME/.config) /autostart
};

// The folder with a trailing "/"; nullopt when this system cannot say
// (no current directory, no home for the user folders).
std::optional<std::string> systemFolder(SystemFolder folder);

}  // namespace platform
