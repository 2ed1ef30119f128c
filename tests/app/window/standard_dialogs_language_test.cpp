// The toolkit's standard dialogs speak the window's Chinese: the buttons of
// the download question and of the delete confirmation, and the firmware
// file chooser, shown by the real dialogs over the real window.
#include "app/window/WinMain.h"
#include "base/text/TAppLang.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/StringGrid.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/GridClicks.h"
#include "tests/support/ReceiverWindowTest.h"
#include "tools/receiver-sim/StaticStore.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

using TKestrumFuncs::AppLang;

// Runs `use` on the next modal dialog once it is up, when it is a Dialog.
template <class Dialog>
void onNextModal(std::function<void(Dialog&)> use)
{
    QTimer::singleShot(0, [use] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget()))
            use(*dialog);
    });
}

// Notes the button texts of the next message box, without their mnemonic
// marks, and closes it with its escape button.
class BoxReader {
public:
    BoxReader()
    {
        onNextModal<QMessageBox>([this](QMessageBox& box) {
            text_ = box.text();
            for (QAbstractButton* button : box.buttons())
                texts_.push_back(button->text().remove('&'));
            box.escapeButton()->click();
        });
    }

    const QString& text() const { return text_; }

    QStringList sorted() const
    {
        QStringList texts(texts_.begin(), texts_.end());
        texts.sort();
        return texts;
    }

private:
    QString text_;
    std::vector<QString> texts_;
};

// Notes the caption of the next file chooser's folder list and closes it.
class ChooserReader {
public:
    ChooserReader()
    {
        onNextModal<QFileDialog>([this](QFileDialog& chooser) {
            if (const auto* label = chooser.findChild<QLabel*>("lookInLabel"))
                lookIn_ = label->text();
            chooser.reject();
        });
    }

    const QString& lookIn() const { return lookIn_; }

private:
    QString lookIn_;
};

class StandardDialogsLanguageTest : public ReceiverWindowTest {
protected:
    StandardDialogsLanguageTest() { sim.staticStore().setFiles({{"PX050123", "DAT", std::string(3000, 'x')}}); }

    ~StandardDialogsLanguageTest() override
    {
        platform::installDialogs(&dialogs);
        AppLang.LangType = savedLangType;
        InstallStandardDialogLanguage();
    }

    // Opens the port, lists the file, selects it and chooses a folder.
    void prepare(TForm1& form)
    {
        form.show();
        openQuietly(form);
        form.Button7Click();
        ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == 1; }));
        clickCell(*form.StringGrid1, 1, 1);
        dialogs.fileAnswers = {(folder.path() / "x.dat").string()};
        form.Button_LoadClick();
    }

    TKestrumFuncs::TLangType savedLangType = AppLang.LangType;
    platform::QtDialogs toolkitDialogs;
};

}  // namespace

TEST_F(StandardDialogsLanguageTest, ButtonsAndFileChooserSpeakTheInterfacesChinese)
{
    const struct {
        TKestrumFuncs::TLangType language;
        QStringList yesNo;
        QStringList okCancel;
        const char* lookIn;
    } cases[] = {
        {TKestrumFuncs::langSimplified, {"否(N)", "是(Y)"}, {"取消", "确定"}, "查找范围："},
        {TKestrumFuncs::langOther, {"否(N)", "是(Y)"}, {"取消", "确定"}, "查找范围："},
        {TKestrumFuncs::langTraditional, {"否(N)", "是(Y)"}, {"取消", "確定"}, "尋找於："},
    };
    TForm1 form(Release::current());
    prepare(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        AppLang.LangType = c.language;
        InstallStandardDialogLanguage();
        platform::installDialogs(&toolkitDialogs);

        const BoxReader question;
        form.Button_Startload->click();
        EXPECT_TRUE(question.text().contains(QString::fromUtf8("确定用串口下载"))) << question.text().toStdString();
        EXPECT_EQ(question.sorted(), c.yesNo);
        const BoxReader confirmation;
        form.Button8Click();
        EXPECT_TRUE(confirmation.text().contains(QString::fromUtf8("是否删除以下静态文件"))) << confirmation.text().toStdString();
        EXPECT_EQ(confirmation.sorted(), c.okCancel);

        const ChooserReader chooser;
        form.Button3Click();
        EXPECT_EQ(chooser.lookIn(), QString::fromUtf8(c.lookIn));

        platform::installDialogs(&dialogs);
        EXPECT_EQ(sim.received().find("$$FD"), std::string::npos) << "No and Cancel sent nothing";
    }
}
