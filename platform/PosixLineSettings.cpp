#include "platform/PosixLineSettings.h"

// The termios2 interface sets arbitrary baud rates; it cannot be mixed with
// <termios.h> in one translation unit, hence this file of its own.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace platform {

namespace {

bool byteSizeFlag(std::uint8_t byteSize, tcflag_t& flag)
{
    switch (byteSize) {
    case 5: flag = CS5; return true;
    case 6: flag = CS6; return true;
    case 7: flag = CS7; return true;
    case 8: flag = CS8; return true;
    default: return false;
    }
}

bool parityFlags(std::uint8_t parity, tcflag_t& flags)
{
    switch (parity) {
    case NOPARITY: flags = 0; return true;
    case ODDPARITY: flags = PARENB | PARODD; return true;
    case EVENPARITY: flags = PARENB; return true;
    case MARKPARITY: flags = PARENB | CMSPAR | PARODD; return true;
    case SPACEPARITY: flags = PARENB | CMSPAR; return true;
    default: return false;
    }
}

// One and a half stop bits exist only with 5-bit bytes, where the driver
// sends them for the two-stop-bit setting.
bool stopBitFlags(std::uint8_t stopBits, tcflag_t& flags)
{
    switch (stopBits) {
    case ONESTOPBIT: flags = 0; return true;
    case ONE5STOPBITS:
    case TWOSTOPBITS: flags = CSTOPB; return true;
    default: return false;
    }
}

}  // namespace

bool applyLineSettings(int fd, const DCB& dcb)
{
    tcflag_t size = 0, parity = 0, stop = 0;
    if (dcb.BaudRate == 0 || !byteSizeFlag(dcb.ByteSize, size) || !parityFlags(dcb.Parity, parity) ||
        !stopBitFlags(dcb.StopBits, stop))
        return false;

    termios2 tio{};
    if (::ioctl(fd, TCGETS2, &tio) != 0)
        return false;
    tio.c_iflag = IGNBRK;
    if (dcb.fParity)
        tio.c_iflag |= INPCK;
    if (dcb.fOutX)
        tio.c_iflag |= IXON;
    if (dcb.fInX)
        tio.c_iflag |= IXOFF;
    tio.c_oflag = 0;
    tio.c_lflag = 0;
    tio.c_cflag = CREAD | CLOCAL | HUPCL | BOTHER | size | parity | stop;
    if (dcb.fOutxCtsFlow || dcb.fRtsControl == RTS_CONTROL_HANDSHAKE)
        tio.c_cflag |= CRTSCTS;
    tio.c_ispeed = dcb.BaudRate;
    tio.c_ospeed = dcb.BaudRate;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    tio.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
    tio.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);
    return ::ioctl(fd, TCSETS2, &tio) == 0;
}

}  // namespace platform
