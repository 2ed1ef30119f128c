/*
 * Carries out the Windows exit flags by running systemd's command-line tools as child processes
 * and waiting for them. The real service checks the opt-in first, then chooses a restart, a power
 * off, or ending the login session named by XDG_SESSION_ID. It reports whether the command ended
 * with status 0. A file-level real service sits behind an installed-service holder, which both
 * powerService() and setPowerService() go through.
 */
#include "platform/system/PowerService.h"

#include "platform/system/InstalledService.h"
#include "platform/system/SystemControlOptIn.h"

#include <cerrno>
#include <cstdlib>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace platform {

namespace {

// Runs the command and waits for it; true when it ended with status 0.
bool runCommand(const char* const* arguments)
{
    pid_t child = 0;
    if (::posix_spawnp(&child, arguments[0], nullptr, nullptr, const_cast<char* const*>(arguments), environ) != 0)
        return false;
    int status = 0;
    pid_t waited = 0;
    // A wait cut short by a signal is retried, so an interrupt is not taken for a failed command.
    do
        waited = ::waitpid(child, &status, 0);
    while (waited < 0 && errno == EINTR);
    return waited == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class RealPowerService final : public PowerService {
public:
    int exitSession(unsigned flags) override
    {
        if (!systemControlOptedIn())
            return 0;
        // Reboot is tested first, so flags holding both reboot and shutdown restart; ewxForce is
        // never looked at.
        if (flags & ewxReboot) {
            const char* const reboot[] = {"systemctl", "reboot", nullptr};
            // The bool from runCommand becomes 1 or 0.
            return runCommand(reboot);
        }
        if (flags & (ewxShutdown | ewxPowerOff)) {
            const char* const powerOff[] = {"systemctl", "poweroff", nullptr};
            return runCommand(powerOff);
        }
        const char* session = std::getenv("XDG_SESSION_ID");
        if (!session)
            return 0;
        const char* const logOff[] = {"loginctl", "terminate-session", session, nullptr};
        return runCommand(logOff);
    }
};

RealPowerService realService;
InstalledService<PowerService> installedService(realService);

}  // namespace

PowerService& powerService()
{
    return installedService.get();
}

void setPowerService(PowerService* service)
{
    installedService.install(service);
}

}  // namespace platform
