#include "tools/receiver-sim/LineSpeed.h"

// termios2 carries the rate as a number whichever way it was set; it cannot
// be mixed with <termios.h> in one translation unit.
#include <asm/termbits.h>
#include <sys/ioctl.h>

namespace receiver_sim {

unsigned lineBaud(int fd)
{
    termios2 attributes{};
    if (::ioctl(fd, TCGETS2, &attributes) != 0)
        return 0;
    return attributes.c_ospeed;
}

}  // namespace receiver_sim
