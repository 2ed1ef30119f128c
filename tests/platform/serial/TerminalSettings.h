#pragma once
// The line settings a terminal carries, in words a test can compare.
#include "platform/serial/PosixLineSettings.h"

#include <optional>
#include <string>

struct TerminalSettings {
    unsigned baud;
    int byteSize;
    bool parity, oddParity, markOrSpace, twoStopBits, rtsCts, xonOutput, xonInput, raw;
};

TerminalSettings decodeTerminalLine(const platform::TerminalLine& line);

// As a separate opening of the device sees them.
std::optional<TerminalSettings> readTerminalSettings(const std::string& devicePath);
