/*
 * Maps each SystemFolder to a directory: fixed system paths, the working directory, TMPDIR, and
 * per-user folders. The per-user folders come from the XDG variables and user-dirs.dirs, with
 * paths under HOME as the fallback. An environment value counts only when it is absolute; a
 * relative or unset one is treated as absent. systemFolder() ends each path found with a slash,
 * and nullopt means the folder could not be located.
 */
#include "platform/system/SystemFolders.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::optional<std::string> absoluteVariable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value || value[0] != '/')
        return std::nullopt;
    return std::string(value);
}

std::optional<std::string> underHome(const char* below)
{
    const std::optional<std::string> home = absoluteVariable("HOME");
    if (!home)
        return std::nullopt;
    // below starts with a slash, so "/home/u" and "/Documents" give "/home/u/Documents".
    return *home + below;
}

std::optional<std::string> xdgHome(const char* variable, const char* belowHome)
{
    const std::optional<std::string> value = absoluteVariable(variable);
    return value ? value : underHome(belowHome);
}

// The value of key in the user's user-dirs.dirs ("$HOME/..." or absolute).
std::optional<std::string> userDirectory(const std::string& key)
{
    const std::optional<std::string> config = xdgHome("XDG_CONFIG_HOME", "/.config");
    const std::optional<std::string> home = absoluteVariable("HOME");
    if (!config)
        return std::nullopt;
    // A missing or unreadable file yields no lines, so the result is nullopt.
    std::ifstream file(*config + "/user-dirs.dirs");
    const std::string prefix = key + "=\"";
    for (std::string line; std::getline(file, line);) {
        // Only lines of the form KEY="value" count: the prefix must match and the line must end in
        // a quote, as in XDG_DESKTOP_DIR="$HOME/Desk", which yields $HOME/Desk.
        if (line.compare(0, prefix.size(), prefix) != 0 || line.size() < prefix.size() + 1 || line.back() != '"')
            continue;
        const std::string value = line.substr(prefix.size(), line.size() - prefix.size() - 1);
        // A $HOME value expands against HOME. Without HOME, or for a value that is neither
        // $HOME-based nor absolute, the line is skipped and later lines are still tried.
        if (value.compare(0, 5, "$HOME") == 0 && home)
            return *home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            return value;
    }
    return std::nullopt;
}

std::optional<std::string> userFolder(const char* key, const char* belowHome)
{
    const std::optional<std::string> configured = userDirectory(key);
    return configured ? configured : underHome(belowHome);
}

std::optional<std::string> currentDirectory()
{
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles from 4096
    // until the path fits; any other error yields nullopt.
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return std::string(buffer.data());
}

std::optional<std::string> located(SystemFolder folder)
{
    switch (folder) {
    case SystemFolder::Windows:
        return "/etc";
    case SystemFolder::System:
        return "/usr/lib";
    case SystemFolder::Current:
        return currentDirectory();
    case SystemFolder::Temporary: {
        const std::optional<std::string> temporary = absoluteVariable("TMPDIR");
        return temporary ? temporary : "/tmp";
    }
    case SystemFolder::ProgramFiles:
        return "/opt";
    case SystemFolder::CommonFiles:
        return "/usr/share";
    case SystemFolder::Desktop:
        return userFolder("XDG_DESKTOP_DIR", "/Desktop");
    case SystemFolder::Personal:
        return userFolder("XDG_DOCUMENTS_DIR", "/Documents");
    case SystemFolder::AppData:
        return xdgHome("XDG_DATA_HOME", "/.local/share");
    case SystemFolder::StartMenu:
    // Both folders resolve to the same applications directory.
    case SystemFolder::Programs: {
        const std::optional<std::string> data = xdgHome("XDG_DATA_HOME", "/.local/share");
        return data ? std::optional<std::string>(*data + "/applications") : std::nullopt;
    }
    case SystemFolder::Startup: {
        const std::optional<std::string> config = xdgHome("XDG_CONFIG_HOME", "/.config");
        return config ? std::optional<std::string>(*config + "/autostart") : std::nullopt;
    }
    }
    // Reached only for a value outside the listed enumerators.
    return std::nullopt;
}

}  // namespace

std::optional<std::string> systemFolder(SystemFolder folder)
{
    std::optional<std::string> path = located(folder);
    // For example "/etc" becomes "/etc/"; a path already ending in a slash is left as it is.
    if (path && (path->empty() || path->back() != '/'))
        *path += '/';
    return path;
}

}  // namespace platform
