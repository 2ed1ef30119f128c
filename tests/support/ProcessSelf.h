#pragma once
// What this process holds and has cost so far, for tests that check nothing
// is left behind or spinning, and for benchmarks.
#include <cstddef>

namespace testsupport {

std::size_t threadCount();
std::size_t openDescriptorCount();

// CPU time of all the process's threads.
double cpuSeconds();

// Voluntary context switches of all the process's threads.
long wakeUps();

}  // namespace testsupport
