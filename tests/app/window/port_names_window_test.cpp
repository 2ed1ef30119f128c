// Port names on the real window keep their devices while the program runs:
// a second simulated receiver stands for one of the machine's own serial
// ports, found through a tty class folder and a device folder of our own.
#include "tests/support/EventLoopWait.h"
#include "tests/support/ReceiverWindowTest.h"
#include "platform/serial/ComPorts.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

QStringList listed(const TForm1& form)
{
    QStringList names;
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        names << form.ComboBox1->itemText(i);
    return names;
}

class PortNamesWindowTest : public ReceiverWindowTest {
protected:
    PortNamesWindowTest()
    {
        fs::create_directories(classDir);
        fs::create_directories(deviceDir);
        setenv(platform::TtyClassDirVariable, classDir.c_str(), 1);
        setenv(platform::TtyDeviceDirVariable, deviceDir.c_str(), 1);
        machine.start();
    }

    ~PortNamesWindowTest() override
    {
        unsetenv(platform::TtyClassDirVariable);
        unsetenv(platform::TtyDeviceDirVariable);
    }

    // A detected UART of the machine, its device file leading to the device.
    void plugUart(const std::string& name, const std::string& device)
    {
        fs::create_directories(classDir / name / "device");
        std::ofstream(classDir / name / "type") << "4\n";
        fs::create_symlink(device, deviceDir / name);
    }

    fs::path classDir = folder.path() / "class";
    fs::path deviceDir = folder.path() / "dev";
    receiver_sim::ReceiverSimulator machine;
};

}  // namespace

// The receiver behind COM1 ends while the window lists it: opening COM1 then
// fails and touches no other device, in both releases, whether the link is
// removed or left pointing nowhere.
TEST_F(PortNamesWindowTest, ANameWhoseReceiverEndedOpensNoOtherDevice)
{
    ASSERT_EQ(comName, "COM1");
    plugUart("ttyS0", machine.slavePath());
    const struct {
        const Release* release;
        bool linkLeftDangling;
    } cases[] = {{&Release::current(), false}, {&Release::current(), true}, {&Release::earlier(), true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release->version + (c.linkLeftDangling ? ", dangling link" : ", link removed"));
        comDir.link(1, sim.slavePath());
        TForm1 form(*c.release);
        EXPECT_EQ(listed(form), (QStringList{"COM1", "COM2"}));

        if (c.linkLeftDangling)
            comDir.link(1, (folder.path() / "gone").string());
        else
            comDir.unlink(1);
        dialogs.messages.clear();
        open(form);

        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text.rfind("打开串口时发生错误: ", 0), 0u) << dialogs.messages[0].text;
        EXPECT_EQ(form.Button1->text(), QString::fromUtf8("打开串口"));
        EXPECT_NE(form.Label1->text(), QString::fromUtf8("已打开串口1"));
        runEventLoopUntil([] { return false; }, std::chrono::milliseconds(200));
        EXPECT_EQ(machine.received(), "") << "nothing went to the machine's port";
    }
}

// A port that appears later takes a number no port had, and the machine's
// port opens under the number it was first given.
TEST_F(PortNamesWindowTest, ALaterPortTakesANewNumberAndAKnownPortKeepsItsOwn)
{
    receiver_sim::ReceiverSimulator later;
    later.start();
    TForm1 first(Release::current());
    EXPECT_EQ(listed(first), (QStringList{"COM1"}));
    comDir.unlink(1);
    plugUart("ttyS0", machine.slavePath());
    plugUart("ttyS1", later.slavePath());

    TForm1 form(Release::current());
    EXPECT_EQ(listed(form), (QStringList{"COM2", "COM3"}));
    form.ComboBox1->setCurrentIndex(form.ComboBox1->findText("COM2"));
    form.Button1Click();
    EXPECT_EQ(form.Button1->text(), QString::fromUtf8("关闭串口"));
    machine.waitForReceived([](const std::string& bytes) { return bytes.find("$$SH") != std::string::npos; },
                            std::chrono::seconds(10));
    EXPECT_NE(machine.received().find("$$VC"), std::string::npos) << "identification went to ttyS0";
    EXPECT_EQ(later.received(), "");
    form.Button1Click();
}
