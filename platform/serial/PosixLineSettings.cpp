/*
 * Turns a DCB into termios2 settings and applies them to an open terminal. byteSizeFlag,
 * parityFlags and stopBitFlags each map one DCB field to control flags, or to nothing when the
 * value has no mapping. terminalLineFor refuses the whole DCB if any field fails to map or the
 * baud rate is 0. applyLineSettings reads the current termios2, overwrites its flags, speeds and
 * flow characters, and writes it back with TCSETS2.
 */
#include "platform/serial/PosixLineSettings.h"

#include "platform/serial/DebugTrace.h"

// The termios2 interface sets arbitrary baud rates; it cannot be mixed with
// <termios.h> in one translation unit, hence this file of its own.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platform {

namespace {

// Any size outside 5 to 8 gives nothing, which makes terminalLineFor refuse the whole DCB.
std::optional<tcflag_t> byteSizeFlag(std::uint8_t byteSize)
{
    switch (byteSize) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    case 8: return CS8;
    default: return std::nullopt;
    }
}

std::optional<tcflag_t> parityFlags(std::uint8_t parity)
{
    switch (parity) {
    case NOPARITY: return 0;
    case ODDPARITY: return PARENB | PARODD;
    case EVENPARITY: return PARENB;
    // With CMSPAR, PARODD makes the parity bit always 1 (mark); without PARODD, as below, it is
    // always 0 (space).
    case MARKPARITY: return PARENB | CMSPAR | PARODD;
    case SPACEPARITY: return PARENB | CMSPAR;
    default: return std::nullopt;
    }
}

// One and a half stop bits exist only with 5-bit bytes, where the driver
// sends them for the two-stop-bit setting.
std::optional<tcflag_t> stopBitFlags(std::uint8_t stopBits)
{
    switch (stopBits) {
    case ONESTOPBIT: return 0;
    case ONE5STOPBITS:
    case TWOSTOPBITS: return CSTOPB;
    default: return std::nullopt;
    }
}

}  // namespace

std::optional<TerminalLine> terminalLineFor(const DCB& dcb)
{
    const auto size = byteSizeFlag(dcb.ByteSize);
    const auto parity = parityFlags(dcb.Parity);
    const auto stop = stopBitFlags(dcb.StopBits);
    // A zero baud rate is refused along with any field that did not map.
    if (dcb.BaudRate == 0 || !size || !parity || !stop)
        return std::nullopt;

    // Value-initialisation leaves oflag and lflag at 0, so there is no output processing, echo or
    // canonical mode: bytes pass raw.
    TerminalLine line{};
    line.iflag = IGNBRK | (dcb.fParity ? INPCK : 0) | (dcb.fOutX ? IXON : 0) | (dcb.fInX ? IXOFF : 0);
    // BOTHER makes the driver take c_ispeed and c_ospeed as plain numbers rather than B codes.
    // CLOCAL ignores carrier, and HUPCL drops the modem lines on the last close.
    line.cflag = CREAD | CLOCAL | HUPCL | BOTHER | *size | *parity | *stop;
    // CTS output flow and RTS handshake both map to the one CRTSCTS flag, which covers both
    // directions.
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        line.cflag |= CRTSCTS;
    line.baud = dcb.BaudRate;
    line.xon = dcb.XonChar;
    line.xoff = dcb.XoffChar;
    return line;
}

std::error_code applyLineSettings(int fd, const DCB& dcb)
{
    const std::optional<TerminalLine> line = terminalLineFor(dcb);
    if (!line)
        return std::make_error_code(std::errc::invalid_argument);
    termios2 tio{};
    // Reading first keeps the fields not set below, such as the line discipline and the other
    // control characters.
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return failedCall("TCGETS2");
    tio.c_iflag = line->iflag;
    tio.c_oflag = line->oflag;
    tio.c_cflag = line->cflag;
    tio.c_lflag = line->lflag;
    tio.c_ispeed = line->baud;
    tio.c_ospeed = line->baud;
    // VMIN 1 and VTIME 0 let a blocking read return as soon as one byte is there.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VSTART] = static_cast<cc_t>(line->xon);
    tio.c_cc[VSTOP] = static_cast<cc_t>(line->xoff);
    if (::ioctl(fd, TCSETS2, &tio) != 0)
        return failedCall("TCSETS2");
    return {};
}

}  // namespace platform
