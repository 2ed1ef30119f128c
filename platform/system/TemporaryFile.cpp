/*
 * Creates a new file under a random hidden name in a given directory, and writes a buffer to a
 * descriptor until all of it is written.
 */
#include "platform/system/TemporaryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace platform {
namespace {

std::string randomSuffix()
{
    static constexpr char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::random_device source;
    std::string suffix(12, '0');
    for (char& c : suffix)
        c = digits[source() % (sizeof digits - 1)];
    return suffix;
}

}  // namespace

int createTemporaryFile(int dir, const std::string& name, std::string& temp, unsigned mode)
{
    // Only a name clash (EEXIST) is retried, up to 100 times. Any other error returns at once with
    // openat's errno, and after 100 clashes the result is -1.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = "." + name + "." + randomSuffix();
        const int fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool writeAll(int fd, std::string_view content)
{
    std::size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        // An interrupted write is tried again and nothing is counted.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n == 0)
                errno = EIO;
            return false;
        }
        written += std::size_t(n);
    }
    return true;
}

}  // namespace platform
