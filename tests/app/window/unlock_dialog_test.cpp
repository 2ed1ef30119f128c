/*
 * Checks the unlock dialog TForm2 and the instructions window TForm3. The ScriptedDialogs tests
 * push a script into modalScripts that acts on the form inside ShowModal, and assert on the result
 * code and the messages shown. The QtDialogs test runs the toolkit's own modal loop instead,
 * acting through zero-delay timers that fire inside that loop. Each unlock run starts with an
 * empty box.
 */
#include "app/window/Unit2.h"
#include "app/window/Unit3.h"
#include "platform/qt/QtDialogs.h"
#include "tests/support/QtText.h"
#include "tests/support/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// What a caller does: clear the box, then run the dialog.
int unlock(TForm2& form, ScriptedDialogs& dialogs)
{
    form.Edit1->clear();
    // The returned code is the one the dialog ended with: mrOk, mrCancel, or mrNone while it is
    // still refusing.
    return dialogs.ShowModal(form);
}

void type(TForm2& form, const char* text)
{
    // Confirms as a user would: the text goes into the box first, then the OK button is clicked.
    form.Edit1->setText(text);
    form.Button1->click();
}

TEST(UnlockDialogTest, ShowsItsCaptionAndPromptWithTheUnlockText)
{
    const TForm2 form;
    EXPECT_EQ(form.windowTitle(), u("OrvaneNorrow系列GPS接收机管理软件V1.3.0"));
    EXPECT_EQ(form.Label1->text(), u("防止误操作,请输入修改允许密码:\r\n marigold"));
    EXPECT_EQ(form.Edit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(form.Button1->text(), u("确定"));
    EXPECT_EQ(form.Button2->text(), u("取消"));
}

TEST(UnlockDialogTest, RefusesOtherTextsAndAcceptsTheUnlockText)
{
    ScriptedDialogs dialogs;
    TForm2 form;
    QString leftAfterRefusal;
    dialogs.modalScripts.push_back([&](platform::ModalForm&) {
        // The empty text, a trailing space and a capital letter are each refused with mrNone, so
        // only the exact text matches.
        for (const char* wrong : {"", "marigold ", "Marigold"}) {
            type(form, wrong);
            EXPECT_EQ(form.ModalResult(), platform::mrNone) << wrong;
        }
        leftAfterRefusal = form.Edit1->text();
        type(form, "marigold");
    });
    EXPECT_EQ(unlock(form, dialogs), platform::mrOk);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>(3, "密码错误！")));
    // A refusal keeps the typed text in the box: the last wrong text is still there when the right
    // one is typed.
    EXPECT_EQ(leftAfterRefusal, "Marigold");
}

TEST(UnlockDialogTest, CancelAndClosingGiveCancelWithoutMessage)
{
    ScriptedDialogs dialogs;
    TForm2 form;
    dialogs.modalScripts.push_back([&](platform::ModalForm&) { form.Button2->click(); });
    EXPECT_EQ(unlock(form, dialogs), platform::mrCancel);
    dialogs.modalScripts.push_back([&](platform::ModalForm&) { form.Edit1->setText("marigold"); });
    // The right text is typed but never confirmed, so typing alone does not unlock.
    EXPECT_EQ(unlock(form, dialogs), platform::mrCancel);  // left open: closed by the system menu
    EXPECT_TRUE(dialogs.messages.empty());
}

// The toolkit's own modal loop: the dialog ends when the right text is
// confirmed, and closing the window counts as Cancel.
TEST(UnlockDialogTest, RunsModallyOnTheToolkit)
{
    platform::QtDialogs dialogs;
    TForm2 form;
    QTimer::singleShot(0, &form, [&] { type(form, "marigold"); });
    EXPECT_EQ(dialogs.ShowModal(form), platform::mrOk);
    // Accepting hides the dialog as well as ending the loop.
    EXPECT_TRUE(form.isHidden());

    QTimer::singleShot(0, &form, [&] { form.close(); });
    EXPECT_EQ(dialogs.ShowModal(form), platform::mrCancel);
}

TEST(InstructionsWindowTest, HoldsTheReadOnlyInstructionsAndIsNotShown)
{
    const TForm3 form;
    EXPECT_EQ(form.windowTitle(), "Form3");
    EXPECT_EQ(form.Label1->text(), u("接收机管理软件使用说明"));
    EXPECT_TRUE(form.Memo1->isReadOnly());
    // Nineteen blocks means nineteen lines in the memo.
    EXPECT_EQ(form.Memo1->document()->blockCount(), 19);
    const QString text = form.Memo1->toPlainText();
    EXPECT_TRUE(text.startsWith(u("       接收机管理软件使用说明\n\n*")));
    EXPECT_TRUE(text.endsWith(u("** GPRS设置：\n** 增加显示当前仪器内部的GPRS模块类型")));
    EXPECT_FALSE(form.isVisible());
}

}  // namespace
