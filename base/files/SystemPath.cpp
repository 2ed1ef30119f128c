/*
 * Hands the path's bytes and its locale's code-page information to the platform's path conversion.
 */
#include "base/files/SystemPath.h"

#include "platform/system/FileSystem.h"

namespace TKestrumFuncs {

std::string SystemPath(const TKestrumString& path)
{
    return platform::systemPath(path.Buf, path.Locale->CPInfo);
}

}  // namespace TKestrumFuncs
