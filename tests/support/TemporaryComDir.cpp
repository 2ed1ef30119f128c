#include "tests/support/TemporaryComDir.h"

#include "platform/serial/ComPorts.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace fs = std::filesystem;

namespace testsupport {

TemporaryComDir::TemporaryComDir()
{
    std::string pattern = (fs::temp_directory_path() / "rovanta-com-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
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
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void TemporaryComDir::link(int portNumber, const std::string& devicePath)
{
    unlink(portNumber);
    fs::create_symlink(devicePath, fs::path(path_) / ("COM" + std::to_string(portNumber)));
}

void TemporaryComDir::unlink(int portNumber)
{
    std::error_code ec;
    fs::remove(fs::path(path_) / ("COM" + std::to_string(portNumber)), ec);
}

}  // namespace testsupport
