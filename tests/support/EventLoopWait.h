#pragma once
// Runs the calling thread's Qt event loop until a condition holds; the twin
// of waitUntil (WaitUntil.h) for threads whose events must keep flowing.
#include "tests/support/WaitUntil.h"

#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>

// False when the time ran out first.
inline bool runEventLoopUntil(const std::function<bool()>& condition,
                              std::chrono::milliseconds timeout = testsupport::GenerousWait)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (condition())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    if (!condition())
        loop.exec();
    return condition();
}
