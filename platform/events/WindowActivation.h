#pragma once
// Bringing a program's window to the front, from this program or from
// another instance of it. Windows are known by a 32-bit number that the
// window's side registers here; another instance reaches them through a
// channel named after a shared block, which the instance that created the
// block listens on: a local socket file in a folder of the user's own
// ("rovanta" in $XDG_RUNTIME_DIR, else "rovanta-<uid>" in $TMPDIR or /tmp),
// made with mode 0700. A folder that another user owns, or that others may
// open, is not used, so nobody else can listen in an instance's place.
//
// Thread rules: registering, unregistering, raising and serving requests
// happen on the GUI thread; requests may be made from any thread.
#include <cstdint>
#include <functional>

namespace platform {

// Raises and activates one window; false when it could not.
using WindowRaiser = std::function<bool()>;

// A new nonzero number for the window that raise brings to the front.
std::uint32_t registerWindowRaiser(WindowRaiser raise);
void unregisterWindowRaiser(std::uint32_t window);

// Raises a registered window of this process; false for an unknown number.
bool raiseWindow(std::uint32_t window);

enum class ActivationAnswer {
    Raised,
    // The listener would not raise the window, or did not answer in time, or
    // the channel is not the user's own to use.
    Refused,
    // Nobody listens on the channel yet: an instance that is starting may.
    NobodyListens,
};

// Asks the instance listening on the block's channel to raise its window of
// that number, and waits at most a few seconds for its answer.
ActivationAnswer requestWindowActivation(const char* blockName, std::uint32_t window);

// The listening side: a non-blocking socket to watch for readability, or -1
// when the channel cannot be had (another instance listens on it, or the
// folder is not the user's own). The socket file of a listener that ended
// is replaced.
int listenForWindowActivation(const char* blockName);

// Accepts one waiting request on the listening socket, raises the window it
// names when it comes from the same user, and answers. Never blocks for
// long: a requester that sends nothing is dropped.
void serveWindowActivation(int listener);

}  // namespace platform
