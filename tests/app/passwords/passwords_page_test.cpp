// The password pages against the simulated receiver: the frames sent, the
// answers awaited for two seconds with packaging left on, the refusals, in
// both releases.
#include "app/passwords/PasswordRules.h"
#include "tests/app/support/PageWindowTest.h"
#include "tests/support/TickSources.h"
#include "tools/receiver-sim/WireFrames.h"

using namespace pagetest;
using receiver_sim::Fault;
using receiver_sim::PasswordState;

namespace {

// Adds helpers that fill the password fields and press the matching button; the handlers block
// until an answer arrives or their deadline passes.
class PasswordsPageTest : public PageWindowTest {
protected:
    void setRemote(TForm1& form, const std::string& password, const std::string& confirmation)
    {
        form.Edit28->setText(u(password));
        form.Edit29->setText(u(confirmation));
        form.Button34Click();
    }

    void setWifi(TForm1& form, const std::string& password)
    {
        form.Edit26->setText(u(password));
        form.Button37Click();
    }
};

TEST_F(PasswordsPageTest, TheRemotePasswordGoesAsItsDigestAndItsAnswerIsAwaited)
{
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        SCOPED_TRACE(release->version);
        auto form = openedWindow(*release);
        // The handler returns only after the answer or the deadline, so the checks below need no
        // extra wait.
        setRemote(*form, "Survey2024", "Survey2024");

        EXPECT_EQ(sim.received(), PasswordRules::RemotePasswordFrame("Survey2024"));
        EXPECT_EQ(sim.passwords().get().remoteDigest, PasswordRules::Md5Hex("Survey2024"));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"密码设置成功！"});
        // Packaging is switched back on after the wait, so replies are again delivered as
        // packages.
        EXPECT_TRUE(form->ZelCommDevice1->fGetUsePackage());
        // PollNowTick - PollStartTick is how long the handler waited; the answer must end the wait
        // within the 2000-tick deadline.
        EXPECT_LE(form->PollNowTick - form->PollStartTick, 2000u);
    }
}

TEST_F(PasswordsPageTest, ASplitAnswerMatchesAndSilenceEndsInTheErrorBox)
{
    auto form = openedWindow(Release::current());
    // The reply arrives in two parts 300 ms apart, and the parts must be joined to match.
    sim.setFault("$$IC", Fault{.splitAt = 3, .splitPause = 300ms});
    setRemote(*form, "abc", "abc");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"密码设置成功！"});

    dialogs.messages.clear();
    sim.setFault("$$IC", Fault{.silent = true});
    {
        // The fast tick source lets the 2000-tick deadline pass quickly; it is uninstalled when
        // the block ends.
        testsupport::TickSourceInstalled fastDeadline(testsupport::fastTickSource);
        setRemote(*form, "abc", "abc");
    }
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "密码设置失败！\r\n");
    EXPECT_EQ(dialogs.messages[0].title, "错误信息");
    EXPECT_EQ(dialogs.messages[0].icon, platform::MessageIcon::Error);
    // Over 2000 ticks elapsed shows that the wait ran to its deadline before the error box.
    EXPECT_GT(form->PollNowTick - form->PollStartTick, 2000u);
}

TEST_F(PasswordsPageTest, RefusedRemotePasswordsSendNothing)
{
    auto form = openedWindow(Release::current());
    setRemote(*form, "", "");
    setRemote(*form, "abc", "abd");
    setRemote(*form, "ab c", "ab c");
    setRemote(*form, "密码", "密码");
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"密码不可为空！", "两次输入的密码不一致！",
                                                         "密码只能由字母和数字组成！", "密码只能由字母和数字组成！"}));
    // The 200 ms idle lets any late write reach the simulator before the empty-bytes check.
    runEventLoopUntil([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(sim.received(), "");
}

TEST_F(PasswordsPageTest, TheWifiAnswersStatusSelectsTheMessage)
{
    const struct {
        std::uint8_t status;
        std::vector<std::string> shown;
    } cases[] = {
        {0, {"密码设置成功"}}, {1, {"密码设置失败"}}, {2, {"WiFi模块异常"}}, {3, {"旧的WiFi密码不正确"}}, {4, {}},
    };
    // The earlier release is used, so the status mapping holds there too.
    auto form = openedWindow(Release::earlier());
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.status));
        // The simulator is given each status in turn before the same password is set again.
        sim.passwords().change([&](PasswordState& s) { s.wifiStatus = c.status; });
        dialogs.messages.clear();
        setWifi(*form, "12345678");
        EXPECT_EQ(dialogs.texts(), c.shown);
        EXPECT_LE(form->PollNowTick - form->PollStartTick, 2000u) << "ended by the answer";
    }
    EXPECT_EQ(sim.passwords().get().wifiPassword, "12345678");
    // The old password the simulator received is the 26-byte fixed text.
    EXPECT_EQ(sim.passwords().get().wifiOldPassword.size(), 26u);
}

TEST_F(PasswordsPageTest, WifiPasswordsOfEightToThirtyCharactersAreSent)
{
    auto form = openedWindow(Release::current());
    for (std::size_t length : {7u, 8u, 30u, 31u, 0u}) {
        sim.clearReceived();
        setWifi(*form, std::string(length, 'w'));
        runEventLoopUntil([] { return false; }, std::chrono::milliseconds(100));
        // Only lengths 8 to 30 send the 69-byte frame; the rest are refused before anything is
        // written.
        EXPECT_EQ(sim.received().size(), length >= 8 && length <= 30 ? 69u : 0u) << length;
    }
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"密码长度不能小于8个字符", "密码设置成功", "密码设置成功",
                                                         "密码长度不能大于30个字符", "密码不可为空！"}));
}

TEST_F(PasswordsPageTest, AWifiAnswerBehindOtherBytesCounts)
{
    auto form = openedWindow(Release::current());
    // The text before the reply is skipped, because the handler searches the piece for the answer.
    sim.setFault("$$GY", Fault{.leadingGarbage = "OK\r\n"});
    setWifi(*form, "12345678");
    EXPECT_EQ(sim.passwords().get().wifiPassword, "12345678");
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"密码设置成功"});
    EXPECT_TRUE(form->ZelCommDevice1->fGetUsePackage());
}

TEST_F(PasswordsPageTest, OnAClosedPortNothingIsSent)
{
    TForm1 form(Release::current());
    setRemote(form, "abc", "abc");
    setWifi(form, "12345678");
    // The remote and WiFi handlers' closed-port texts differ only in the width of their first
    // exclamation mark.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"串口未打开!请先打开串口", "串口未打开！请先打开串口"}));
    EXPECT_EQ(sim.received(), "");
}

}  // namespace
