/*
 * Opens the tool's side of a pseudo-terminal without blocking and gives tests blocking-style
 * helpers over it. write retries until every byte is taken; the read helpers poll until a
 * condition holds, until a single read, or until a deadline; waiting reports queued bytes; and
 * setBaud changes the line speed. The object owns the descriptor and closes it in the destructor,
 * and copying is deleted so it is closed only once.
 */
#include "tests/receiver-sim/ToolEnd.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <stdexcept>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace receiver_sim_test {

ToolEnd::ToolEnd(const std::string& path)
    : fd_(open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))
{
    // A failed open throws with the path in the message, so no object, and no destructor run,
    // comes of a bad descriptor.
    if (fd_ < 0)
        throw std::system_error(errno, std::generic_category(), "open " + path);
}

ToolEnd::~ToolEnd()
{
    close(fd_);
}

void ToolEnd::write(std::string_view bytes)
{
    // With O_NONBLOCK a full buffer gives EAGAIN; the loop retries at once until every byte is
    // written.
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd_, bytes.data(), bytes.size());
        if (count < 0 && errno != EAGAIN)
            throw std::system_error(errno, std::generic_category(), "write");
        if (count > 0)
            bytes.remove_prefix(static_cast<std::size_t>(count));
    }
}

std::string ToolEnd::readUntil(const std::function<bool(const std::string&)>& done,
                               std::chrono::milliseconds timeout)
{
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::string bytes;
    // done sees everything read so far and is checked before the first poll, so if it already
    // holds for an empty string nothing is read.
    while (!done(bytes)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd fd{fd_, POLLIN, 0};
        // A timeout or poll error reads nothing; the loop goes back to recheck done and the
        // deadline.
        if (poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        char buffer[512];
        const ssize_t count = read(fd_, buffer, sizeof buffer);
        if (count > 0)
            bytes.append(buffer, static_cast<std::size_t>(count));
    }
    return bytes;
}

std::string ToolEnd::readAtLeast(std::size_t count, std::chrono::milliseconds timeout)
{
    // May return more than count bytes when one read brings them, or fewer when the timeout passes
    // first.
    return readUntil([count](const std::string& bytes) { return bytes.size() >= count; }, timeout);
}

std::string ToolEnd::readOnce(std::chrono::milliseconds timeout)
{
    pollfd fd{fd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0)
        return {};
    char buffer[4096];
    const ssize_t count = read(fd_, buffer, sizeof buffer);
    return count > 0 ? std::string(buffer, static_cast<std::size_t>(count)) : std::string();
}

std::size_t ToolEnd::waiting() const
{
    int count = 0;
    ioctl(fd_, FIONREAD, &count);
    return static_cast<std::size_t>(count);
}

}  // namespace receiver_sim_test

namespace receiver_sim_test {

void ToolEnd::setBaud(unsigned baud)
{
    termios attributes{};
    if (tcgetattr(fd_, &attributes) != 0)
        throw std::system_error(errno, std::generic_category(), "tcgetattr");
    // Only these two rates are accepted; the current attributes are read first so that only the
    // speed changes.
    if (baud != 19200 && baud != 115200)
        throw std::invalid_argument("baud");
    cfsetspeed(&attributes, baud == 19200 ? B19200 : B115200);
    if (tcsetattr(fd_, TCSANOW, &attributes) != 0)
        throw std::system_error(errno, std::generic_category(), "tcsetattr");
}

}  // namespace receiver_sim_test
