#pragma once
// What this process holds and has cost so far, for tests that check nothing
// is left behind or spinning, and for benchmarks.
#include <chrono>
#include <cstddef>

namespace testsupport {

// Threads not on their way out: a thread that has ended is gone from the
// count as soon as join returns, though the kernel may list it a while longer.
std::size_t liveThreadCount();

std::size_t openDescriptorCount();

// CPU time of all the process's threads.
double cpuSeconds();

// CPU time of the calling thread, in milliseconds.
double threadCpuMs();

// Voluntary context switches of all the process's threads.
long wakeUps();

struct IdleCost {
    long wakeUps;
    double cpuMs;
};

// What the process spends while the calling thread sleeps for the given
// time, less that thread's own wake-up at the end.
IdleCost idleCost(std::chrono::milliseconds sleep);

}  // namespace testsupport
