/*
 * Points the COM-directory variable at a fresh folder for the object's life, then restores the
 * earlier value or unsets it. link and unlink add or remove COMn entries in that folder.
 */
#include "tests/support/TemporaryComDir.h"

#include "platform/serial/ComPorts.h"

#include <cstdlib>
#include <filesystem>

namespace fs = std::filesystem;

namespace testsupport {

TemporaryComDir::TemporaryComDir()
{
    if (const char* old = std::getenv(platform::ComDirVariable)) {
        previous_ = old;
        hadPrevious_ = true;
    }
    ::setenv(platform::ComDirVariable, path_.c_str(), 1);
    platform::forgetComPortNumbers();
}

TemporaryComDir::~TemporaryComDir()
{
    if (hadPrevious_)
        ::setenv(platform::ComDirVariable, previous_.c_str(), 1);
    else
        ::unsetenv(platform::ComDirVariable);
}

void TemporaryComDir::link(int portNumber, const std::string& devicePath)
{
    // create_symlink throws when the name is taken, so the old link is removed first.
    unlink(portNumber);
    fs::create_symlink(devicePath, fs::path(path_) / ("COM" + std::to_string(portNumber)));
}

void TemporaryComDir::unlink(int portNumber)
{
    // The error_code overload keeps a missing link from throwing.
    std::error_code ec;
    fs::remove(fs::path(path_) / ("COM" + std::to_string(portNumber)), ec);
}

}  // namespace testsupport
