#include "platform/system/ProgramFile.h"

#include <filesystem>

namespace platform {

namespace {

std::optional<std::string> installedName;

}  // namespace

std::string programFileName()
{
    if (installedName)
        return *installedName;
    std::error_code error;
    const std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : file.string();
}

void installProgramFileName(std::optional<std::string> name)
{
    installedName = std::move(name);
}

}  // namespace platform
