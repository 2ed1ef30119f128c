#pragma once
// Window tests against the simulated receiver on a real pseudo-terminal: a
// working folder, scripted dialogs, the simulator published as a COM port.
#include "app/window/Unit1.h"
#include "platform/qt/QtGuiQueue.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/WorkingFolder.h"
#include "tools/receiver-sim/ReceiverSimulator.h"

#include <gtest/gtest.h>

#include <QComboBox>

#include <chrono>
#include <string>

class ReceiverWindowTest : public ::testing::Test {
protected:
    ReceiverWindowTest()
    {
        platform::installQtGuiQueue();
        comName = sim.publish(comDir.path());
        sim.start();
    }

    // Selects the simulator's port and clicks Button1.
    void open(TForm1& form)
    {
        const QString name = QString::fromStdString(comName);
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(name));
        ASSERT_EQ(form.ComboBox1->currentText(), name);
        form.Button1Click();
    }

    // Opens the port and forgets what identification sent and showed.
    void openQuietly(TForm1& form)
    {
        open(form);
        dialogs.messages.clear();
        sim.waitForReceived([](const std::string& bytes) { return bytes.find("$$SH") != std::string::npos; },
                            std::chrono::seconds(10));
        sim.clearReceived();
    }

    // What the receiver got, once it got at least `count` bytes.
    std::string receivedAtLeast(std::size_t count)
    {
        sim.waitForReceived([&](const std::string& bytes) { return bytes.size() >= count; },
                            std::chrono::seconds(10));
        return sim.received();
    }

    WorkingFolder folder;
    ScriptedDialogs dialogs;
    testsupport::TemporaryComDir comDir;
    receiver_sim::ReceiverSimulator sim;
    std::string comName;
};
