/*
 * Sets SIGXFSZ to be ignored for the whole process.
 */
#include "platform/system/FileSizeLimitSignal.h"

#include <csignal>

namespace platform {

void failWritesPastFileSizeLimit()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

}  // namespace platform
