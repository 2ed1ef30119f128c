#pragma once
// Window tests of a page of the main window against the simulated receiver
// on a real pseudo-terminal: a window of either release, opened on the
// simulator's port, with the identification bytes already taken off what
// the receiver got.
#include "tests/support/EventLoopWait.h"
#include "tests/support/QtText.h"
#include "tests/support/ReceiverWindowTest.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <chrono>
#include <memory>
#include <string>

namespace pagetest {

using namespace std::chrono_literals;

// Types text into a box as the user would, key by key.
inline void typeInto(QLineEdit* edit, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(edit, &press);
    }
}

class PageWindowTest : public ReceiverWindowTest {
protected:
    // A window of the release opened on the simulator's port; what the
    // identification sent and showed is cleared.
    std::unique_ptr<TForm1> openedWindow(const Release& release)
    {
        auto form = std::make_unique<TForm1>(release);
        open(*form);
        EXPECT_TRUE(form->ZelCommDevice1->fGetActive());
        // Replies that come after the identification are handled first.
        runEventLoopUntil([] { return false; }, std::chrono::milliseconds(200));
        sim.clearReceived();
        dialogs.messages.clear();
        return form;
    }
};

}  // namespace pagetest
