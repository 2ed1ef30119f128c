#pragma once
// Runs the calling thread's Qt event loop until a condition holds.
#include <QEventLoop>
#include <QTimer>

#include <functional>

// False when the time ran out first.
inline bool runEventLoopUntil(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (condition())
            loop.quit();
    });
    check.start(1);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    if (!condition())
        loop.exec();
    return condition();
}
