/*
 * Passes the flags straight to the platform power service and returns its answer.
 */
#include "base/files/ShutDownWindows.h"

#include "platform/system/PowerService.h"

namespace TBinFileFuncs {

int ShutDownWindows(unsigned flags)
{
    return platform::powerService().exitSession(flags);
}

}  // namespace TBinFileFuncs
