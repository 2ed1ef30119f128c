#pragma once
// Debug notes of a scan made over and over (every port list, every opening
// of a port): a note is traced when a scan first finds it, and again only
// after a scan that did not, so a state that lasts is told once while it
// lasts, not at every scan. Its owner serialises the scans.
#include <set>
#include <string>

namespace platform {

class ScanTrace {
public:
    // Traces the notes of this scan that the last one did not trace.
    void traceNew(std::set<std::string> notes);
    // As if nothing had been traced yet.
    void forget();

private:
    std::set<std::string> traced_;
};

}  // namespace platform
