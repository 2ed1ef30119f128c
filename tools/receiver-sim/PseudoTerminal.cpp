/*
 * Opens a raw pseudo-terminal at 19200 baud, records the slave's path, and makes the master
 * non-blocking so the simulator's poll loop never stalls on it.
 */
#include "tools/receiver-sim/PseudoTerminal.h"

#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <system_error>
#include <termios.h>
#include <unistd.h>

namespace receiver_sim {

PseudoTerminal::PseudoTerminal()
{
    termios raw{};
    cfmakeraw(&raw);
    cfsetspeed(&raw, B19200);
    if (openpty(&master_, &slave_, nullptr, &raw, nullptr) != 0)
        throw std::system_error(errno, std::generic_category(), "openpty");
    char path[128];
    // On failure both ends are closed before throwing, because no destructor runs for a
    // constructor that throws.
    if (ttyname_r(slave_, path, sizeof path) != 0) {
        const int error = errno;
        close(master_);
        close(slave_);
        throw std::system_error(error, std::generic_category(), "ttyname_r");
    }
    slavePath_ = path;
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(slave_, F_SETFD, FD_CLOEXEC);
}

PseudoTerminal::~PseudoTerminal()
{
    hangUp();
}

void PseudoTerminal::hangUp()
{
    // Each descriptor is set to -1 after closing, so a later call, as from the destructor after
    // unplug, closes nothing twice.
    for (int* fd : {&slave_, &master_}) {
        if (*fd >= 0)
            close(*fd);
        *fd = -1;
    }
}

}  // namespace receiver_sim
