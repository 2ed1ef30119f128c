#include "platform/events/Dialogs.h"

#include <stdexcept>

namespace platform {
namespace {

Dialogs* installed = nullptr;

}  // namespace

Dialogs& dialogs()
{
    if (!installed)
        throw std::logic_error("no dialogs installed");
    return *installed;
}

void installDialogs(Dialogs* dialogs)
{
    installed = dialogs;
}

}  // namespace platform
