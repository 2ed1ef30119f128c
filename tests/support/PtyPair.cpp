/*
 * Opens a pseudo-terminal pair, puts the slave in raw mode and makes the master non-blocking.
 * Bytes then move only through the master. writeAll loops over partial writes and waits in poll
 * while the master is full. readExactly polls against a single deadline until it has the count.
 * Both descriptors are close-on-exec, so spawned programs inherit neither.
 */
#include "tests/support/PtyPair.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace testsupport {

PtyPair::PtyPair()
{
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    slavePath_ = name;
    // Raw mode passes bytes unchanged: no echo, no line editing and no CR/LF mapping.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

PtyPair::~PtyPair()
{
    closeSlave();
    closeMaster();
}

void PtyPair::closeSlave()
{
    if (slave_ >= 0)
        ::close(slave_);
    slave_ = -1;
}

void PtyPair::closeMaster()
{
    if (master_ >= 0)
        ::close(master_);
    master_ = -1;
}

bool PtyPair::writeAll(const std::string& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return false;
        // With O_NONBLOCK, write fails with EAGAIN while the pty buffer is full. Poll waits up to
        // a second for room, then the write is tried again.
        pollfd fd{master_, POLLOUT, 0};
        ::poll(&fd, 1, 1000);
    }
    return true;
}

std::string PtyPair::readExactly(std::size_t count, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    std::string bytes;
    char buf[65536];
    while (bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        pollfd fd{master_, POLLIN, 0};
        // A poll timeout or interruption goes back to the deadline check. The call therefore
        // returns after the timeout at most, possibly with fewer bytes.
        if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0)
            continue;
        // Reads no more than is still wanted, so bytes beyond count stay in the pty for the next
        // call.
        const ssize_t n = ::read(master_, buf, std::min(sizeof buf, count - bytes.size()));
        if (n > 0)
            bytes.append(buf, static_cast<std::size_t>(n));
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            break;
    }
    return bytes;
}

}  // namespace testsupport
