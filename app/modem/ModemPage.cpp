// The data-link modem pages "GPRS参数设置" and "APN参数设置": reading and
// writing the modem block, the APN user and password and the module band,
// and the warnings while the user types.
#include "app/window/TForm1.h"

#include "app/link/ReceiverFrames.h"
#include "app/modem/ModemBlock.h"
#include "platform/events/Dialogs.h"
#include "platform/qt/WidgetText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using platform::fromGbk;
using platform::qtText;
using platform::toGbk;

namespace {

// Edit5 - Edit9, in that order.
constexpr ModemBlock::TypingRule kTypingRules[] = {
    {7, "用户组号超过长度！", false},
    {3, "小组号超过长度！", false},
    {15, "IP超过长度！", true},
    {5, "端口超过长度！", false},
    {16, "电话号码超过长度！", false},
};

}  // namespace

void TForm1::setUpModemPage()
{
    // A tick set by the program (the settings file) runs the handler as a
    // user's tick does; the mode boxes react to the user only.
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
    connect(ComboBox2, &QComboBox::activated, this, &TForm1::ComboBox2Change);
    connect(ComboBox3, &QComboBox::activated, this, &TForm1::ComboBox3Change);
    // Button11 and Button12 read and write the GC block, Button20 and Button21 write and read the
    // APN, and Button28 and Button29 write and read the band.
    connectButtons({{Button11, &TForm1::Button11Click}, {Button12, &TForm1::Button12Click},
                    {Button20, &TForm1::Button20Click}, {Button21, &TForm1::Button21Click},
                    {Button28, &TForm1::Button28Click}, {Button29, &TForm1::Button29Click}});
    // The typing checks answer the user's typing, not texts the program sets.
    for (auto [edit, handler] : std::initializer_list<std::pair<QLineEdit*, void (TForm1::*)()>>{
             {Edit5, &TForm1::Edit5Change}, {Edit6, &TForm1::Edit6Change}, {Edit7, &TForm1::Edit7Change},
             {Edit8, &TForm1::Edit8Change}, {Edit9, &TForm1::Edit9Change}})
        connect(edit, &QLineEdit::textEdited, this, handler);
    // Each route's handler returns false when the reply's data is not a form it knows, leaving the
    // page as it was.
    ReplyRoutes[ReplyRecognition::ReplyKind::ModemBlock] = settingsReplyRoute(&TForm1::showModemBlock);
    ReplyRoutes[ReplyRecognition::ReplyKind::ApnSettings] = settingsReplyRoute(&TForm1::showApn);
    ReplyRoutes[ReplyRecognition::ReplyKind::ModuleBand] = settingsReplyRoute(&TForm1::showBand);
}

void TForm1::Button11Click()
{
    // The COM1 unlog is sent before the empty-data GC request, with no wait between the two.
    sendCommands({{ReceiverFrames::kUnlogallCom1, 0}, {ReceiverFrames::BuildFrame("GC", ""), 0}}, "正在读参数......");
}

// Reads the raw, untrimmed texts as GBK and leaves every check to BuildWrite. The port check comes
// first, so no check message appears while the port is closed.
void TForm1::Button12Click()
{
    if (!portOpenOrSay(kPortClosedText, "通讯串口没有打开！"))
        return;
    ModemBlock::Settings settings;
    settings.networkIndex = ComboBox2->currentIndex();
    settings.communicationIndex = ComboBox3->currentIndex();
    settings.group = toGbk(Edit5->text());
    settings.subGroup = toGbk(Edit6->text());
    settings.serverIp = toGbk(Edit7->text());
    settings.port = toGbk(Edit8->text());
    settings.dialUpMaster = CheckBox1->isChecked();
    settings.dialNumber = toGbk(Edit9->text());
    settings.accessPoint = toGbk(Edit10->text());
    settings.corsUser = toGbk(Edit11->text());
    settings.corsPassword = toGbk(Edit12->text());
    settings.stream = toGbk(Edit13->text());
    settings.useWebAddress = CheckBox2->isChecked();
    settings.webAddress = toGbk(Edit20->text());
    // Each message is shown in its own dialog before the next check runs. An Exception thrown by
    // BuildWrite on an unconvertible number leaves this handler before anything is written.
    const std::optional<AnsiString> frame =
        ModemBlock::BuildWrite(settings, HostFirmwareVersion, {release_.modemLongLogin},
                               [](const std::string& message) { platform::dialogs().ShowMessage(message); });
    // Every refusal has already been shown, so nothing is written and Label1 keeps its text.
    if (!frame)
        return;
    writeToReceiver(*frame);
    Label1->setText(qtText("正在设置参数....."));
}

// Returns false for data of a length ReadBlock does not know, and true once every field is filled.
bool TForm1::showModemBlock(std::string_view data)
{
    const std::optional<ModemBlock::Shown> shown = ModemBlock::ReadBlock(data, {release_.modemLongLogin});
    if (!shown)
        return false;
    ComboBox2->setCurrentIndex(shown->networkIndex);
    ComboBox3->setCurrentIndex(shown->communicationIndex);
    Edit5->setText(fromGbk(shown->group));
    Edit6->setText(fromGbk(shown->subGroup));
    Edit7->setText(fromGbk(shown->serverIp));
    Edit8->setText(fromGbk(shown->port));
    CheckBox1->setChecked(shown->dialUpMaster);
    Edit9->setText(fromGbk(shown->dialNumber));
    Edit10->setText(fromGbk(shown->accessPoint));
    Edit11->setText(fromGbk(shown->corsUser));
    Edit12->setText(fromGbk(shown->corsPassword));
    Edit13->setText(fromGbk(shown->stream));
    // After a 119-byte reply, CheckBox2 and Edit20 keep whatever they showed before.
    if (shown->webAddress) {
        // setChecked emits toggled when the state changes, so CheckBox2Click runs here as well.
        CheckBox2->setChecked(shown->webAddress->first);
        Edit20->setText(fromGbk(shown->webAddress->second));
    }
    // setCurrentIndex does not emit activated, so the input states for the new modes must be
    // recomputed here; this call also ends with CheckBox2Click.
    ApplyModemPageState();
    return true;
}

// Converts the whole text to GBK on each edit and shows each warning in its own dialog, leaving
// the text as typed. rule is an index into kTypingRules: Edit5 uses rule 0 with limit 7, so an
// 8-digit group number draws the too-long warning.
void TForm1::warnWhileTyping(const QLineEdit* edit, std::size_t rule)
{
    for (const std::string& warning : ModemBlock::TypingWarnings(toGbk(edit->text()), kTypingRules[rule]))
        platform::dialogs().ShowMessage(warning);
}

void TForm1::Edit5Change()
{
    warnWhileTyping(Edit5, 0);
}

void TForm1::Edit6Change()
{
    warnWhileTyping(Edit6, 1);
}

void TForm1::Edit7Change()
{
    warnWhileTyping(Edit7, 2);
}

void TForm1::Edit8Change()
{
    warnWhileTyping(Edit8, 3);
}

void TForm1::Edit9Change()
{
    warnWhileTyping(Edit9, 4);
}

void TForm1::Button20Click()
{
    // The APN texts are sent untrimmed; BuildApnWrite fits each into its 50-byte field.
    sendCommands({{ModemBlock::BuildApnWrite(toGbk(Edit21->text()), toGbk(Edit22->text())), 0}},
                 "正在设置APN参数.....");
}

void TForm1::Button21Click()
{
    sendCommands({{ReceiverFrames::BuildFrame("GA", ""), 0}}, "读取APN参数......");
}

// Returns false unless ReadApn accepts the data, which the header gives as 100 bytes. The
// mode-dependent states are then recomputed.
bool TForm1::showApn(std::string_view data)
{
    const auto apn = ModemBlock::ReadApn(data);
    if (!apn)
        return false;
    Edit21->setText(fromGbk(apn->first));
    Edit22->setText(fromGbk(apn->second));
    ApplyModemPageState();
    return true;
}

void TForm1::Button28Click()
{
    // With no band selected, currentIndex is -1, which BuildBandWrite takes as none.
    sendCommands({{ModemBlock::BuildBandWrite(ComboBox5->currentIndex()), 0}}, "正在设置频段参数.....");
}

void TForm1::Button29Click()
{
    sendCommands({{ReceiverFrames::BuildFrame("GF", ""), 0}}, "正在读取频段参数.....");
}

bool TForm1::showBand(std::string_view data)
{
    // The length is checked here, so a reply of the wrong length is not handled at all.
    if (data.size() != ModemBlock::kBandReplyLength)
        return false;
    // An item beyond the list selects none.
    if (const std::optional<int> item = ModemBlock::BandItem(data, ModuleType))
        ComboBox5->setCurrentIndex(*item >= 0 && *item < ComboBox5->count() ? *item : -1);
    // A 3-byte reply counts as handled even when BandItem gives none and the selection is left as
    // it is. For example, item 5 with only 4 entries clears the selection.
    return true;
}
