#pragma once
// Bringing a program's window to the front, from this program or from
// another instance of it. Windows are known by a 32-bit number that the
// window's side registers here; another instance reaches them through a
// channel named after a shared block (an abstract local socket that only the
// same user can use), which the instance that created the block listens on.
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

// Asks the instance listening on the block's channel to raise its window of
// that number, and waits at most a few seconds for its answer. False when
// nobody listens, the listener belongs to another user, or it refused.
bool requestWindowActivation(const char* blockName, std::uint32_t window);

// The listening side: a non-blocking socket to watch for readability, or -1
// when the channel cannot be had (another instance listens on it).
int listenForWindowActivation(const char* blockName);

// Accepts one waiting request on the listening socket, raises the window it
// names when it comes from the same user, and answers. Never blocks for
// long: a requester that sends nothing is dropped.
void serveWindowActivation(int listener);

}  // namespace platform
