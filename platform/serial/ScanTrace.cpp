#include "platform/serial/ScanTrace.h"

#include "platform/serial/DebugTrace.h"

namespace platform {

// Only notes written count as told, so a scan made without ROVANTA_DEBUG
// keeps nothing from the first one made with it.
void ScanTrace::traceNew(std::set<std::string> notes)
{
    if (!debugTracing()) {
        forget();
        return;
    }
    for (const std::string& note : notes)
        if (!traced_.count(note))
            traceNote(note);
    traced_ = std::move(notes);
}

void ScanTrace::forget()
{
    traced_.clear();
}

}  // namespace platform
