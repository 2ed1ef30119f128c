/*
 * Turns termios flags into TerminalSettings, and reads a device's current settings through a
 * separate opening of it with TCGETS2.
 */
#include "tests/platform/serial/TerminalSettings.h"

#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

TerminalSettings decodeTerminalLine(const platform::TerminalLine& line)
{
    // Only CS5 to CS7 are named; any other size reads as 8 bits.
    const tcflag_t size = line.cflag & CSIZE;
    return TerminalSettings{
        line.baud,
        size == CS5 ? 5 : size == CS6 ? 6 : size == CS7 ? 7 : 8,
        (line.cflag & PARENB) != 0,
        (line.cflag & PARODD) != 0,
        (line.cflag & CMSPAR) != 0,
        (line.cflag & CSTOPB) != 0,
        (line.cflag & CRTSCTS) != 0,
        (line.iflag & IXON) != 0,
        (line.iflag & IXOFF) != 0,
        (line.lflag & (ICANON | ECHO | ISIG)) == 0 && (line.oflag & OPOST) == 0,
    };
}

std::optional<TerminalSettings> readTerminalSettings(const std::string& devicePath)
{
    // O_NOCTTY keeps the device from becoming the test's controlling terminal, and O_NONBLOCK
    // keeps open from waiting.
    const int fd = ::open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return std::nullopt;
    termios2 tio{};
    // The descriptor is closed before the result is checked, so both paths release it.
    const bool ok = ::ioctl(fd, TCGETS2, &tio) == 0;
    ::close(fd);
    if (!ok)
        return std::nullopt;
    // The output speed serves as the baud rate; the last two line fields are given as zero.
    return decodeTerminalLine({tio.c_iflag, tio.c_oflag, tio.c_cflag, tio.c_lflag, tio.c_ospeed, 0, 0});
}
