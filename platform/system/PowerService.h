#pragma once
// Ending the user's session or the machine's run: log off, shut down,
// restart, as the Windows exit flags ask. Tests install a
// service of their own, so that no test can ever end this machine's run.
namespace platform {

// The Windows exit flags.
inline constexpr unsigned ewxLogOff = 0x0;
inline constexpr unsigned ewxShutdown = 0x1;
inline constexpr unsigned ewxReboot = 0x2;
inline constexpr unsigned ewxForce = 0x4;
inline constexpr unsigned ewxPowerOff = 0x8;

class PowerService {
public:
    virtual ~PowerService() = default;
    // Non-zero when the request was accepted.
    virtual int exitSession(unsigned flags) = 0;
};

// The installed service, by default the real one: it refuses (0) unless
// the process is opted in (SystemControlOptIn.h); then a restart or a shut
// down goes to systemd ("systemctl reboot" / "systemctl poweroff") and a
// log off ends the caller's login session ("loginctl terminate-session").
PowerService& powerService();

// Installs a service (not owned); nullptr restores the real one.
void setPowerService(PowerService* service);

}  // namespace platform
