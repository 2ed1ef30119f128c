// Replies that the serial component hands over as one package, on the real
// window against the simulated receiver: each takes effect.
#include "tests/support/EventLoopWait.h"
#include "tests/support/QtText.h"
#include "tests/support/ReceiverWindowTest.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>

namespace {

using ReplyDispatcherWindowTest = ReceiverWindowTest;

// A double-click on a button of the static parameters with the receiver
// answering at once: the first click's last answer and the second click's
// first answer arrive together.
TEST_F(ReplyDispatcherWindowTest, BothAnswersOfADoubleClickTakeEffectInBothReleases)
{
    const struct {
        const Release* release;
        void (TForm1::*click)();
        const char* doneText;
    } cases[] = {
        {&Release::current(), &TForm1::Button5Click, "已读取设置参数！"},
        {&Release::current(), &TForm1::Button6Click, "已设置截止角和采集间隔参数！"},
        {&Release::earlier(), &TForm1::Button5Click, "已读取设置参数！"},
        {&Release::earlier(), &TForm1::Button6Click, "已设置截止角和采集间隔参数！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.release->version) + " " + c.doneText);
        sim.staticStore().setParameters({.interval = 10, .mask = 30, .prefix = "P", .serial = "042"});
        TForm1 form(*c.release);
        openQuietly(form);
        form.Edit2->setText("15");
        form.Edit3->setText("20");
        form.Edit23->setText("Q");
        form.Edit24->setText("007");

        (form.*c.click)();
        // What came in during the first click's waits is handled before the
        // second click, as the event loop does.
        QCoreApplication::processEvents();
        (form.*c.click)();

        EXPECT_TRUE(runEventLoopUntil([&] { return form.Label1->text() == u(c.doneText); }));
        const auto stored = sim.staticStore().parameters();
        EXPECT_EQ(form.Edit2->text(), QString::number(stored.interval));
        EXPECT_EQ(form.Edit3->text(), QString::number(stored.mask));
        EXPECT_EQ(form.Edit23->text(), QString::fromStdString(stored.prefix));
        EXPECT_EQ(form.Edit24->text(), QString::fromStdString(stored.serial));
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

}  // namespace
