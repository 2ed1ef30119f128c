/*
 * Decides once per process, from its environment, whether the real clock and power services may
 * act.
 */
#include "platform/system/SystemControlOptIn.h"

#include <cstdlib>
#include <cstring>

namespace platform {

bool systemControlOptInValue(const char* value)
{
    return value && std::strcmp(value, "1") == 0;
}

bool systemControlOptedIn()
{
    static const bool optedIn = systemControlOptInValue(std::getenv(SystemControlOptInVariable));
    return optedIn;
}

}  // namespace platform
