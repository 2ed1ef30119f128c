#pragma once
// The hourglass cursor over the whole application while a handler blocks
// the GUI thread.
#include <QApplication>

namespace platform {

class HourglassWhileAlive {
public:
    HourglassWhileAlive() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~HourglassWhileAlive() { QApplication::restoreOverrideCursor(); }
    HourglassWhileAlive(const HourglassWhileAlive&) = delete;
    HourglassWhileAlive& operator=(const HourglassWhileAlive&) = delete;
};

}  // namespace platform
