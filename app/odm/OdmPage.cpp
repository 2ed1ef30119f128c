// The ODM controls of the page "其它设置" (hidden at start): the receiver's
// model key, brand and model code, read, written and filled from presets.
#include "app/window/TForm1.h"

#include "app/link/FieldWriters.h"
#include "app/link/ReceiverFrames.h"
#include "app/odm/OdmRecord.h"
#include "platform/qt/WidgetText.h"

#include <QComboBox>
#include <QLineEdit>

using platform::fromGbk;
using platform::toGbk;

namespace {

// Both ODM buttons give this message to portOpenOrSay when the port is closed.
constexpr const char* kPortNotOpened = "Port is not Opened!";
// The extended record is written only from this host firmware on: firmware 46 sends the 33-byte
// record even when the release knows the 43-byte one.
constexpr std::uint8_t kFirstFirmwareWithModelCode = 47;

// The ODM texts are trimmed before they are written, unlike the modem page's texts, which are sent
// as typed.
AnsiString trimmedText(const QString& text)
{
    return AnsiString(FieldWriters::Trimmed(toGbk(text)));
}

}  // namespace

void TForm1::setUpOdmPage()
{
    connectButtons({{Button32, &TForm1::Button32Click}, {Button33, &TForm1::Button33Click}});
    connect(ComboBox6, &QComboBox::textActivated, this, &TForm1::ComboBox6Change);
    // Both choosing a preset and typing in the box's edit field refill the preset fields.
    connect(ComboBox6->lineEdit(), &QLineEdit::textEdited, this, &TForm1::ComboBox6Change);
    ReplyRoutes[ReplyRecognition::ReplyKind::OdmInformation] = settingsReplyRoute(&TForm1::showOdmRecord);
}

void TForm1::Button32Click()
{
    if (!portOpenOrSay(kPortNotOpened))
        return;
    // A WV frame with empty data asks for the record; showOdmRecord shows the reply.
    writeToReceiver(ReceiverFrames::BuildFrame("WV", ""));
}

void TForm1::Button33Click()
{
    if (!portOpenOrSay(kPortNotOpened))
        return;
    const bool extended = release_.odmExtendedRecord && HostFirmwareVersion >= kFirstFirmwareWithModelCode;
    writeToReceiver(OdmRecord::BuildWrite(trimmedText(ComboBox6->currentText()), trimmedText(Edit27->text()),
                                          trimmedText(Edit32->text()), extended));
}

void TForm1::ComboBox6Change()
{
    // Without a settings file there are no presets to fill from.
    if (release_.keepsSettingsFile)
        readOdmPreset(toGbk(ComboBox6->currentText()));
}

bool TForm1::showOdmRecord(std::string_view data)
{
    // Whether the reply can be read depends only on the release flag, not on the firmware version
    // that Button33Click also checks.
    const std::optional<OdmRecord::Record> record = OdmRecord::Read(data, release_.odmExtendedRecord);
    if (!record)
        return false;
    ComboBox6->setEditText(fromGbk(record->modelKey));
    Edit27->setText(fromGbk(record->brand));
    // A 33-byte record leaves Edit32 holding its previous text.
    if (record->modelCode)
        Edit32->setText(fromGbk(*record->modelCode));
    return true;
}
