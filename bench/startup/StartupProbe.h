#pragma once
// Said by a probe program once its window is shown: one line on stdout with
// its resident memory, then the event loop ends.
#include <QCoreApplication>

#include <cstdio>
#include <fstream>
#include <string>

inline long residentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string field;
    while (status >> field)
        if (field == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
    return -1;
}

inline void reportShownAndQuit()
{
    std::printf("shown rss_kb=%ld\n", residentKilobytes());
    std::fflush(stdout);
    QCoreApplication::quit();
}
