// The port settings dialog, opened through SettingsDialog on a device
// component whose ports are real pseudo-terminals.
#include "comm/TZelCommDevice.h"
#include "comm/ui/SettingsDialog.h"
#include "comm/ui/TForm_ZelCommDevice_Settings.h"
#include "platform/serial/ComPorts.h"
#include "tests/comm/ui/InterfaceLanguageScope.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/PtyPair.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TemporaryComDir.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

using Form = TForm_ZelCommDevice_Settings;

namespace {

// These two ports are linked to the pseudo-terminals, so the port list holds exactly COM5 and
// COM6.
constexpr int firstPort = 5;
constexpr int secondPort = 6;

// Everything the dialog edits.
struct DeviceSettings {
    bool active;
    int port;
    TBaudRate baud;
    TParity parity;
    int byteSize;
    TStopBits stopBits;
    TFlowControl flow;
    int autoAnswer;
    long inBufSize;
    long outBufSize;

    // Defaulted equality compares all ten fields in one EXPECT_EQ, so a field changed by mistake
    // fails the check.
    bool operator==(const DeviceSettings&) const = default;
};

// Reads the fields through the base class's getters, in the order DeviceSettings declares them.
DeviceSettings settingsOf(const TZelCustomCommDevice& device)
{
    return {device.fGetActive(),   device.fGetPort(),     device.fGetBaud(),  device.fGetParity(),
            device.fGetByteSize(), device.fGetStopBits(), device.fGetFlCtrl(), device.fGetAutAns(),
            device.fGetInBufSize(), device.fGetOutBufSize()};
}

std::string u8(const QString& text)
{
    return text.toStdString();
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each test starts with COM5 and COM6 linked to the slave sides of the two pairs, and with
        // the device on COM5.
        comDir.link(firstPort, first.slavePath());
        comDir.link(secondPort, second.slavePath());
        // The machine's own ports stay out of the list.
        noDevices = std::filesystem::path(comDir.path()) / "no-devices";
        std::filesystem::create_directory(noDevices);
        // The variable stays set for the whole test and is cleared in TearDown.
        setenv(platform::TtyClassDirVariable, noDevices.c_str(), 1);
        device.fSetPort(firstPort);
    }
    void TearDown() override { unsetenv(platform::TtyClassDirVariable); }

    // Runs the dialog with the user's actions; returns SettingsDialog's answer.
    bool run(const std::function<void(Form&)>& user, bool openAfter = false)
    {
        // Queues the script for the next modal form. The lambda captures user by reference, which
        // holds because SettingsDialog returns before run does.
        dialogs.modalScripts.push_back([&](platform::ModalForm& form) { user(static_cast<Form&>(form)); });
        return SettingsDialog(&device, nullptr, openAfter);
    }

    // Returns an empty string when no message was shown.
    std::string lastMessage() const { return dialogs.messages.empty() ? "" : dialogs.messages.back().text; }

    // Members are destroyed in reverse order, so the device goes first and the language scope
    // restores AppLang last.
    InterfaceLanguageScope english{1};
    testsupport::PtyPair first, second;
    testsupport::TemporaryComDir comDir;
    std::filesystem::path noDevices;
    ScriptedDialogs dialogs;
    TZelCommDevice device;
};

TEST_F(SettingsDialogTest, ShowsEveryFieldOfTheComponentAndWritesEveryOneBackOnOk)
{
    // Every field gets a value other than its default, so each field's display can be told apart
    // from a reset.
    device.fSetPort(secondPort);
    device.fSetBaud(br9600);
    device.fSetParity(ptOddParity);
    device.fSetByteSize(7);
    device.fSetStopBits(sbTwoStopBit);
    device.fSetFlCtrl(fcRtsCts);
    device.fSetAutAns(3);
    device.fSetInBufSize(16384);
    device.fSetOutBufSize(4096);

    const bool ok = run([&](Form& form) {
        EXPECT_EQ(form.CbPort->count(), 2);
        EXPECT_EQ(u8(form.CbPort->currentText()), "COM6");
        EXPECT_EQ(u8(form.CbSelBaud->currentText()), "9600");
        // Parity index 1 is Odd, and flow index 1 is RTS/CTS.
        EXPECT_EQ(form.CbParity->currentIndex(), 1);
        EXPECT_EQ(u8(form.CbByteSize->currentText()), "7");
        EXPECT_EQ(u8(form.CbStopBits->currentText()), "2");
        EXPECT_EQ(form.CbFlow->currentIndex(), 1);
        EXPECT_EQ(u8(form.EditAutoAns->text()), "3");
        EXPECT_EQ(u8(form.EditInBufSize->text()), "16384");
        EXPECT_EQ(u8(form.EditOutBufSize->text()), "4096");

        form.CbPort->setCurrentIndex(0);
        // The baud list's index equals the TBaudRate value, so br57600 used as an index selects
        // 57600.
        form.CbSelBaud->setCurrentIndex(br57600);
        // Parity index 4 is Space, byte-size index 0 is 5 bits, stop-bit index 1 is one and a
        // half, and flow index 3 is RTS/CTS with Xon/Xoff, as want shows.
        form.CbParity->setCurrentIndex(4);
        form.CbByteSize->setCurrentIndex(0);
        form.CbStopBits->setCurrentIndex(1);
        form.CbFlow->setCurrentIndex(3);
        form.EditAutoAns->setText("200");
        form.EditInBufSize->setText("5000");
        form.EditOutBufSize->setText("6000");
        form.BnOK->click();
    });
    EXPECT_TRUE(ok);
    EXPECT_TRUE(dialogs.messages.empty());
    // active is false because the device was closed and run was not asked to open it afterwards.
    const DeviceSettings want{false, firstPort, br57600, ptSpaceParity, 5, sbOne_5_StopBits, fcRtsCtsXonXoff, 200,
                              5000,  6000};
    EXPECT_EQ(settingsOf(device), want);
}

TEST_F(SettingsDialogTest, CancelAppliesNothing)
{
    const DeviceSettings before = settingsOf(device);
    // The edits made before Cancel must not reach the device.
    EXPECT_FALSE(run([](Form& form) {
        form.CbSelBaud->setCurrentIndex(br300);
        form.EditAutoAns->setText("9");
        form.BnCancel->click();
    }));
    EXPECT_EQ(settingsOf(device), before);
}

// refusal is the single message OK must show. When it is null, applied says whether the accepted
// value reached the device.
struct FieldCase {
    const char* what;
    std::function<void(Form&)> edit;
    const char* refusal;  // nullptr: accepted
    std::function<bool(const TZelCustomCommDevice&)> applied;
};

TEST_F(SettingsDialogTest, EachFieldIsCheckedWithItsOwnRefusal)
{
    // text and none build edit actions from pointers to Form members. Index -1 leaves a list with
    // no selection.
    auto text = [](QLineEdit* Form::*field, const char* value) {
        return [=](Form& form) { (form.*field)->setText(QString::fromUtf8(value)); };
    };
    auto none = [](QComboBox* Form::*field) { return [=](Form& form) { (form.*field)->setCurrentIndex(-1); }; };
    auto autoAnswerIs = [](int n) { return [=](const TZelCustomCommDevice& d) { return d.fGetAutAns() == n; }; };
    auto ringsAre = [](long in, long out) {
        return [=](const TZelCustomCommDevice& d) { return d.fGetInBufSize() == in && d.fGetOutBufSize() == out; };
    };
    // Auto answer takes a whole number from 0 to 255, with surrounding spaces allowed. Buffer
    // sizes must be at least 4096 and below 4294967296, and a leading + is accepted.
    const FieldCase cases[] = {
        {"no port", none(&Form::CbPort), "Must select COM Port", {}},
        {"no baud", none(&Form::CbSelBaud), "Must select baud rate", {}},
        {"no byte size", none(&Form::CbByteSize), "Must select byte size", {}},
        {"no parity", none(&Form::CbParity), "Must select parity check", {}},
        {"no stop bits", none(&Form::CbStopBits), "Must select stop bits", {}},
        {"no flow", none(&Form::CbFlow), "Must select flow control", {}},
        {"answer 256", text(&Form::EditAutoAns, "256"), "Auto Answer: 0 - 255", {}},
        {"answer -1", text(&Form::EditAutoAns, "-1"), "Auto Answer: 0 - 255", {}},
        {"answer abc", text(&Form::EditAutoAns, "abc"), "Auto Answer: 0 - 255", {}},
        {"answer empty", text(&Form::EditAutoAns, ""), "Auto Answer: 0 - 255", {}},
        {"answer 1.5", text(&Form::EditAutoAns, "1.5"), "Auto Answer: 0 - 255", {}},
        {"answer 0", text(&Form::EditAutoAns, "0"), nullptr, autoAnswerIs(0)},
        {"answer 255", text(&Form::EditAutoAns, "255"), nullptr, autoAnswerIs(255)},
        {"answer ' 12 '", text(&Form::EditAutoAns, " 12 "), nullptr, autoAnswerIs(12)},
        {"input ring 4095", text(&Form::EditInBufSize, "4095"), "Input Buffer size error", {}},
        {"input ring beyond 32 bits", text(&Form::EditInBufSize, "4294967296"), "Input Buffer size error", {}},
        {"output ring 4095", text(&Form::EditOutBufSize, "4095"), "Output Buffer size error", {}},
        {"output ring blank", text(&Form::EditOutBufSize, "  "), "Output Buffer size error", {}},
        {"rings 4096", [](Form& form) {
             form.EditInBufSize->setText("4096");
             form.EditOutBufSize->setText("+4096");
         }, nullptr, ringsAre(4096, 4096)},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The device is reset in each pass, so before holds the same start and an earlier accepted
        // case does not carry over.
        device.fSetAutAns(7);
        device.fSetInBufSize(8192);
        device.fSetOutBufSize(8192);
        const DeviceSettings before = settingsOf(device);
        // Cleared so the count checks only this pass's message.
        dialogs.messages.clear();
        const bool ok = run([&](Form& form) {
            c.edit(form);
            form.BnOK->click();
        });
        if (c.refusal) {
            EXPECT_FALSE(ok);
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, c.refusal);
            // The title is the dialog's English caption.
            EXPECT_EQ(dialogs.messages[0].title, "COM port Setup");
            EXPECT_EQ(dialogs.messages[0].icon, platform::MessageIcon::Error);
            EXPECT_EQ(settingsOf(device), before);
        } else {
            EXPECT_TRUE(ok);
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_TRUE(c.applied(device));
        }
    }
}

TEST_F(SettingsDialogTest, TransparentXonXoffIsShownAsXonXoffAndWrittenBackAsIt)
{
    device.fSetFlCtrl(fcTranXonXoff);
    EXPECT_TRUE(run([](Form& form) {
        // fcTranXonXoff has no entry of its own. It is shown at index 2, Xon/Xoff, and OK stores
        // fcXonXoff.
        EXPECT_EQ(form.CbFlow->currentIndex(), 2);
        form.BnOK->click();
    }));
    EXPECT_EQ(device.fGetFlCtrl(), fcXonXoff);
}

TEST_F(SettingsDialogTest, AnOpenPortStaysOpenAndAClosedOneOpensOnlyWhenAsked)
{
    const struct {
        bool openBefore, openAfter, openAfterwards;
    } cases[] = {{true, false, true}, {true, true, true}, {false, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "open before " << c.openBefore << ", open-after " << c.openAfter);
        device.fSetActive(c.openBefore);
        EXPECT_TRUE(run([](Form& form) { form.BnOK->click(); }, c.openAfter));
        EXPECT_EQ(device.fGetActive(), c.openAfterwards);
    }
    // The reopened port carries bytes.
    device.fSetActive(false);
    EXPECT_TRUE(run([](Form& form) { form.BnOK->click(); }, true));
    // The device is on COM5, linked to the first pair, so the bytes are read back from that pair.
    ASSERT_EQ(device.Write("ping", 4), 4);
    EXPECT_EQ(first.readExactly(4), "ping");
}

TEST_F(SettingsDialogTest, AComponentThatRefusesAValueGetsEveryValueBack)
{
    for (bool openBefore : {true, false}) {
        SCOPED_TRACE(testing::Message() << "open before " << openBefore);
        // The link to COM6 is restored at the start of each pass, because the script removes it.
        comDir.link(secondPort, second.slavePath());
        device.fSetPort(firstPort);
        device.fSetBaud(br4800);
        device.fSetAutAns(4);
        device.fSetInBufSize(10000);
        device.fSetActive(openBefore);
        const DeviceSettings before = settingsOf(device);
        dialogs.messages.clear();
        int resultInDialog = -1;
        const bool ok = run(
            [&](Form& form) {
                form.CbPort->setCurrentIndex(form.CbPort->findText("COM6"));
                form.CbSelBaud->setCurrentIndex(br38400);
                form.CbParity->setCurrentIndex(2);
                form.EditAutoAns->setText("99");
                form.EditInBufSize->setText("20000");
                comDir.unlink(secondPort);  // the chosen port vanishes before OK
                form.BnOK->click();
                // Read inside the script because OK did not close the dialog.
                resultInDialog = form.ModalResult();
            },
            true);
        EXPECT_FALSE(ok);
        EXPECT_EQ(resultInDialog, platform::mrNone);  // the dialog stayed open
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Cannot open COM port");
        EXPECT_EQ(dialogs.messages[0].title, "COM port Setup");
        EXPECT_EQ(dialogs.messages[0].icon, platform::MessageIcon::Error);
        // Every field, including the edited baud, parity, auto answer, input size and port, and
        // the open state, is as it was before OK.
        EXPECT_EQ(settingsOf(device), before);
    }
}

TEST_F(SettingsDialogTest, TheRunningProgramOffersOnlyOkAndCancelCentred)
{
    // The script clicks nothing, so the dialog ends unconfirmed and returns false.
    EXPECT_FALSE(run([](Form& form) {
        EXPECT_TRUE(form.BnAbout->isHidden());
        EXPECT_TRUE(form.BnDefault->isHidden());
        EXPECT_FALSE(form.BnOK->isHidden());
        EXPECT_FALSE(form.BnCancel->isHidden());
        // The positions and sizes are exact pixels, so a layout change must update these numbers.
        EXPECT_EQ(form.BnOK->x(), 99);
        EXPECT_EQ(form.BnCancel->x(), 219);
        EXPECT_EQ(form.width(), 393);
        EXPECT_EQ(form.height(), 228);
        EXPECT_TRUE(form.BnOK->isDefault());
    }));
}

TEST_F(SettingsDialogTest, DefaultsFillTheFieldsButApplyNothingUntilOk)
{
    device.fSetBaud(br1200);
    device.fSetFlCtrl(fcRtsCts);
    const DeviceSettings before = settingsOf(device);
    EXPECT_FALSE(run([&](Form& form) {
        form.EditAutoAns->setText("77");
        // Called directly because this dialog hides the Default button.
        form.BnDefaultClick();
        EXPECT_EQ(u8(form.CbSelBaud->currentText()), "115200");
        EXPECT_EQ(form.CbParity->currentIndex(), 0);
        EXPECT_EQ(u8(form.CbByteSize->currentText()), "8");
        EXPECT_EQ(u8(form.CbStopBits->currentText()), "1");
        EXPECT_EQ(form.CbFlow->currentIndex(), 0);
        EXPECT_EQ(u8(form.EditAutoAns->text()), "0");
        EXPECT_EQ(u8(form.EditInBufSize->text()), "8192");
        EXPECT_EQ(u8(form.EditOutBufSize->text()), "8192");
        EXPECT_EQ(u8(form.CbPort->currentText()), "COM5");
    }));
    // The dialog ended without OK, so the defaults never reached the device.
    EXPECT_EQ(settingsOf(device), before);
}

TEST_F(SettingsDialogTest, ASavedPortMissingFromTheListMustBeChosen)
{
    // COM9 is not linked, so the list has no matching entry and nothing is selected.
    device.fSetPort(9);
    EXPECT_FALSE(run([](Form& form) {
        EXPECT_EQ(form.CbPort->currentIndex(), -1);
        form.BnOK->click();
    }));
    EXPECT_EQ(lastMessage(), "Must select COM Port");
    // The refusal leaves the saved port unchanged.
    EXPECT_EQ(device.fGetPort(), 9);
}

TEST_F(SettingsDialogTest, EnterInAFieldMovesOnToTheNextOne)
{
    const DeviceSettings before = settingsOf(device);
    dialogs.modalScripts.push_back([&](platform::ModalForm& modal) {
        auto& form = static_cast<Form&>(modal);
        form.show();
        form.activateWindow();
        // QApplication::focusWidget reports focus only in the active window, so the event loop
        // runs until the form is activated.
        ASSERT_TRUE(runEventLoopUntil([&] { return form.isActiveWindow(); }));
        const std::pair<QWidget*, QWidget*> walk[] = {
            {form.CbPort, form.CbSelBaud},         {form.CbFlow, form.EditAutoAns},
            {form.EditAutoAns, form.EditInBufSize}, {form.EditInBufSize, form.EditOutBufSize}};
        // BnOKClick with focus in an earlier field moves focus to the next field and keeps the
        // dialog open. From CbPort focus goes to CbSelBaud, and from CbFlow to EditAutoAns.
        for (auto [from, to] : walk) {
            from->setFocus();
            form.BnOKClick();
            EXPECT_EQ(QApplication::focusWidget(), to);
            EXPECT_EQ(form.ModalResult(), platform::mrNone);
        }
        form.EditOutBufSize->setFocus();
        // From the last field, the same call accepts the dialog.
        form.BnOKClick();
        EXPECT_EQ(form.ModalResult(), platform::mrOk);
    });
    EXPECT_TRUE(SettingsDialog(&device, nullptr, false));
    // Nothing was edited, so accepting writes back the values the device already had.
    EXPECT_EQ(settingsOf(device), before);
}

// Random texts in the fields and random choices in the lists: OK either
// takes every value or refuses and leaves the component as it was.
TEST_F(SettingsDialogTest, RandomInputIsTakenWholeOrRefusedWithoutATrace)
{
    // A fixed seed gives every run the same 400 inputs, so a failing round can be repeated from
    // its number.
    std::mt19937 random(20240516);
    const std::vector<std::string> pieces = {"0", "1", "9", "4096", "255", "-", "+", " ", "x", "测", "\t",
                                             "99999999999", "8192", "", ".", "0x10", "\xe2\x80\x8b"};
    const std::vector<std::string> numbers = {"0", "12", " 255 ", "4096", "8192", "+5000"};
    auto randomText = [&] {
        // Three texts in four come from numbers. The rest join zero to three pieces, and zero
        // pieces gives an empty text.
        if (random() % 4 != 0)
            return numbers[random() % numbers.size()];
        std::string text;
        const int count = int(random() % 4);
        for (int i = 0; i < count; ++i)
            text += pieces[random() % pieces.size()];
        return text;
    };
    int taken = 0, refused = 0;
    for (int round = 0; round < 400; ++round) {
        device.fSetPort(firstPort);
        device.fSetAutAns(1);
        device.fSetInBufSize(8192);
        device.fSetOutBufSize(8192);
        const DeviceSettings before = settingsOf(device);
        dialogs.messages.clear();
        std::string autoAnswer, inSize, outSize;
        const bool ok = run([&](Form& form) {
            for (QComboBox* list : {form.CbPort, form.CbSelBaud, form.CbParity, form.CbByteSize, form.CbStopBits,
                                    form.CbFlow})
                list->setCurrentIndex(random() % 8 == 0 ? -1 : int(random() % unsigned(list->count())));
            autoAnswer = randomText();
            inSize = randomText();
            outSize = randomText();
            form.EditAutoAns->setText(QString::fromUtf8(autoAnswer));
            form.EditInBufSize->setText(QString::fromUtf8(inSize));
            form.EditOutBufSize->setText(QString::fromUtf8(outSize));
            form.BnOK->click();
        });
        SCOPED_TRACE(testing::Message() << "round " << round << ": '" << autoAnswer << "' '" << inSize << "' '"
                                        << outSize << "'");
        (ok ? taken : refused) += 1;
        if (ok) {
            EXPECT_TRUE(dialogs.messages.empty());
            // An accepted round must hold what std::stoi and std::stol read from the same texts.
            // Both skip leading whitespace and accept a + sign.
            EXPECT_EQ(device.fGetAutAns(), std::stoi(autoAnswer));
            EXPECT_EQ(device.fGetInBufSize(), std::stol(inSize));
            EXPECT_EQ(device.fGetOutBufSize(), std::stol(outSize));
        } else {
            EXPECT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(settingsOf(device), before);
        }
    }
    // Both counts above zero show that the inputs reached both outcomes.
    EXPECT_GT(taken, 0);
    EXPECT_GT(refused, 0);
}

}  // namespace
