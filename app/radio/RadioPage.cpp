// The group of the internal UHF radio: pass-through, the channel table read,
// written and filled with defaults, and the radio's air baud rate. The two
// writes wait for the unlock dialog; replies come through the dispatcher.
// The radio may never answer, so a request says on the status line that it
// awaits its answer until the answer's own text replaces that.
#include "app/window/TForm1.h"

#include "app/radio/ChannelTexts.h"
#include "app/radio/RadioFrames.h"
#include "app/window/TForm2.h"
#include "platform/events/Dialogs.h"
#include "platform/qt/StringGrid.h"
#include "platform/qt/WidgetText.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <stdexcept>

using namespace ChannelTexts;
using platform::qtText;

namespace {

// Columns of StringGrid2 for the two halves of a channel: transmit codes in column 1, receive
// codes in column 2.
constexpr int kTransmitColumn = 1;
constexpr int kReceiveColumn = 2;
// Item 1 of ComboBox4, which WriteAirBaudRequest turns into the 19200 rate byte.
constexpr int kAirRate19200Index = 1;
// The radio takes the new rate before it is asked for the rate in use.
constexpr std::uint32_t kAirBaudSettleMs = 500;

// Channel n sits in grid row n + 1, so channels 0-15 fill rows 1-16 and row 0 is never written
// here.
int rowOf(std::size_t channel)
{
    return static_cast<int>(channel) + 1;
}

// The default fill and the default check both go by RadioButton1: checked means 460 MHz, unchecked
// 230 MHz.
DefaultBand chosenBand(const TForm1& form)
{
    return form.RadioButton1->isChecked() ? DefaultBand::Mhz460 : DefaultBand::Mhz230;
}

void fillColumn(platform::StringGrid& grid, int column, const ChannelColumn& texts)
{
    for (std::size_t channel = 0; channel < texts.size(); ++channel)
        grid.SetCells(column, rowOf(channel), qtText(texts[channel]));
}

// Reads as many rows as ChannelColumn holds, so the check sees what the user may have edited since
// the last read or fill.
ChannelColumn gridColumn(const platform::StringGrid& grid, int column)
{
    ChannelColumn texts;
    for (std::size_t channel = 0; channel < texts.size(); ++channel)
        texts[channel] = platform::utf8Text(grid.Cells(column, rowOf(channel)));
    return texts;
}

void showStatus(TForm1& form, const char* text)
{
    form.Label1->setText(qtText(text));
}

// The letters the radio answers with.
constexpr char kTableWritten = 'b';
constexpr char kTableRead = 'd';
constexpr char kAirBaudWritten = 'q';
constexpr char kAirBaudRead = 's';

}  // namespace

// Wires the six radio buttons, and sends every reply recognised as a radio frame to RadioReply;
// the route's second argument is not used.
void TForm1::setUpRadioPage()
{
    connectButtons({{Button16, &TForm1::Button16Click}, {Button13, &TForm1::Button13Click},
                    {Button14, &TForm1::Button14Click}, {Button15, &TForm1::Button15Click},
                    {Button19, &TForm1::Button19Click}, {Button18, &TForm1::Button18Click}});
    ReplyRoutes[ReplyRecognition::ReplyKind::RadioFrame] = [this](std::string_view package, std::size_t) {
        RadioReply(package);
    };
}

// No answer is awaited, so the status is written at once rather than through showRadioStatus.
// Board type 51 gives code 1 and the host text; any other type gives the module text.
void TForm1::Button16Click()
{
    if (!portOpenOrSay())
        return;
    writeToReceiver(RadioFrames::PassThroughRequest(BoardType));
    showStatus(*this, RadioFrames::PassThroughCode(BoardType) == 1 ? "主机已进入数据链直通方式！"
                                                                    : "主机模块已进入数据链直通方式！");
}

// The 'd' answer is registered only when sendCommands reports the request sent, so a table that
// arrives unasked does not change the status line.
void TForm1::Button13Click()
{
    if (sendCommands({{RadioFrames::ReadTableRequest(), 0}}, "正在读回频率参数......"))
        RadioAnswers.Asked(kTableRead);
}

// Clearing Edit1 each time keeps an earlier entry from being offered again; only OK counts as
// unlocked.
bool TForm1::radioUnlocked()
{
    if (!UnlockDialog)
        throw std::logic_error("the radio writes have no unlock dialog");
    UnlockDialog->Edit1->clear();
    return platform::dialogs().ShowModal(*UnlockDialog) == platform::mrOk;
}

// Every cell is parsed before anything is sent, so the first bad cell stops the write with nothing
// on the line. Slots 16-19 keep the 0 of a fresh ChannelCodes, and WriteTableRequest sends all 20,
// so those slots are written as 0.
void TForm1::Button14Click()
{
    if (!portOpenOrSay() || !radioUnlocked())
        return;
    RadioFrames::ChannelCodes codes;
    for (std::size_t channel = 0; channel < RadioFrames::kChannels; ++channel) {
        for (const auto& [column, direction] : {std::pair{kTransmitColumn, Direction::Transmit},
                                                std::pair{kReceiveColumn, Direction::Receive}}) {
            const CellCode cell = ParseFrequencyCell(platform::toGbk(StringGrid2->Cells(column, rowOf(channel))));
            if (cell.fault != CellFault::None) {
                platform::dialogs().ShowMessage(CellFaultMessage(channel, direction, cell.fault));
                return;
            }
            (direction == Direction::Transmit ? codes.transmit : codes.receive)[channel] = cell.code;
        }
    }
    if (sendCommands({{RadioFrames::WriteTableRequest(codes), 0}}, "正在设置频率参数......"))
        RadioAnswers.Asked(kTableWritten);
}

// Only the grid and the rate list change; nothing is sent until the table or the rate is written.
void TForm1::Button15Click()
{
    const DefaultBand band = chosenBand(*this);
    platform::dialogs().ShowMessage(band == DefaultBand::Mhz460 ? "该表默认的是 460MHZ 内置电台的频率，请注意！ "
                                                                : "该表默认的是 230MHZ 内置电台的频率，请注意！ ");
    const ChannelColumn defaults = DefaultTexts(band);
    fillColumn(*StringGrid2, kTransmitColumn, defaults);
    fillColumn(*StringGrid2, kReceiveColumn, defaults);
    ComboBox4->setCurrentIndex(kAirRate19200Index);
}

void TForm1::Button19Click()
{
    if (sendCommands({{RadioFrames::QueryAirBaudRequest(), 0}}, "正在查询空中波特率......"))
        RadioAnswers.Asked(kAirBaudRead);
}

// One sendCommands call carries the write, a pause of kAirBaudSettleMs, and then the query. Both
// 'q' and 's' are registered, so the written and the read reply may each update the status line.
void TForm1::Button18Click()
{
    if (!portOpenOrSay() || !radioUnlocked())
        return;
    if (!sendCommands({{RadioFrames::WriteAirBaudRequest(ComboBox4->currentIndex()), kAirBaudSettleMs},
                       {RadioFrames::QueryAirBaudRequest(), 0}},
                      "正在设置空中波特率......"))
        return;
    RadioAnswers.Asked(kAirBaudWritten);
    RadioAnswers.Asked(kAirBaudRead);
}

// A reply too short for what it reports is malformed and, like other
// malformed replies, ignored; the checksum is not looked at.
void TForm1::RadioReply(std::string_view package)
{
    switch (RadioFrames::ReplyLetter(package)) {
    case kTableWritten:
        platform::dialogs().ShowMessage("写频道频率成功!");
        showRadioStatus(kTableWritten, "写频道频率成功!");
        break;
    case kTableRead:
        showChannelTable(package);
        break;
    case kAirBaudWritten:
        showRadioStatus(kAirBaudWritten, "写电台空中波特率成功!");
        platform::dialogs().ShowMessage("写电台空中波特率成功!");
        break;
    case kAirBaudRead:
        // A reply that ends before byte 10 leaves the status line as it was.
        if (const std::optional<bool> is9600 = RadioFrames::AirBaudIs9600(package))
            showRadioStatus(kAirBaudRead, *is9600 ? "现用电台空中波特率:9600" : "现用电台空中波特率:19200");
        break;
    default:
        break;
    }
}

// Only slots 0-15 are shown. A reply too short for them leaves the grid untouched and runs no
// default check.
void TForm1::showChannelTable(std::string_view tableReply)
{
    const std::optional<RadioFrames::ChannelCodes> codes = RadioFrames::ReadTableReply(tableReply);
    if (!codes)
        return;
    for (std::size_t channel = 0; channel < RadioFrames::kChannels; ++channel) {
        StringGrid2->SetCells(kTransmitColumn, rowOf(channel), qtText(FrequencyText(codes->transmit[channel])));
        StringGrid2->SetCells(kReceiveColumn, rowOf(channel), qtText(FrequencyText(codes->receive[channel])));
    }
    showRadioStatus(kTableRead, "读回各频道频率成功!");
    checkChannelTableAgainstDefaults();
}

// Whether the text replaces the status line is left to RadioAnswers.MayShow for that letter.
void TForm1::showRadioStatus(char answerLetter, const char* text)
{
    if (RadioAnswers.MayShow(answerLetter))
        showStatus(*this, text);
}

// Compares what the grid now holds with the defaults of the band chosen by RadioButton1; each
// message gets its own box, and none are shown when the list is empty.
void TForm1::checkChannelTableAgainstDefaults()
{
    const std::vector<std::string> messages = DefaultCheckMessages(
        gridColumn(*StringGrid2, kTransmitColumn), gridColumn(*StringGrid2, kReceiveColumn), chosenBand(*this));
    for (const std::string& message : messages)
        platform::dialogs().ShowMessage(message);
}
