#pragma once
// Sets ROVANTA_DEBUG, or clears it, while it lives and catches what goes to
// stderr meanwhile.
#include "platform/serial/DebugTrace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

class DebugTraceCapture {
public:
    explicit DebugTraceCapture(bool tracing = true)
    {
        if (tracing)
            ::setenv(platform::DebugVariable, "1", 1);
        else
            ::unsetenv(platform::DebugVariable);
        testing::internal::CaptureStderr();
    }

    ~DebugTraceCapture()
    {
        if (capturing_)
            testing::internal::GetCapturedStderr();
        ::unsetenv(platform::DebugVariable);
    }

    DebugTraceCapture(const DebugTraceCapture&) = delete;
    DebugTraceCapture& operator=(const DebugTraceCapture&) = delete;

    // What was written since the capture began; ends the capture.
    std::string traces()
    {
        capturing_ = false;
        return testing::internal::GetCapturedStderr();
    }

    // A whole trace line as this test program writes it: headed by the name
    // of its file, as the system knows it.
    static std::string line(const std::string& note)
    {
        return std::filesystem::read_symlink("/proc/self/exe").filename().string() + ": " + note + "\n";
    }

private:
    bool capturing_ = true;
};

}  // namespace testsupport
