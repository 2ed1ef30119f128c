#pragma once
// How the tests fork, and why so. A child forked off a process inherits every
// lock as it stood at the fork, but none of the other threads: a lock that
// another thread held at that moment, the allocator's or a library's, is
// never let go in the child, and the child hangs the first time it wants it.
// That is rare enough to pass most runs, so only a rule keeps it out. A test
// forks only
// - while its thread is the process's only one, as for the death tests,
//   whose child may then do anything. So a simulated receiver they talk to
//   answers from a process of its own, and they count on GoogleTest running
//   death tests before the other tests of their program, which may leave
//   threads behind; or
// - to a child that makes only async-signal-safe calls before it ends.
// Anything else another process must do is a program of its own, started
// afresh through exec (PeerProcess).
#include "tests/support/ProcessSelf.h"

namespace testsupport {

// True while the calling thread is the process's only one, so a child forked
// now inherits no lock that another thread holds.
inline bool aloneInProcess()
{
    return liveThreadCount() == 1;
}

}  // namespace testsupport
