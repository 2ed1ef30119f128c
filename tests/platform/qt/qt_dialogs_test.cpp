#include "platform/qt/Application.h"
#include "platform/qt/QtDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace {

using platform::MessageButtons;
using platform::MessageIcon;

// Presses a button of the message box once it is up, noting what it shows.
struct BoxUser {
    QMessageBox::StandardButton press;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            box->button(press)->click();
        });
    }
};

TEST(QtDialogsTest, MessageBoxesAnswerWithTheModalResultOfTheButtonPressed)
{
    platform::QtDialogs dialogs;
    const struct {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        int result;
    } cases[] = {
        {MessageButtons::Ok, QMessageBox::Ok, platform::mrOk},
        {MessageButtons::OkCancel, QMessageBox::Ok, platform::mrOk},
        {MessageButtons::OkCancel, QMessageBox::Cancel, platform::mrCancel},
        {MessageButtons::YesNo, QMessageBox::Yes, platform::mrYes},
        {MessageButtons::YesNo, QMessageBox::No, platform::mrNo},
    };
    for (const auto& c : cases) {
        BoxUser user{c.press, {}, {}};
        user.arm();
        EXPECT_EQ(dialogs.MessageBox({"问题", "提示信息", MessageIcon::Question, c.buttons}), c.result);
        EXPECT_EQ(user.title, QString::fromUtf8("提示信息"));
        EXPECT_EQ(user.text, QString::fromUtf8("问题"));
        EXPECT_EQ(user.icon, QMessageBox::Question);
    }
}

TEST(QtDialogsTest, MessageWithoutTitleShowsTheApplicationTitle)
{
    platform::QtDialogs dialogs;
    platform::Application::SetTitle("OrvaneGNSS接收机管理软件");
    BoxUser user{QMessageBox::Ok, {}, {}};
    user.arm();
    dialogs.MessageBox({"写入配置文件失败!", {}, MessageIcon::Error, MessageButtons::Ok});
    EXPECT_EQ(user.title, QString::fromUtf8("OrvaneGNSS接收机管理软件"));
    EXPECT_EQ(user.icon, QMessageBox::Critical);
    platform::Application::SetTitle({});
}

TEST(QtDialogsTest, ClassLibraryFiltersBecomeToolkitFilters)
{
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"所有文件(*.*)|*.*", "所有文件(*.*)"},
        {"固件文件(*.098.rfw)|*.098.rfw|所有文件(*.*)|*.*", "固件文件(*.098.rfw);;所有文件(*.*)"},
        {"Text|*.txt;*.log", "Text (*.txt *.log)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::qtFileFilter(c.filter), c.expected) << c.filter;
}

}  // namespace
