#include "platform/system/ProgramFile.h"

#include <cerrno>
#include <filesystem>

namespace platform {

namespace {

std::optional<std::string> installedName;

std::string runningProgramFile()
{
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : file.string();
}

}  // namespace

std::string programFileName()
{
    return installedName ? *installedName : runningProgramFile();
}

void installProgramFileName(std::optional<std::string> name)
{
    installedName = std::move(name);
}

// A program may be started without a first argument; its file then names it.
std::string programName()
{
    if (*program_invocation_short_name)
        return program_invocation_short_name;
    return std::filesystem::path(runningProgramFile()).filename().string();
}

}  // namespace platform
