// The ODM controls against the simulated receiver and the settings file:
// record sizes by host firmware and release, replies shown, presets.
#include "tests/app/support/PageWindowTest.h"
#include "tools/receiver-sim/WireFrames.h"

#include <QLabel>

using namespace pagetest;
using receiver_sim::OdmState;

namespace {

// Adds opening with a chosen host firmware and waiting on the status line, which the ODM tests
// need for each release.
class OdmPageTest : public PageWindowTest {
protected:
    std::unique_ptr<TForm1> openedWith(const Release& release, std::uint8_t hostFirmware)
    {
        // The identity is set before opening so that the identification run at opening reports
        // this firmware.
        sim.setIdentity({.hostFirmware = hostFirmware});
        auto form = openedWindow(release);
        // The earlier release learns no host firmware from an answered
        // instrument query.
        if (&release == &Release::earlier())
            form->HostFirmwareVersion = hostFirmware;
        // After this point both releases hold the same firmware, so the cases differ only by
        // release.
        EXPECT_EQ(form->HostFirmwareVersion, hostFirmware);
        // The status is cleared so that a later wait matches only the status of the command under
        // test.
        form->Label1->clear();
        return form;
    }

    bool statusBecomes(const TForm1& form, const std::string& text)
    {
        return runEventLoopUntil([&] { return form.Label1->text() == u(text); });
    }
};

TEST_F(OdmPageTest, TheWrittenRecordHasTheSizeOfTheHostFirmwareAndRelease)
{
    const struct {
        const Release* release;
        std::uint8_t hostFirmware;
        std::size_t frameSize;
        // The length word is the low byte of the frame's length field, checked at frame offset 4.
        char lengthWord;
    } cases[] = {
        {&Release::current(), 46, 42, 0x21},
        {&Release::current(), 47, 52, 0x2B},
        {&Release::earlier(), 47, 42, 0x21},
    };
    // Each frame size is a 6-byte head, the record and a 3-byte tail (checksum and CR LF). So 42 =
    // 6 + 0x21 (33) and 52 = 6 + 0x2B (43). The earlier release writes the short record even on
    // firmware 47.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.release->version + " firmware " + std::to_string(c.hostFirmware));
        auto form = openedWith(*c.release, c.hostFirmware);
        form->ComboBox6->setEditText(" R4-02 ");
        form->Edit27->setText("Dunmore Group");
        form->Edit32->setText("[KTR9B]");
        form->Button33Click();
        const std::string frame = receivedAtLeast(c.frameSize);
        ASSERT_EQ(frame.size(), c.frameSize);
        EXPECT_EQ(frame[4], c.lengthWord);
        // Frame bytes 6 to 18 are five 0xFF bytes and then the model key. The key is stripped of
        // its spaces and padded with zeros to eight bytes.
        EXPECT_EQ(frame.substr(6, 13), std::string(5, '\xFF') + std::string("R4-02\0\0\0", 8)) << "trimmed";
        ASSERT_TRUE(statusBecomes(*form, "参数设置成功！"));
        const std::string record = sim.odm().get().record;
        EXPECT_EQ(record.substr(13, 13), "Dunmore Group");
        // The short record ends before offset 33, so the simulator keeps its own model code there
        // instead of the typed one.
        EXPECT_EQ(record.substr(33, 7), c.frameSize == 52 ? "[KTR9B]" : "[KTR7A]");
        // The simulator is reset to a fresh ODM state and empty received bytes, so each case
        // starts from the same record.
        sim.odm().set(OdmState{});
        sim.clearReceived();
    }
}

TEST_F(OdmPageTest, ARecordReadIsShownByItsLength)
{
    {
        auto form = openedWith(Release::current(), 47);
        form->Button32Click();
        // Reading sends an empty WV request; the reply decides by its length which fields are
        // filled.
        EXPECT_EQ(receivedAtLeast(9), receiver_sim::dollarFrame("WV", ""));
        ASSERT_TRUE(statusBecomes(*form, "参数读取完毕！"));
        EXPECT_EQ(form->ComboBox6->currentText(), "Kt7");
        EXPECT_EQ(form->Edit27->text(), "Orvane");
        EXPECT_EQ(form->Edit32->text(), "[KTR7A]");
    }
    // Overwrites the 20 brand bytes at offsets 13 to 32 with 0xFF, the pattern an empty brand must
    // come from.
    sim.odm().change([](OdmState& s) { s.record.replace(13, 20, 20, '\xFF'); });
    {
        auto form = openedWith(Release::current(), 46);
        form->Edit32->setText("kept");
        form->Button32Click();
        ASSERT_TRUE(statusBecomes(*form, "参数读取完毕！"));
        EXPECT_EQ(form->Edit27->text(), "") << "an all-0xFF brand is empty";
        EXPECT_EQ(form->Edit32->text(), "kept") << "the short record has no model code";
    }
    auto form = openedWith(Release::earlier(), 47);
    form->Edit27->setText("kept");
    form->Button32Click();
    receivedAtLeast(9);
    // The earlier release shows no status for this reply, so the test idles a fixed 500 ms instead
    // of waiting on the status line.
    runEventLoopUntil([] { return false; }, std::chrono::milliseconds(500));
    EXPECT_EQ(form->Edit27->text(), "kept") << "the earlier release knows no extended record";
    EXPECT_TRUE(form->Label1->text().isEmpty());
}

TEST_F(OdmPageTest, PresetsFillBrandAndModelCode)
{
    // The settings file is written before the window is built, because the window fills the preset
    // box from it as it is constructed.
    folder.write("recvcfg.ini", "[ODM]\nSolo=[ONLY]\nKt9=Orvane,[KTR9B]\n");
    TForm1 form(Release::current());
    // The first preset is selected at construction and its value is applied at once.
    EXPECT_EQ(form.ComboBox6->currentText(), "Solo");
    EXPECT_EQ(form.Edit27->text(), "") << "a value without a comma is all model code";
    EXPECT_EQ(form.Edit32->text(), "[ONLY]");

    form.ComboBox6->setCurrentIndex(form.ComboBox6->findText("Kt9"));
    // setCurrentIndex does not emit textActivated in Qt, so the signal a user's choice would send
    // is raised by hand.
    emit form.ComboBox6->textActivated(form.ComboBox6->currentText());
    EXPECT_EQ(form.Edit27->text(), "Orvane");
    EXPECT_EQ(form.Edit32->text(), "[KTR9B]");

    form.ComboBox6->lineEdit()->clear();
    // A typed key that names no preset fills both fields with the text "Default".
    typeInto(form.ComboBox6->lineEdit(), "X");
    EXPECT_EQ(form.Edit27->text(), "Default");
    EXPECT_EQ(form.Edit32->text(), "Default");
}

TEST_F(OdmPageTest, OnAClosedPortNothingIsSent)
{
    TForm1 form(Release::current());
    form.Button32Click();
    form.Button33Click();
    // The ODM controls use their own English closed-port text, once for each of the two handlers.
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Port is not Opened!", "Port is not Opened!"}));
    EXPECT_EQ(sim.received(), "");
}

}  // namespace
