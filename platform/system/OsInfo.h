#pragma once
// What the operating system says about itself: its family and version, a
// readable name, and whom the installation is registered to. On this system
// the family is OsPlatformLinux, the name is PRETTY_NAME of os-release, the
// version numbers are the kernel's (major.minor.patch), and the owner is the
// full name of the account (the comment field of the password database up to
// its first comma, else the login name); the organisation is the first line
// of /etc/organization when the system has one. Texts are UTF-8.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Platform ids of the version answer.
inline constexpr std::uint32_t OsPlatformWin9x = 1;
inline constexpr std::uint32_t OsPlatformNT = 2;
inline constexpr std::uint32_t OsPlatformLinux = 4;

struct OsVersionAnswer {
    std::uint32_t platformId = 0;
    std::uint32_t major = 0;
    std::uint32_t minor = 0;
    std::uint32_t build = 0;
    std::string servicePack;
    // The system's own readable name; empty when it has none, as on
    // Windows, whose name the caller builds from the numbers.
    std::string name;
};

struct OsRegistration {
    std::string owner;
    std::string organization;
};

class OsInfoSource {
public:
    virtual ~OsInfoSource() = default;
    // Nothing when the system cannot be asked.
    virtual std::optional<OsVersionAnswer> Version() const = 0;
    // Empty texts for what the system does not name.
    virtual OsRegistration Registration() const = 0;
};

// This machine.
const OsInfoSource& systemOsInfo();

// The readers on their own.
// PRETTY_NAME of an os-release text, else NAME, else empty; quotes and
// backslash escapes of the shell-like syntax removed.
std::string osReleaseName(std::string_view osRelease);
// Major, minor and patch of a kernel release such as "6.1.0-18-amd64"; a
// number that is missing reads 0.
struct KernelVersion {
    std::uint32_t major = 0, minor = 0, patch = 0;
};
KernelVersion kernelVersion(std::string_view release);
// The full name of a password-database comment field: the text before its
// first comma.
std::string commentFullName(std::string_view comment);

}  // namespace platform
