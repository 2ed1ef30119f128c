// The main window's link to the receiver, against the simulated receiver on
// a real pseudo-terminal: what the window shows and what went over the wire.
#include "app/link/ReceiverFrames.h"
#include "app/window/Unit1.h"
#include "base/text/TAppLang.h"
#include "platform/text/Locale.h"
#include "platform/qt/QtGuiQueue.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/QtText.h"
#include "tests/support/ReceiverWindowTest.h"
#include "tests/support/ScopedLocaleEnvironment.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/TickSources.h"
#include "tools/receiver-sim/Identity.h"
#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/WireFrames.h"
#include "tests/support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include <chrono>
#include <optional>
#include <random>

using namespace std::chrono_literals;
using receiver_sim::Fault;
using receiver_sim::Identity;
using receiver_sim::Request;
using TKestrumFuncs::AppLang;
using TKestrumFuncs::TAppLang;

namespace {

// Each bare request is nine bytes: head, a zero length word, one checksum byte and CR LF. The
// explicit length keeps the zero bytes that a C-string constructor would stop at.
const std::string kVcRequest("$$VC\x00\x00\x15\r\n", 9);
const std::string kShRequest("$$SH\x00\x00\x1B\r\n", 9);
const std::string kSiRequest("$$SI\x00\x00\x1A\r\n", 9);
// The current release's opening order is COM1 unlog, output off, instrument query, then product
// query. Tests compare whole received strings with this, so reordering the opening commands breaks
// them.
const std::string kOpenSequence = std::string(ReceiverFrames::kUnlogallCom1OnOpen)
                                  + std::string(ReceiverFrames::kOutputOffFrame) + kVcRequest + kShRequest;
// These are the dialog and status texts the tests expect, compared byte for byte with what the
// scripted dialogs recorded.
const std::string kInstrumentInfoTimeOut = "读取仪器信息超时！\r\n请检查接收机是否连接正确！";
const std::string kProductInfoTimeOut = "读取产品信息超时！\r\n请检查接收机是否连接正确！";
const std::string kBaudRestored = "已恢复仪器内部串口波特率为默认设置！";
const std::string kBaudRestoreTimedOut = "恢复波特率超时，接收机没有应答！";
const std::string kPortClosed = "串口未打开!请先打开串口";
const std::string kDeviceLost = "串口设备已断开，已关闭串口！\r\n请检查接收机连接后重新打开串口！";

// Makes the simulator leave requests unanswered. Set on a head, it applies to that request; set on
// "", to every request, as the silent-receiver test uses it.
const Fault kSilent{.silent = true};

using ReceiverLinkTest = ReceiverWindowTest;

TEST_F(ReceiverLinkTest, OpeningSendsTheOpenSequenceAndShowsAnEightCharacterReceiver)
{
    sim.setIdentity({.machineNumber = "ABCD5678", .hostFirmware = 13, .moduleFirmware = 21, .hardware = 10,
                     .boardType = 7, .moduleType = 3, .suffixFlag = 1, .extraSuffix = true});
    TForm1 form(Release::current());
    open(form);

    // receivedAtLeast waits until that many bytes have arrived and returns them; an extra or
    // reordered byte fails the equality.
    EXPECT_EQ(receivedAtLeast(kOpenSequence.size()), kOpenSequence);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(form.Button1->text(), u("关闭串口"));
    // The port list is disabled while a port is open and enabled again on close.
    EXPECT_FALSE(form.ComboBox1->isEnabled());
    // The status names the port without the first three characters of its name.
    EXPECT_EQ(form.Label1->text(), u("已打开串口" + comName.substr(3)));
    EXPECT_EQ(form.Label19->text(), u("机号:ABCD5678"));
    EXPECT_EQ(form.Label21->text(), u("机号:ABCD5678")) << "kept after the product information";
    // Host firmware 13 is shown as 1.3, followed by the suffix chosen by the suffix flag and the
    // extra-suffix setting.
    EXPECT_EQ(form.Label22->text(), u("主机固件版本:1.3      CS"));
    EXPECT_EQ(form.Label29->text(), u("模块固件版本:2.1"));
    EXPECT_EQ(form.Label30->text(), u("硬件版本:1.0"));
    EXPECT_EQ(form.Label35->text(), u("GPRS模块:UC864"));
    // Module type 3 yields four band items, and none is selected (-1) because no band has been
    // read.
    EXPECT_EQ(form.ComboBox5->count(), 4);
    EXPECT_EQ(form.ComboBox5->itemText(3), u("GMS 850MH  + PCS 1900MHz"));
    EXPECT_EQ(form.ComboBox5->currentIndex(), -1);
    EXPECT_EQ(form.MachineNumber, "ABCD5678");
    EXPECT_EQ(form.MachineNumberLength, 8);
    EXPECT_EQ(form.HostFirmwareVersion, 13);
    EXPECT_EQ(form.BoardType, 7);
    EXPECT_EQ(form.ModuleType, 3);
}

TEST_F(ReceiverLinkTest, ASevenCharacterReceiverShowsTheProductInformationsOwnNumberAndVersion)
{
    // An instrument data length of 38 is too short to carry the module and hardware versions.
    const Identity identity{.machineNumber = "7654321", .hostFirmware = 10, .moduleType = 6, .suffixFlag = 0,
                            .instrumentDataLength = 38};
    sim.setIdentity(identity);
    Identity product = identity;
    product.machineNumber = "1112223";
    // The product reply uses a different machine number, so each label shows which reply filled
    // it.
    sim.setHandler("$$SH", [product](const Request&) { return receiver_sim::productInfoReply(product); });
    TForm1 form(Release::current());
    open(form);

    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(form.Label19->text(), u("机号:7654321"));
    EXPECT_EQ(form.Label21->text(), u("机号:1112223"));
    EXPECT_EQ(form.Label22->text(), u("主机固件版本:      E")) << "10 is no version in the product information";
    EXPECT_EQ(form.Label29->text(), u("模块固件版本:")) << "a length of 38 carries no module versions";
    EXPECT_EQ(form.Label30->text(), u("硬件版本:"));
    EXPECT_EQ(form.Label35->text(), u("GPRS模块:SL6087"));
    // Module type 6 yields eight band items, with the 850 MHz single-band mode selected.
    EXPECT_EQ(form.ComboBox5->count(), 8);
    EXPECT_EQ(form.ComboBox5->currentText(), u("mono-band mode 850 MHz"));
    EXPECT_EQ(form.MachineNumber, "7654321");
    EXPECT_EQ(form.MachineNumberLength, 7);
    EXPECT_EQ(form.HostFirmwareVersion, 10);
}

TEST_F(ReceiverLinkTest, WithoutProductInformationTheInstrumentTextsStayAndTheTimeOutIsShown)
{
    sim.setIdentity({.machineNumber = "7654321", .hostFirmware = 10, .suffixFlag = 2});
    sim.setFault("$$SH", kSilent);
    TForm1 form(Release::current());
    open(form);

    // Only the product timeout is shown; the answered instrument query raises nothing.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kProductInfoTimeOut});
    EXPECT_EQ(form.Label21->text(), u("机号:7654321"));
    EXPECT_EQ(form.Label22->text(), u("主机固件版本:1.0")) << "no suffix for flag 2";
    EXPECT_EQ(form.Label35->text(), u("GPRS模块:"));
    EXPECT_EQ(form.HostFirmwareVersion, 13);
}

TEST_F(ReceiverLinkTest, ASilentReceiverLeavesThePortOpenAndReportsTheProductInformationTimeOut)
{
    // The empty head applies the silence to every request, including the instrument query.
    sim.setFault("", kSilent);
    TForm1 form(Release::current());
    open(form);

    EXPECT_EQ(receivedAtLeast(kOpenSequence.size()), kOpenSequence) << "product information is asked for anyway";
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kProductInfoTimeOut});
    EXPECT_EQ(form.Button1->text(), u("关闭串口"));
    EXPECT_EQ(form.Label21->text(), u("机号:"));
    // With no reply taken, the machine number length is 7 and packaging is back on for later
    // replies.
    EXPECT_EQ(form.MachineNumberLength, 7);
    EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
}

TEST_F(ReceiverLinkTest, RepliesBehindGarbageSplitOrDelayedAreStillRead)
{
    // These faults cover a reply behind a partial head, a reply split after three bytes with a 300
    // ms gap, and a reply held back 1.5 s. No timeout dialog may appear for any of them.
    const Fault faults[] = {
        {.leadingGarbage = "$$$SH**"},
        {.splitAt = 3, .splitPause = 300ms},
        {.delay = 1500ms},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.leadingGarbage + "/" + std::to_string(fault.splitAt));
        sim.setFault("", fault);
        TForm1 form(Release::current());
        open(form);
        EXPECT_TRUE(dialogs.texts().empty());
        EXPECT_EQ(form.Label21->text(), u("机号:1234567"));
        EXPECT_EQ(form.Label35->text(), u("GPRS模块:UC864"));
    }
}

TEST_F(ReceiverLinkTest, AnInstrumentReplyWithAWrongChecksumIsNotTaken)
{
    sim.setFault("$$VC", {.wrongChecksum = true});
    TForm1 form(Release::current());
    open(form);

    // The instrument label keeps its unfilled caption, whose colon differs from the filled one,
    // because the bad-checksum reply is dropped.
    EXPECT_EQ(form.Label19->text(), u("机号："));
    EXPECT_EQ(form.Label21->text(), u("机号:1234567")) << "from the product information";
    // The board type keeps 51, as it does when no instrument reply is taken.
    EXPECT_EQ(form.BoardType, 51);
}

// The locale a program is started under, and the interface language the
// library derives from it at start-up; both are restored afterwards.
class StartedUnderLocale {
public:
    // The locale environment is set before LangId is derived, so systemDefaultLangId sees the
    // chosen locale.
    explicit StartedUnderLocale(const char* lang) : environment_(lang)
    {
        AppLang.LangId = platform::systemDefaultLangId();
        AppLang.fSetDetectType(0);
    }
    // The library's language setting is restored first; the locale environment is restored after,
    // when environment_ is destroyed.
    ~StartedUnderLocale() { AppLang = saved_; }
    StartedUnderLocale(const StartedUnderLocale&) = delete;
    StartedUnderLocale& operator=(const StartedUnderLocale&) = delete;

private:
    ScopedLocaleEnvironment environment_;
    // This is initialised before the constructor body runs, so it holds the language as it was
    // before the body changed it.
    const TAppLang saved_ = AppLang;
};

TEST_F(ReceiverLinkTest, OpeningAPortThatDoesNotExistShowsTheEnginesMessageInTheInterfaceLanguage)
{
    const struct {
        const char* lang;
        const char* engineText;
    } cases[] = {
        {"zh_CN.UTF-8", "不能打开端口"},
        {"zh_TW.UTF-8", "不能打開埠"},
        {"en_US.UTF-8", "Cannot open COM port"},
    };
    for (const auto& c : cases) {
        const StartedUnderLocale locale(c.lang);
        dialogs.messages.clear();
        TForm1 form(Release::current());
        // COM97 is added by hand because it is not among the listed ports, so opening it fails.
        form.ComboBox1->addItem("COM97");
        form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("COM97"));
        form.Button1Click();

        // The window wraps the engine's own failure text, which follows the interface language, in
        // a fixed message.
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{std::string("打开串口时发生错误: ") + c.engineText
                                                            + "\r\n可能该串口不存在或正在使用中!"})
            << c.lang;
        EXPECT_EQ(form.Button1->text(), u("打开串口"));
        EXPECT_TRUE(form.ComboBox1->isEnabled());
        EXPECT_FALSE(form.ZelCommDevice1->fGetActive());
    }
}

TEST_F(ReceiverLinkTest, APortNameWithoutANumberIsAConversionErrorBeforeThePortIsTouched)
{
    TForm1 form(Release::current());
    form.ComboBox1->addItem("COMx");
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("COMx"));
    // The number is converted from the port name before any open is tried, so the failure is an
    // exception and the port stays closed.
    EXPECT_THROW(form.Button1Click(), Exception);
    EXPECT_EQ(form.Button1->text(), u("打开串口"));
    EXPECT_FALSE(form.ZelCommDevice1->fGetActive());
}

TEST_F(ReceiverLinkTest, ClosingRestoresTheCaptionsAndKeepsTheIdentification)
{
    TForm1 form(Release::current());
    open(form);
    form.Button1Click();

    EXPECT_FALSE(form.ZelCommDevice1->fGetActive());
    EXPECT_EQ(form.Button1->text(), u("打开串口"));
    EXPECT_EQ(form.Label1->text(), u("已关闭串口!"));
    EXPECT_TRUE(form.ComboBox1->isEnabled());
    // Closing keeps the identification texts from the open.
    EXPECT_EQ(form.Label21->text(), u("机号:1234567"));
}

// The fixture's receiver stands on another port; the one unplugged here is
// plugged in again on its own port afterwards.
TEST_F(ReceiverLinkTest, AnUnpluggedReceiverClosesThePortWithOneMessageAndSendsNothingOfItsToTheNextDevice)
{
    // A second simulator is published in the same port folder under its own name, apart from the
    // fixture's receiver.
    auto unplugged = std::make_unique<receiver_sim::ReceiverSimulator>();
    const std::string unpluggedName = unplugged->publish(comDir.path());
    unplugged->start();
    TForm1 form(Release::current());
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(u(unpluggedName)));
    form.Button1Click();
    // Asserting the identification ensures the open has completed before the unplug.
    ASSERT_EQ(form.Label21->text(), u("机号:1234567"));

    unplugged.reset();  // the other end hangs up
    // More than a chunk of the engine's, queued for the lost receiver before
    // the window hears of the loss.
    const std::string meantForTheLostReceiver(1000, 'L');
    // The bytes are queued after the other end has hung up, so they must not reach whichever
    // device the window opens next.
    form.ZelCommDevice1->Write(meantForTheLostReceiver.data(), 1000);
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Button1->text() == u("打开串口"); }));
    runEventLoopUntil([] { return false; }, 300ms);  // every other notification of the loss

    // Several notifications of the loss arrive, but exactly one message is shown.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kDeviceLost});
    EXPECT_EQ(form.Label1->text(), u("已关闭串口!"));
    EXPECT_TRUE(form.ComboBox1->isEnabled());
    EXPECT_FALSE(form.ZelCommDevice1->fGetActive());

    // The fixture's port is opened again; its received bytes must start with the open sequence
    // alone.
    open(form);
    EXPECT_EQ(receivedAtLeast(kOpenSequence.size()), kOpenSequence) << "nothing meant for the lost receiver";
    EXPECT_EQ(form.Label1->text(), u("已打开串口" + comName.substr(3)));
    form.Button1Click();

    // The replugged receiver has a different number, so its label proves that the new device was
    // read.
    receiver_sim::ReceiverSimulator replugged({.machineNumber = "ABCD5678"});
    // Publishing again reuses the unplugged port's name.
    ASSERT_EQ(replugged.publish(comDir.path()), unpluggedName);
    replugged.start();
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText(u(unpluggedName)));
    form.Button1Click();
    EXPECT_EQ(form.Button1->text(), u("关闭串口"));
    EXPECT_EQ(form.Label21->text(), u("机号:ABCD5678"));
    // Replugging raises no further dialog, so the one loss message is still the only one.
    EXPECT_EQ(dialogs.texts().size(), 1u);
}

// Only the receiver's answer tells that its port is back at the default rate.
TEST_F(ReceiverLinkTest, RestoringTheBaudSendsTheBareCommandAndTellsAnUnansweredOneInBothReleases)
{
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        TForm1 form(*release);
        open(form);
        for (bool answered : {true, false}) {
            SCOPED_TRACE(release->version + (answered ? " answered" : " unanswered"));
            sim.clearReceived();
            dialogs.messages.clear();
            // The optional holds the fast tick source only for the unanswered pass, so that the
            // 15,000-tick deadline passes quickly.
            std::optional<testsupport::TickSourceInstalled> fastDeadline;
            if (!answered) {
                sim.setFault("$$SRST", kSilent);
                fastDeadline.emplace(testsupport::fastTickSource);
            }
            form.Button2Click();
            // The tick source is removed before the checks, so the waits that follow run on normal
            // ticks.
            fastDeadline.reset();

            const std::string outcome = answered ? kBaudRestored : kBaudRestoreTimedOut;
            // The command goes out as its six head characters alone, with no length, checksum or
            // line end.
            EXPECT_EQ(receivedAtLeast(6), "$$SRST");
            EXPECT_EQ(dialogs.texts(), std::vector<std::string>{outcome});
            EXPECT_EQ(form.Label1->text(), u(outcome)) << "no longer says it is restoring";
            EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
            if (answered) {
                // PollNowTick - PollStartTick is the wait; an answer ends it within the
                // 15,000-tick deadline, and silence runs it past.
                EXPECT_LE(form.PollNowTick - form.PollStartTick, 15000u);
            } else {
                EXPECT_GT(form.PollNowTick - form.PollStartTick, 15000u) << "waited for the whole deadline";
            }
        }
        // Faults are cleared so the next release opens against an answering receiver.
        sim.clearFaults();
    }
}

TEST_F(ReceiverLinkTest, CommandsOnAClosedPortSayItIsClosedAndSendNothing)
{
    TForm1 form(Release::current());
    // These values are planted so the test can show that refresh resets them.
    form.Label35->setText("GPRS");
    form.ModuleType = 4;
    form.Button17Click();
    form.Button2Click();

    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{kPortClosed, kPortClosed}));
    EXPECT_EQ(form.Label35->text(), u("GPRS模块:")) << "refresh clears the module before it checks the port";
    // Refresh sets the module type to 0xFF before the closed-port check stops it.
    EXPECT_EQ(form.ModuleType, 0xFF);
    EXPECT_EQ(sim.received(), "");
}

TEST_F(ReceiverLinkTest, RefreshAsksForProductInformationOnlyAfterAnAnsweredInstrumentQuery)
{
    TForm1 form(Release::current());
    open(form);
    form.Label21->setText("stale");

    sim.clearReceived();
    form.Button17Click();
    // 18 bytes are the two nine-byte requests, instrument query then product query.
    EXPECT_EQ(receivedAtLeast(18), kVcRequest + kShRequest);
    EXPECT_EQ(form.Label21->text(), u("机号:1234567"));
    EXPECT_EQ(form.Label35->text(), u("GPRS模块:UC864"));

    sim.setFault("$$VC", kSilent);
    sim.clearReceived();
    form.Button17Click();
    // The bytes are read directly without waiting for more: after an unanswered instrument query,
    // no product query follows.
    EXPECT_EQ(sim.received(), kVcRequest);
    EXPECT_TRUE(dialogs.texts().empty()) << "no message when the instrument query is unanswered";
    EXPECT_EQ(form.Label21->text(), u("机号:"));
    // In the current release, an unanswered refresh query leaves the machine number length at 0.
    EXPECT_EQ(form.MachineNumberLength, 0);
}

TEST_F(ReceiverLinkTest, TheEarlierReleaseEndsIdentificationWhenTheInstrumentQueryIsAnswered)
{
    const std::string openPrefix = std::string(ReceiverFrames::kUnlogallCom1OnOpen)
                                   + std::string(ReceiverFrames::kOutputOffFrame);
    // When the instrument query goes unanswered, the earlier release asks its own instrument query
    // (SI) before the product query.
    const std::string unansweredOrder = kVcRequest + kSiRequest + kShRequest;
    sim.setIdentity({.moduleType = 6});
    {
        TForm1 form(Release::earlier());
        open(form);
        EXPECT_EQ(receivedAtLeast(openPrefix.size() + kVcRequest.size()), openPrefix + kVcRequest);
        EXPECT_EQ(form.Label21->text(), u("机号:1234567"));
        // An answered instrument query ends identification, so no product query fills the module
        // label.
        EXPECT_EQ(form.Label35->text(), u("GPRS模块:"));

        sim.clearReceived();
        form.Button17Click();
        EXPECT_EQ(receivedAtLeast(kVcRequest.size()), kVcRequest) << "refresh ends there too";
    }
    sim.clearReceived();
    sim.setFault("$$VC", kSilent);
    TForm1 form(Release::earlier());
    const int bandsBefore = form.ComboBox5->count();
    open(form);
    EXPECT_EQ(receivedAtLeast(openPrefix.size() + unansweredOrder.size()), openPrefix + unansweredOrder);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(form.Label35->text(), u("GPRS模块:?")) << "the earlier release knows types 1 to 5";
    EXPECT_EQ(form.ComboBox5->count(), bandsBefore);
    // The earlier release keeps the length at 7 whether or not the queries are answered.
    EXPECT_EQ(form.MachineNumberLength, 7);

    sim.clearReceived();
    form.Button17Click();
    EXPECT_EQ(receivedAtLeast(unansweredOrder.size()), unansweredOrder);
    EXPECT_EQ(form.MachineNumberLength, 7);
}

TEST_F(ReceiverLinkTest, AnInstrumentReplyTooShortToNameTheBuildOrBoardShowsNeither)
{
    // Twelve data bytes hold the machine number but not the build or board fields.
    sim.setIdentity({.instrumentDataLength = 12});
    TForm1 form(Release::earlier());
    open(form);

    EXPECT_EQ(form.Label21->text(), u("机号:1234567"));
    EXPECT_EQ(form.Label22->text(), u("主机固件版本:")) << "no version and no \"E\" suffix";
    EXPECT_EQ(form.BoardType, 51) << "the board type stays unread";
}

// The earlier instrument query asked on its own, on a port the earlier
// release has opened and identified.
class EarlierInstrumentQueryTest : public ReceiverLinkTest {
protected:
    void SetUp() override
    {
        // The form member is built before SetUp runs, with the earlier release.
        open(form);
        // Waits for the open prefix and the instrument query: kOpenSequence without its product
        // query, which the earlier release does not send when answered.
        receivedAtLeast(kOpenSequence.size() - kShRequest.size());
        sim.clearReceived();
        // Stale texts show which labels the query rewrites and which it leaves alone.
        for (QLabel* label : {form.Label21, form.Label22, form.Label29, form.Label30})
            label->setText("stale");
    }

    // Asks the query and returns how long it took.
    std::chrono::steady_clock::duration ask()
    {
        // Wall time is measured, so the tests can check how long the query waits.
        const auto begun = std::chrono::steady_clock::now();
        form.ReadEarlierInstrumentInfo();
        return std::chrono::steady_clock::now() - begun;
    }

    TForm1 form{Release::earlier()};
};

TEST_F(EarlierInstrumentQueryTest, ShowsTheReceiverAndTheModuleVersionsByBoardType)
{
    // Board 60 shows every version, but host firmware 9 clears all three. Board 59 shows the host
    // version and "?" for the others. Board 61 leaves the module and hardware labels untouched.
    const struct {
        Identity identity;
        const char* hostFirmware;
        const char* moduleFirmware;
        const char* hardware;
    } cases[] = {
        {{.hostFirmware = 13, .moduleFirmware = 21, .hardware = 10, .boardType = 60},
         "主机固件版本:1.3", "模块固件版本:2.1", "硬件版本:1.0"},
        {{.hostFirmware = 9, .moduleFirmware = 0, .hardware = 10, .boardType = 60},
         "主机固件版本:", "模块固件版本:", "硬件版本:"},
        {{.hostFirmware = 11, .boardType = 59}, "主机固件版本:1.1", "模块固件版本:?", "硬件版本:?"},
        {{.machineNumber = "ABCD5678", .hostFirmware = 10, .boardType = 61}, "主机固件版本:", "stale", "stale"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.identity.boardType);
        sim.setIdentity(c.identity);
        // These labels are reset for each case because an earlier case may have rewritten them.
        form.Label29->setText("stale");
        form.Label30->setText("stale");
        sim.clearReceived();
        ask();

        EXPECT_EQ(receivedAtLeast(kSiRequest.size()), kSiRequest);
        EXPECT_TRUE(dialogs.texts().empty());
        const std::string& number = c.identity.machineNumber;
        // Only the last seven characters are shown, so "ABCD5678" appears as "BCD5678" and a
        // seven-character number appears whole.
        EXPECT_EQ(form.Label21->text(), u("机号:" + number.substr(number.size() - 7)));
        EXPECT_EQ(form.Label22->text(), u(c.hostFirmware));
        EXPECT_EQ(form.Label29->text(), u(c.moduleFirmware));
        EXPECT_EQ(form.Label30->text(), u(c.hardware));
        EXPECT_EQ(form.HostFirmwareVersion, c.identity.hostFirmware);
        EXPECT_EQ(form.BoardType, c.identity.boardType);
        EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
    }
}

TEST_F(EarlierInstrumentQueryTest, AShortReplyIsTakenAfterASecondAndOneTooShortTimesOut)
{
    Identity identity{.machineNumber = "7654321", .hostFirmware = 14, .moduleFirmware = 21, .hardware = 10,
                      .boardType = 60, .earlierInstrumentDataLength = 17};  // 22 bytes behind the head
    sim.setIdentity(identity);
    // The short reply is taken only after at least a second of waiting.
    EXPECT_GE(ask(), 1000ms);
    EXPECT_TRUE(dialogs.texts().empty());
    EXPECT_EQ(form.Label21->text(), u("机号:7654321"));
    EXPECT_EQ(form.Label22->text(), u("主机固件版本:1.4"));
    EXPECT_EQ(form.Label29->text(), u("模块固件版本:")) << "the short reply carries no module versions";
    EXPECT_EQ(form.Label30->text(), u("硬件版本:"));

    // One byte shorter than the last reply, 16, is too short to be taken.
    identity.earlierInstrumentDataLength = 16;
    identity.hostFirmware = 15;
    sim.setIdentity(identity);
    form.Label22->setText("stale");
    // The query waits at least three seconds before giving up with the timeout.
    EXPECT_GE(ask(), 3000ms);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kInstrumentInfoTimeOut});
    EXPECT_EQ(form.Label22->text(), "stale");
    // The version stays 14 from the previous ask; the refused reply changes nothing.
    EXPECT_EQ(form.HostFirmwareVersion, 14);
}

TEST_F(EarlierInstrumentQueryTest, WithoutAReplyTheTimeOutIsShownAndNothingChanges)
{
    sim.setFault("$$SI", kSilent);
    // These sentinel values must survive the unanswered query unchanged.
    form.BoardType = 99;
    form.HostFirmwareVersion = 77;
    ask();

    EXPECT_EQ(receivedAtLeast(kSiRequest.size()), kSiRequest);
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{kInstrumentInfoTimeOut});
    for (QLabel* label : {form.Label21, form.Label22, form.Label29, form.Label30})
        EXPECT_EQ(label->text(), "stale") << label->objectName().toStdString();
    EXPECT_EQ(form.BoardType, 99);
    EXPECT_EQ(form.HostFirmwareVersion, 77);
    EXPECT_TRUE(form.ZelCommDevice1->fGetUsePackage());
}

// --- replies that arrive as packages ---

class ReplyDispatchTest : public ReceiverLinkTest {
protected:
    // The receiver answers the text line "probe" with these bytes.
    void answerProbeWith(std::string bytes)
    {
        // The handler is keyed by the text "probe" and copies the bytes it returns.
        sim.setHandler("probe", [bytes](const Request&) { return bytes; });
    }

    void probe(TForm1& form)
    {
        const std::string line = "probe\r\n";
        // Writes straight through the device, bypassing any page command.
        form.ZelCommDevice1->Write(line.data(), static_cast<long>(line.size()));
    }

    // Probes and lets the reply arrive, end as a package of its own and be
    // handled before anything else is sent, so a busy machine cannot merge
    // it with the next reply.
    void probeAndSettle(TForm1& form)
    {
        // The wait counts from the bytes already received, so it waits for these seven.
        const std::size_t before = sim.received().size();
        probe(form);
        receivedAtLeast(before + 7);
        // 500 ms of idling lets the reply arrive, close its package and be dispatched.
        runEventLoopUntil([] { return false; }, 500ms);
    }

    QStringList memoLines(const TForm1& form) const
    {
        const QString text = form.Memo1->toPlainText();
        // The empty case returns an empty list, because splitting an empty QString yields one
        // element.
        return text.isEmpty() ? QStringList() : text.split('\n');
    }
};

TEST_F(ReplyDispatchTest, AGgaSentenceIsOneNewLineOfTheDisplay)
{
    sim.setNmeaInterval(200ms);
    TForm1 form(Release::current());
    open(form);
    // The COM1 GGA log command is written directly, so only the receiver's sentences reach the
    // display.
    const std::string_view log = ReceiverFrames::kLogGpggaCom1;
    form.ZelCommDevice1->Write(log.data(), static_cast<long>(log.size()));

    ASSERT_TRUE(runEventLoopUntil([&] { return !memoLines(form).isEmpty(); }));
    const QStringList lines = memoLines(form);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines.front().startsWith("$GPGGA,")) << lines.front().toStdString();
    // The sentence becomes exactly one display line, with its CR removed.
    EXPECT_FALSE(lines.front().contains('\r'));
}

TEST_F(ReplyDispatchTest, TextIsEchoedWithoutTheFrameBehindItAndTheFrameIsStillRouted)
{
    // An FM frame with a 3-byte payload is what the file-list route must receive.
    const std::string page = receiver_sim::dollarFrame("FM", std::string(3, '\x01'));
    TForm1 form(Release::current());
    std::vector<std::pair<std::string, std::size_t>> fileListFrames;
    // The route is replaced so the test captures the package and offset it is called with.
    form.ReplyRoutes[ReplyRecognition::ReplyKind::FileListFrame] = [&](std::string_view package, std::size_t at) {
        fileListFrames.emplace_back(std::string(package), at);
    };
    open(form);
    answerProbeWith("OK ready\r\n" + page);
    probe(form);

    ASSERT_TRUE(runEventLoopUntil([&] { return !fileListFrames.empty(); }));
    EXPECT_EQ(memoLines(form), QStringList{"OK ready"});
    // The route gets the whole package with the offset 10, the length of "OK ready\r\n", where the
    // frame starts.
    EXPECT_EQ(fileListFrames.front(), std::make_pair("OK ready\r\n" + page, std::size_t{10}));
}

TEST_F(ReplyDispatchTest, FramesAreNotEchoedNorIsAnythingDuringAnUpgradeOrWhilePaused)
{
    TForm1 form(Release::current());
    std::vector<std::string> parameterReplies;
    form.ReplyRoutes[ReplyRecognition::ReplyKind::StaticParameters] = [&](std::string_view package, std::size_t) {
        parameterReplies.emplace_back(package);
    };
    open(form);

    answerProbeWith(receiver_sim::dollarFrame("FJ", "\x01\x0C"));
    probe(form);
    ASSERT_TRUE(runEventLoopUntil([&] { return !parameterReplies.empty(); }));

    answerProbeWith("plain text\r\n");
    // The first pass starts an upgrade with the display on; the second ends it with the display
    // off. Neither may echo text.
    for (bool upgrading : {true, false}) {
        if (upgrading)
            form.Upgrade.Start(3, 0);
        else
            form.Upgrade.End();
        form.DisplayOn = upgrading;
        probeAndSettle(form);
    }
    EXPECT_TRUE(form.Memo1->toPlainText().isEmpty());

    // The replies above did arrive: the next one, echoed, comes after them.
    form.DisplayOn = true;
    answerProbeWith("echoed\r\n");
    probe(form);
    ASSERT_TRUE(runEventLoopUntil([&] { return !memoLines(form).isEmpty(); }));
    // Only the new line shows, so nothing from the two silenced replies was held back.
    EXPECT_EQ(memoLines(form), QStringList{"echoed"});
}

// A transfer block goes to the download whole, whichever replies share its
// package; they are handled as at any other time.
TEST_F(ReplyDispatchTest, WhileAFileDownloadsTransferBlocksGoToItAndOtherRepliesAreHandledAsEver)
{
    TForm1 form(Release::current());
    std::vector<std::string> blocks;
    std::vector<std::string> parameterReplies;
    form.ReplyRoutes[ReplyRecognition::ReplyKind::DownloadBlock] = [&](std::string_view package, std::size_t) {
        blocks.emplace_back(package);
    };
    form.ReplyRoutes[ReplyRecognition::ReplyKind::StaticParameters] = [&](std::string_view package, std::size_t) {
        parameterReplies.emplace_back(package);
    };
    open(form);
    // Starts a 4096-byte download into the working folder, so transfer blocks are routed to it.
    form.Download.Start((folder.path() / "FILE.DAT").string(), 4096);
    const std::string accepted = receiver_sim::dollarFrame("Ft", std::string(1, '\0'));
    const std::string parameters = receiver_sim::dollarFrame("FJ", "\x01\x0C");
    const std::string block = receiver_sim::dollarFrame("Ft", std::string(600, 'd'));

    // One package holds GGA text, a parameter frame and the accepted block. Each part goes to its
    // own place.
    answerProbeWith("$GPGGA,1*00\r\n" + parameters + accepted);
    probe(form);
    ASSERT_TRUE(runEventLoopUntil([&] { return blocks.size() == 1; }));
    EXPECT_EQ(blocks.back(), accepted);
    EXPECT_EQ(parameterReplies, std::vector<std::string>{parameters});
    EXPECT_EQ(memoLines(form), QStringList{"$GPGGA,1*00"});

    // Drives the session as the window would after a reply, so that it asks for the next block.
    form.Download.TakeReply(accepted);
    ASSERT_EQ(form.Download.CountTick(), StaticDownloadSession::Tick::ReplyArrived);
    ASSERT_EQ(form.Download.ProcessReply(), StaticDownloadSession::Step::NextBlock);
    answerProbeWith(block);
    probe(form);
    ASSERT_TRUE(runEventLoopUntil([&] { return blocks.size() == 2; }));
    // The 600-byte block reaches the route whole, as one package.
    EXPECT_EQ(blocks.back(), block);
}

// Random bytes, frames cut short and absurd length words, of every length up
// to past the read size, through the device and straight into the
// dispatcher: every route sees its reply inside the package.
TEST_F(ReplyDispatchTest, BadPackagesAreHandledWithinTheirBytes)
{
    TForm1 form(Release::current());
    std::size_t routed = 0;
    for (auto kind : {ReplyRecognition::ReplyKind::FileListFrame, ReplyRecognition::ReplyKind::StaticParameters,
                      ReplyRecognition::ReplyKind::ModemBlock, ReplyRecognition::ReplyKind::RadioFrame}) {
        // Each route checks that at least four bytes of the package lie from its offset on, so no
        // route reads past the package.
        form.ReplyRoutes[kind] = [&](std::string_view package, std::size_t at) {
            EXPECT_LT(at + 3, package.size());
            ++routed;
        };
    }
    // A fixed seed makes the random bytes the same on every run.
    std::mt19937 random(11);
    const std::string heads[] = {"", "$$FM", "$$FJ\xFF\xFF", "$$GC\x00", "\x96\x01\x80s", "$$", "$$F"};
    std::vector<std::string> packages;
    for (std::size_t length = 0; length <= 320; ++length) {
        // Heads are chosen by length modulo 7. When the head is longer than the length, it stays
        // as it is: length 2 gives the six-byte FJ head.
        std::string package = heads[length % std::size(heads)];
        while (package.size() < length)
            package += static_cast<char>(random() & 0xFF);
        packages.push_back(package);
    }
    for (const std::string& package : packages)
        form.DispatchPackage(package);
    EXPECT_GT(routed, 0u);

    open(form);
    for (std::size_t length : {1u, 299u, 300u, 301u, 1000u}) {
        // packages holds 321 entries. For 1000, entry 1000 % 321 = 37 is a 37-byte package; 680
        // '$' bytes are added, giving 717 bytes.
        answerProbeWith(packages[length % packages.size()] + std::string(length > 320 ? length - 320 : 0, '$'));
        probeAndSettle(form);
    }
    answerProbeWith("last\r\n");
    probe(form);
    // A plain reply still echoed after the bad packages shows that the device and the dispatcher
    // still work.
    ASSERT_TRUE(runEventLoopUntil([&] { return form.Memo1->toPlainText().endsWith("last"); }));
}

}  // namespace
