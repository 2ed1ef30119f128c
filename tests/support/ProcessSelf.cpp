#include "tests/support/ProcessSelf.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace testsupport {

namespace {

std::size_t entriesOf(const char* directory)
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory))
        ++n;
    return n;
}

// The kernel marks a thread as exiting (PF_EXITING in the flags of its
// stat) before it wakes the thread's joiner, and only then takes it off
// /proc/self/task.
bool isExiting(const std::filesystem::path& task)
{
    constexpr unsigned long exitingFlag = 0x4;
    std::ifstream stat(task / "stat");
    std::string line;
    if (!std::getline(stat, line))
        return true;  // gone since the folder was read
    // The name before the fields may hold spaces and parentheses; the flags
    // come seventh after its closing one.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string skipped;
    for (int i = 0; i < 6; ++i)
        fields >> skipped;
    unsigned long flags = 0;
    fields >> flags;
    return (flags & exitingFlag) != 0;
}

}  // namespace

std::size_t liveThreadCount()
{
    std::size_t n = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        n += !isExiting(task.path());
    return n;
}

std::size_t openDescriptorCount()
{
    return entriesOf("/proc/self/fd");
}

double cpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double threadCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

long wakeUps()
{
    long total = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::atol(line.c_str() + line.find(':') + 1);
    }
    return total;
}

IdleCost idleCost(std::chrono::milliseconds sleep)
{
    const long wakeUpsBefore = wakeUps();
    const double cpuBefore = cpuSeconds();
    std::this_thread::sleep_for(sleep);
    return {wakeUps() - wakeUpsBefore - 1, (cpuSeconds() - cpuBefore) * 1000};
}

}  // namespace testsupport
