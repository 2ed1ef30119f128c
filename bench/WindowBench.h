#pragma once
// What both window benchmarks stand on: the offscreen Qt application, a
// working folder, scripted dialogs, and the simulated receiver on a
// pseudo-terminal, then a window of the current release with the port to
// the receiver open.
#include "app/window/Unit1.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/WorkingFolder.h"
#include "tools/receiver-sim/ReceiverSimulator.h"

#include <QApplication>

#include <memory>

class WindowBench {
public:
    WindowBench(int& argc, char** argv);
    ~WindowBench();

    // Publishes and starts the simulator (set up before), then opens its
    // port in a new window.
    TForm1& openWindow();

private:
    // Chooses the offscreen platform, unless the caller chose one, before
    // the application exists.
    struct OffscreenByDefault {
        OffscreenByDefault();
    } offscreen_;

public:
    QApplication application;
    WorkingFolder folder;
    ScriptedDialogs dialogs;
    testsupport::TemporaryComDir comDir;
    receiver_sim::ReceiverSimulator sim;

private:
    std::unique_ptr<TForm1> form_;
};
