// Bad input on the modem, output, ODM and password pages: random and cut
// replies, replies that run over, and random text typed into every box. No
// crash, no read beyond a reply (the address sanitizer watches), no hang,
// and a reply whose length word counts more bytes than arrived changes
// nothing.
#include "app/link/ReceiverFrames.h"
#include "app/passwords/PasswordRules.h"
#include "platform/text/Exception.h"
#include "tests/app/support/PageWindowTest.h"
#include "tools/receiver-sim/WireFrames.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <random>

using namespace pagetest;
using receiver_sim::Fault;

namespace {

// Empty fixture: the window, simulator, dialogs and helpers the tests use come from PageWindowTest
// or the pagetest namespace.
class SettingsPagesBadInputTest : public PageWindowTest {};

// Each byte is the low eight bits of one draw, so a fixed seed gives the same bytes on every run.
std::string randomBytes(std::mt19937& random, std::size_t count)
{
    std::string bytes;
    for (std::size_t i = 0; i < count; ++i)
        bytes += static_cast<char>(random() & 0xFF);
    return bytes;
}

// Settings replies of every interesting length word, with random data, cut
// anywhere up to the dispatcher's read size.
std::vector<std::string> badSettingsReplies(std::mt19937& random)
{
    const char* const types[] = {"GC", "GA", "GF", "WV"};
    // The length word goes low byte first: 291 (0x123) gives 0x23 then 0x01. The data is
    // min(length, 300) + 3 bytes, so 0xFFFF gets only 303 bytes, far fewer than it claims.
    const std::uint16_t lengths[] = {0, 1, 2, 3, 33, 43, 99, 100, 119, 160, 190, 291, 0xFFFF};
    std::vector<std::string> replies;
    for (const char* type : types) {
        for (std::uint16_t length : lengths) {
            std::string reply = std::string("$$") + type;
            reply += static_cast<char>(length & 0xFF);
            reply += static_cast<char>(length >> 8);
            reply += randomBytes(random, std::min<std::size_t>(length, 300) + 3);
            // Each reply is kept in five forms: whole, cut to 4 bytes (type only), 5 (half the
            // length word), 6 (whole header, no data) and a random cut. Every form is capped at
            // 300 bytes, giving 4 × 13 × 5 = 260 replies.
            for (std::size_t cut : {reply.size(), std::size_t{4}, std::size_t{5}, std::size_t{6},
                                    std::size_t(random() % (reply.size() + 1))})
                replies.push_back(reply.substr(0, std::min<std::size_t>(cut, 300)));
        }
    }
    return replies;
}

TEST_F(SettingsPagesBadInputTest, RandomAndCutSettingsRepliesChangeNothingUnlessWhole)
{
    std::mt19937 random(14);
    const std::vector<std::string> replies = badSettingsReplies(random);
    for (const Release* release : {&Release::current(), &Release::earlier()}) {
        TForm1 form(*release);
        form.ModuleType = 6;
        for (const std::string& reply : replies) {
            form.Label1->setText("before");
            form.DispatchPackage(reply);
            // Only replies that ReceiverFrames::HeldData rejects must leave the label as it was.
            // Accepted replies may change it and are not checked.
            if (!ReceiverFrames::HeldData(reply)) {
                EXPECT_EQ(form.Label1->text(), "before") << "a reply cut short is ignored";
            }
        }
    }
    // No reply, cut or whole, in either release may raise a dialog.
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(SettingsPagesBadInputTest, CutAndOverlongRepliesOnTheWireAreHandledWithinTheirBytes)
{
    auto form = openedWindow(Release::current());
    const struct {
        void (TForm1::*ask)();
        const char* key;
        std::size_t wholeSize;
    } requests[] = {
        {&TForm1::Button11Click, "$$GC", 169}, {&TForm1::Button21Click, "$$GA", 109},
        {&TForm1::Button29Click, "$$GF", 12},  {&TForm1::Button32Click, "$$WV", 52},
        {&TForm1::Button24Click, "$$GQ", 12},
    };
    for (const auto& r : requests) {
        // Four faults for each request. The reply is cut four bytes short of whole (GC: 169 to
        // 165), or cut to 5 bytes. Or it is followed by 200 0xFF bytes, or by a fragment that
        // starts like a GC reply.
        for (const Fault& fault : {Fault{.truncateTo = r.wholeSize - 4}, Fault{.truncateTo = 5},
                                   Fault{.trailing = std::string(200, '\xFF')}, Fault{.trailing = "$$GC\xFF\xFF"}}) {
            SCOPED_TRACE(r.key);
            sim.setFault(r.key, fault);
            form->Label1->setText("before");
            (form.get()->*r.ask)();
            // A fixed wait lets the faulty reply arrive and be dispatched before the next request.
            // Nothing is asserted here; finishing without a crash or hang is the check.
            runEventLoopUntil([] { return false; }, std::chrono::milliseconds(300));
        }
    }
    // The link still works: a whole reply is shown.
    sim.clearFaults();
    form->Label1->clear();
    form->Button21Click();
    // Button21Click asks for $$GA. Seeing the finished text shows that none of the faults left the
    // link stuck.
    EXPECT_TRUE(runEventLoopUntil([&] { return form->Label1->text() == u("参数读取完毕！"); }));
}

TEST_F(SettingsPagesBadInputTest, APasswordAnswerCutShortIsNotReadPastItsEnd)
{
    auto form = openedWindow(Release::current());
    // Six bytes is "$$GY" and its length word with no data, so the password command must end in
    // the timeout message.
    sim.setFault("$$GY", Fault{.truncateTo = 6});
    form->Edit26->setText("12345678");
    form->Button37Click();
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"超时，密码设置失败！\r\n"});

    std::mt19937 random(7);
    dialogs.messages.clear();
    sim.setFault("$$GY", Fault{.trailing = randomBytes(random, 250)});
    form->Button37Click();
    // 250 random bytes after a whole answer still count as success.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"密码设置成功"}) << "a longer package starting right counts";

    // The random packages are 0 to 11 bytes long, and odd rounds start with "$$GY". Any answer
    // WifiAnswerIn finds must be at least 7 bytes.
    for (int round = 0; round < 2000; ++round) {
        const std::string package = (round % 2 ? std::string("$$GY") : std::string()) + randomBytes(random, random() % 12);
        if (const auto answer = PasswordRules::WifiAnswerIn(package, false)) {
            EXPECT_GE(answer->size(), 7u);
        }
    }
}

TEST_F(SettingsPagesBadInputTest, RandomTextTypedIntoEveryBoxNeverHangsOrCrashes)
{
    auto form = openedWindow(Release::current());
    sim.passwords().change([](receiver_sim::PasswordState& s) { s.wifiStatus = 9; });
    // The pool mixes digits, dots, letters, punctuation, CJK and accented Latin characters. Each
    // text is 0 to 39 characters long.
    const QString pool = QString::fromUtf8("0123456789....abcXYZ:-_ @#%~中文密码號\u00e9\u00ff");
    std::mt19937 random(21);
    const auto randomText = [&] {
        QString text;
        for (int n = static_cast<int>(random() % 40); n > 0; --n)
            text += pool[static_cast<int>(random() % pool.size())];
        return text;
    };
    QLineEdit* boxes[] = {form->Edit5,  form->Edit6,  form->Edit7,  form->Edit8,  form->Edit9,  form->Edit10,
                          form->Edit11, form->Edit12, form->Edit13, form->Edit20, form->Edit21, form->Edit22,
                          form->Edit26, form->Edit27, form->Edit28, form->Edit29, form->Edit32,
                          form->ComboBox6->lineEdit()};
    for (int round = 0; round < 12; ++round) {
        for (QLineEdit* box : boxes) {
            box->clear();
            typeInto(box, randomText());
        }
        form->CheckBox2->setChecked(round % 2 == 0);
        // The index ranges over -1 to 3, so some rounds leave ComboBox5 with no current item.
        form->ComboBox5->setCurrentIndex(static_cast<int>(random() % 5) - 1);
        for (auto command : {&TForm1::Button12Click, &TForm1::Button20Click, &TForm1::Button28Click,
                             &TForm1::Button33Click, &TForm1::Button34Click, &TForm1::Button37Click}) {
            // Each command is run and any Exception it throws is caught, so one bad number does
            // not stop the rounds.
            try {
                (form.get()->*command)();
            } catch (const Exception&) {
                // A number the class library cannot convert: shown by the application.
            }
            // Each reply is handled before the next command, so none is
            // taken by a password wait for its own.
            runEventLoopUntil([] { return false; }, std::chrono::milliseconds(100));
        }
    }
    // At least one command across all rounds must have shown a dialog.
    EXPECT_FALSE(dialogs.texts().empty());
    // Packet use must still be on in ZelCommDevice1 after all the random input.
    EXPECT_TRUE(form->ZelCommDevice1->fGetUsePackage());
}

}  // namespace
