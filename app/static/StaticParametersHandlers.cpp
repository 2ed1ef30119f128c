// The static logging parameters of the group "静态管理": interval, mask,
// file prefix and serial, read and set, and the checks of their boxes.
#include "app/window/TForm1.h"

#include "app/link/FieldWriters.h"
#include "app/static/StaticParameters.h"
#include "platform/text/NumberConversion.h"
#include "platform/system/Tick.h"
#include "platform/qt/WidgetText.h"

#include <QLabel>
#include <QLineEdit>

using namespace StaticParameters;
using FieldWriters::Trimmed;
using platform::fromGbk;
using platform::qtText;
using platform::toGbk;

namespace {

// Pause between the FJ and FK read requests.
constexpr std::uint32_t kBetweenReadsMs = 1000;
// Pause between the FJ and FK set requests.
constexpr std::uint32_t kBetweenSetsMs = 500;

// setText fires textChanged again, so the check runs once more on the reset text; the defaults "5"
// and "12" pass, which ends the cycle.
void checkBox(QLineEdit* box, const std::optional<Refusal>& refusal)
{
    if (!refusal)
        return;
    platform::dialogs().ShowMessage(refusal->message);
    box->setText(qtText(refusal->resetText));
}

void fillWhenEmpty(QLineEdit* box, const char* text)
{
    if (box->text().isEmpty())
        box->setText(qtText(text));
}

int trimmedNumber(const QLineEdit* box)
{
    return platform::StrToInt(Trimmed(toGbk(box->text())));
}

}  // namespace

void TForm1::Button5Click()
{
    if (!portOpenOrSay())
        return;
    writeToReceiver(ReadIntervalAndMaskRequest());
    Label1->setText(qtText("读截止角和采集间隔参数！"));
    // The FK request goes out only after this pause.
    platform::sleepMs(kBetweenReadsMs);
    writeToReceiver(ReadPrefixAndSerialRequest());
}

void TForm1::Button6Click()
{
    if (!portOpenOrSay())
        return;
    // The reset to "5" runs Edit2Change again, and "5" passes that check.
    if (release_.offersOnlyLoggedIntervals && !IsOfferedInterval(toGbk(Edit2->text()))) {
        platform::dialogs().ShowMessage(kIntervalNotOffered);
        Edit2->setText(qtText(kDefaultInterval));
    }
    // An empty box is given its default before it is read, so empty interval and mask boxes send 5
    // and 12.
    fillWhenEmpty(Edit2, kDefaultInterval);
    const int interval = trimmedNumber(Edit2);
    fillWhenEmpty(Edit3, kDefaultMask);
    const int mask = trimmedNumber(Edit3);
    writeToReceiver(SetIntervalAndMaskRequest(interval, mask));
    platform::sleepMs(kBetweenSetsMs);

    fillWhenEmpty(Edit23, kDefaultPrefix);
    const AnsiString prefix(Trimmed(toGbk(Edit23->text())).substr(0, 1));
    const AnsiString serialText = toGbk(Edit24->text());
    // The length is checked before trimming: "7" is shown as "007" and then read back from the
    // box.
    if (serialText.size() < 3)
        Edit24->setText(fromGbk(PaddedSerial(serialText)));
    // Surrounding blanks are trimmed and the result is cut to three bytes, whatever the box holds.
    const AnsiString serial(Trimmed(toGbk(Edit24->text())).substr(0, 3));
    writeToReceiver(SetPrefixAndSerialRequest(prefix, serial));
    Label1->setText(qtText("设置截止角和采集间隔参数......"));
}

void TForm1::Edit2Change()
{
    checkBox(Edit2, CheckInterval(toGbk(Edit2->text())));
}

void TForm1::Edit3Change()
{
    checkBox(Edit3, CheckElevationMask(toGbk(Edit3->text())));
}

void TForm1::showIntervalAndMask(std::string_view package)
{
    const auto reply = ReadIntervalAndMaskReply(package);
    if (!reply)
        return;
    // Values mean this is the reply to a read; no values means the receiver acknowledged a set.
    if (reply->values) {
        Edit2->setText(QString::number(reply->values->interval));
        Edit3->setText(QString::number(reply->values->mask));
        Label1->setText(qtText("已读取设置参数！"));
    } else {
        Label1->setText(qtText("已设置截止角和采集间隔参数！"));
    }
}

void TForm1::showPrefixAndSerial(std::string_view package)
{
    if (const auto reply = ReadPrefixAndSerialReply(package)) {
        Edit23->setText(fromGbk(reply->prefix));
        Edit24->setText(fromGbk(reply->serial));
    }
}
