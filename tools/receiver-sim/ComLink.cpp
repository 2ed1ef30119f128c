#include "tools/receiver-sim/ComLink.h"

#include <cerrno>
#include <system_error>
#include <unistd.h>

namespace receiver_sim {

namespace {

// Far more than any machine has ports; a directory full up to here is broken.
constexpr int kLastNumber = 255;

}  // namespace

ComLink::ComLink(const std::filesystem::path& directory, const std::string& target)
{
    for (int n = 1; n <= kLastNumber; ++n) {
        const std::string name = "COM" + std::to_string(n);
        const std::filesystem::path path = directory / name;
        // symlink() fails on any existing entry, so two publishers never share a name.
        if (symlink(target.c_str(), path.c_str()) == 0) {
            path_ = path;
            name_ = name;
            return;
        }
        if (errno != EEXIST)
            throw std::system_error(errno, std::generic_category(), "symlink " + path.string());
    }
    throw std::system_error(EEXIST, std::generic_category(), "no free COM name in " + directory.string());
}

ComLink::~ComLink()
{
    unlink(path_.c_str());
}

}  // namespace receiver_sim
