/*
 * Gathers the operating system's name and kernel version and the account's registration names
 * behind OsInfoSource. systemOsInfo hands out one static SystemOsInfo. Its Version reads uname and
 * os-release, and its Registration reads the password entry and /etc/organization, querying the
 * system afresh on every call. The text parsers osReleaseName, kernelVersion and commentFullName
 * are public and take plain text, so they can be exercised without the system files.
 */
#include "platform/system/OsInfo.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/utsname.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

std::optional<std::string> readFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened gives nothing instead of an empty text, so thisSystemName moves
    // on to the next path.
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An os-release value: a quoted text loses its quotes and escapes.
std::string unquoted(std::string_view value)
{
    // An unquoted value is returned as it stands.
    if (value.size() < 2 || (value.front() != '"' && value.front() != '\''))
        return std::string(value);
    const char quote = value.front();
    std::string text;
    // Copies up to the closing quote or the end. Inside double quotes a backslash makes the next
    // character literal, so "a\"b" gives a"b, while single quotes keep backslashes.
    for (std::size_t i = 1; i < value.size() && value[i] != quote; ++i) {
        if (quote == '"' && value[i] == '\\' && i + 1 < value.size())
            ++i;
        text += value[i];
    }
    return text;
}

std::string osReleaseValue(std::string_view osRelease, std::string_view key)
{
    std::size_t start = 0;
    while (start < osRelease.size()) {
        std::size_t end = osRelease.find('\n', start);
        if (end == std::string_view::npos)
            end = osRelease.size();
        const std::string_view line = osRelease.substr(start, end - start);
        // The key must be followed directly by '=', so VERSION does not match a VERSION_ID line;
        // the first matching line wins.
        if (line.size() > key.size() && line.substr(0, key.size()) == key && line[key.size()] == '=')
            return unquoted(line.substr(key.size() + 1));
        start = end + 1;
    }
    return {};
}

std::uint32_t leadingNumber(std::string_view text, std::size_t& pos)
{
    std::uint64_t n = 0;
    bool any = false;
    while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
        // Past 2^32-1 the number stops growing while its digits are still consumed. Anything above
        // that limit, such as 4294967296, yields 0, as does a text with no digits.
        if (n < 0xFFFFFFFFu)
            n = n * 10 + std::uint64_t(text[pos] - '0');
        any = true;
        ++pos;
    }
    return any && n <= 0xFFFFFFFFu ? std::uint32_t(n) : 0;
}

std::string thisSystemName()
{
    // /etc/os-release is tried first; a file that gives no name falls through to the next path.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"})
        if (const std::optional<std::string> text = readFile(path)) {
            const std::string name = osReleaseName(*text);
            if (!name.empty())
                return name;
        }
    return {};
}

std::string accountFullName()
{
    // getpwuid_r needs caller storage for the entry's strings. An entry larger than these 16 KiB
    // makes it fail, giving an empty name.
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found)
        return {};
    // A null GECOS comment is treated as empty.
    const std::string fullName = commentFullName(found->pw_gecos ? found->pw_gecos : "");
    // Falls back to the login name when the comment holds no full name.
    return fullName.empty() ? std::string(found->pw_name) : fullName;
}

std::string organizationName()
{
    const std::optional<std::string> text = readFile("/etc/organization");
    if (!text)
        return {};
    // Only the first line is kept; without a newline, find gives npos and the whole text is used.
    return text->substr(0, text->find('\n'));
}

class SystemOsInfo : public OsInfoSource {
public:
    std::optional<OsVersionAnswer> Version() const override
    {
        utsname names{};
        if (uname(&names) != 0)
            return std::nullopt;
        const KernelVersion kernel = kernelVersion(names.release);
        OsVersionAnswer answer;
        // The platform id is fixed to Linux, and the kernel's patch number is reported as the
        // build.
        answer.platformId = OsPlatformLinux;
        answer.major = kernel.major;
        answer.minor = kernel.minor;
        answer.build = kernel.patch;
        answer.name = thisSystemName();
        if (answer.name.empty())
            answer.name = names.sysname;
        return answer;
    }

    OsRegistration Registration() const override { return {accountFullName(), organizationName()}; }
};

}  // namespace

const OsInfoSource& systemOsInfo()
{
    static const SystemOsInfo system;
    return system;
}

std::string osReleaseName(std::string_view osRelease)
{
    const std::string pretty = osReleaseValue(osRelease, "PRETTY_NAME");
    // PRETTY_NAME is preferred; when it is missing or empty, NAME is used.
    return pretty.empty() ? osReleaseValue(osRelease, "NAME") : pretty;
}

KernelVersion kernelVersion(std::string_view release)
{
    KernelVersion version;
    std::size_t pos = 0;
    std::uint32_t* parts[] = {&version.major, &version.minor, &version.patch};
    for (std::size_t i = 0; i < 3; ++i) {
        if (i > 0) {
            // Parts must be separated by dots, so "6.1.0-18" gives 6, 1, 0, and "5.15" stops after
            // two parts, leaving patch at its initial value.
            if (pos >= release.size() || release[pos] != '.')
                break;
            ++pos;
        }
        *parts[i] = leadingNumber(release, pos);
    }
    return version;
}

std::string commentFullName(std::string_view comment)
{
    // GECOS fields are comma-separated and the first holds the full name, so "Full Name,Room 4,,"
    // gives "Full Name".
    return std::string(comment.substr(0, comment.find(',')));
}

}  // namespace platform
