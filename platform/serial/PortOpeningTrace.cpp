#include "platform/serial/PortOpeningTrace.h"

#include "platform/serial/DebugTrace.h"

namespace platform {

std::string openingFailureMeaning(const std::error_code& error)
{
    using std::errc;
    // The exclusive opening refuses a second holder at open (TIOCEXCL) or at
    // the lock (flock, for root, whom TIOCEXCL lets through).
    if (error == errc::device_or_resource_busy || error == errc::operation_would_block)
        return "is in use by another program";
    if (error == errc::permission_denied || error == errc::operation_not_permitted)
        return "is not yours to open";
    if (error == errc::no_such_device || error == errc::no_such_file_or_directory || error == errc::no_such_device_or_address)
        return "has no device";
    if (error == errc::inappropriate_io_control_operation)
        return "is no serial device";
    return "cannot be opened";
}

void traceFailedOpening(const std::string& port, const std::string& call, const std::error_code& error)
{
    traceNote(port + " " + openingFailureMeaning(error) + ": " + failureText(call, error));
}

}  // namespace platform
