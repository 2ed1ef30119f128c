// The settings file recvcfg.ini: the texts of the input boxes between runs,
// and the ODM presets.
#include "app/window/TForm1.h"

#include "app/odm/OdmRecord.h"
#include "platform/events/Dialogs.h"
#include "platform/system/IniFile.h"
#include "platform/qt/WidgetText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <cstdlib>

using platform::fromGbk;
using platform::IniFile;
using platform::IniFileError;
using platform::toGbk;

namespace {

// Text maps to its edit box; Password also copies its text into Edit28 when read; Flag has no box
// and maps to CheckBox2.
enum class SettingKind { Text, Password, Flag };

struct Setting {
    const char* section;
    const char* key;
    SettingKind kind;
    QLineEdit* TForm1Resource::*edit;  // the box written (Password: the confirmation box)
    // Used only when reading a missing key; the Flag entry has none and reads with false instead.
    const char* readDefault;
};

// In the order in which they are written and read.
const Setting Settings[] = {
    {"Firmware Upgrade", "Open File Path", SettingKind::Text, &TForm1Resource::Edit1, "Select firmware file path!"},
    {"Remote Connection Password", "Password", SettingKind::Password, &TForm1Resource::Edit29, ""},
    {"Static Management", "Acquisition Interval", SettingKind::Text, &TForm1Resource::Edit2, "1"},
    {"Static Management", "Elevation Angle", SettingKind::Text, &TForm1Resource::Edit3, "12"},
    {"Static Management", "Prefixion", SettingKind::Text, &TForm1Resource::Edit23, ""},
    {"Static Management", "File SN", SettingKind::Text, &TForm1Resource::Edit24, "001"},
    {"Static Management", "Save File Path", SettingKind::Text, &TForm1Resource::Edit_Load,
     "Please Select Download Static file!"},
    {"GPRS Setting", "User Group ID", SettingKind::Text, &TForm1Resource::Edit5, "0020001"},
    {"GPRS Setting", "Sub Group ID", SettingKind::Text, &TForm1Resource::Edit6, "001"},
    {"GPRS Setting", "Server IP", SettingKind::Text, &TForm1Resource::Edit7, "192.0.2.10"},
    {"GPRS Setting", "Server Port", SettingKind::Text, &TForm1Resource::Edit8, "9000"},
    {"GPRS Setting", "Used Web Addr", SettingKind::Flag, nullptr, nullptr},
    {"GPRS Setting", "Web Addr", SettingKind::Text, &TForm1Resource::Edit20, "cors.example.com"},
    {"GPRS Setting", "Access Point Name", SettingKind::Text, &TForm1Resource::Edit10, "CMNET"},
    {"GPRS Setting", "CORS User Name", SettingKind::Text, &TForm1Resource::Edit11, "123"},
    {"GPRS Setting", "CORS User Password", SettingKind::Text, &TForm1Resource::Edit12, "739"},
    {"GPRS Setting", "Stream Name", SettingKind::Text, &TForm1Resource::Edit13, "RTCM"},
    {"APN Setting", "User Name", SettingKind::Text, &TForm1Resource::Edit21, ""},
    {"APN Setting", "User Password", SettingKind::Text, &TForm1Resource::Edit22, ""},
};

const char* const OdmSection = "ODM";
// What an ODM key with no value falls back to, split by SplitPreset like any stored preset.
const char* const OdmPresetDefault = "Default,Default";

// Written into the ODM section on every save, so these keys return even if removed from the file;
// the combo box lists whatever keys the section holds.
const struct {
    const char* key;
    const char* value;
} OdmPresets[] = {
    {"Kt7", "Orvane,[KTR7A]"},          {"Kt9", "Orvane,[KTR9B]"},    {"Kt7 Pro", "Orvane,[KTR7A]"},
    {"QS410", "Brenlow,[KTR7A]"},       {"Tovu", "Castrel,[KTR7A]"},  {"R4-02", "Dunmore Group,[KTR7A]"},
};

// Shared by both read paths; endProgram ends the run after it is shown.
const platform::MessageRequest ReadFailure{"读取配置文件config.txt失败!", "信息提示!",
                                           platform::MessageIcon::Information, platform::MessageButtons::Ok};

// Puts the program's own keys into the profile: every setting with the text
// that textOf gives it, and the ODM presets.
template <typename TextOf>
void putOwnKeys(IniFile& ini, bool webAddrUsed, TextOf textOf)
{
    // Each save writes the whole key set, the flag as a boolean and every other setting as text.
    for (const Setting& setting : Settings) {
        if (setting.kind == SettingKind::Flag)
            ini.WriteBool(setting.section, setting.key, webAddrUsed);
        else
            ini.WriteString(setting.section, setting.key, textOf(setting));
    }
    for (const auto& preset : OdmPresets)
        ini.WriteString(OdmSection, preset.key, preset.value);
}

// The most that writing the program's own keys can add to a file, each text
// at the longest a read gives back. A file that leaves less room below the
// size limit would load and then fail at the save, taking the run's
// settings with it, so it is refused when it is read.
std::size_t roomForOwnKeys()
{
    IniFile longest;
    // An empty in-memory profile gets every key, each text at MaxValueLength characters and the
    // flag on; its FileSize is the room to reserve.
    putOwnKeys(longest, true, [](const Setting&) { return AnsiString(IniFile::MaxValueLength, 'x'); });
    return longest.FileSize();
}

IniFile readSettingsFile(const std::string& path)
{
    // The reserved room is measured afresh on every read, by building that whole profile again.
    return IniFile(path, roomForOwnKeys());
}

[[noreturn]] void endProgram(const platform::MessageRequest& message)
{
    platform::dialogs().MessageBox(message);
    // std::_Exit ends at once without running destructors, so ~TForm1 does not try to write the
    // settings again.
    std::_Exit(-1);
}

}  // namespace

void TForm1::WriteConfigFile()
{
    try {
        // Any failure on the way, opening, writing keys or updating the file, ends the program
        // through endProgram.
        IniFile ini(IniPath);
        putOwnKeys(ini, CheckBox2->isChecked(),
                   [this](const Setting& setting) { return toGbk((this->*setting.edit)->text()); });
        ini.UpdateFile();
    } catch (const IniFileError&) {
        endProgram({"写入配置文件失败!", {}, platform::MessageIcon::Error, platform::MessageButtons::Ok});
    }
}

void TForm1::ReadConfigFile()
{
    try {
        const IniFile ini = readSettingsFile(IniPath);
        // Read in table order, so the Password key fills Edit29 and then Edit28 with the same
        // text.
        for (const Setting& setting : Settings) {
            if (setting.kind == SettingKind::Flag) {
                // A missing flag leaves the web-address choice off.
                CheckBox2->setChecked(ini.ReadBool(setting.section, setting.key, false));
                continue;
            }
            // An absent key shows readDefault; for the two path boxes that is a prompt, not a
            // path.
            const QString text = fromGbk(ini.ReadString(setting.section, setting.key, setting.readDefault));
            (this->*setting.edit)->setText(text);
            if (setting.kind == SettingKind::Password)
                Edit28->setText(text);
        }
        // The ODM combo box is filled from this same loaded profile, not from a second read.
        readOdmSection(ini);
    } catch (const IniFileError&) {
        endProgram(ReadFailure);
    }
}

void TForm1::readOdmSection(const IniFile& ini)
{
    // Items are added without clearing ComboBox6 first, so each call appends the section's keys in
    // the order ReadSection gives them.
    const std::vector<AnsiString> keys = ini.ReadSection(OdmSection);
    for (const AnsiString& key : keys)
        ComboBox6->addItem(fromGbk(key));
    // With no ODM keys there is no selection, and the brand and model boxes keep their text.
    if (keys.empty())
        return;
    ComboBox6->setCurrentIndex(0);
    // The first key's preset is shown at once, as if it had been chosen.
    showOdmPreset(ini.ReadString(OdmSection, keys.front(), OdmPresetDefault));
}

void TForm1::readOdmPreset(const AnsiString& modelKey)
{
    try {
        // The file is read afresh for each choice, so edits made to it while the program runs are
        // seen.
        const IniFile ini = readSettingsFile(IniPath);
        showOdmPreset(ini.ReadString(OdmSection, modelKey, OdmPresetDefault));
    } catch (const IniFileError&) {
        endProgram(ReadFailure);
    }
}

void TForm1::showOdmPreset(const AnsiString& value)
{
    const auto [brand, modelCode] = OdmRecord::SplitPreset(value);
    Edit27->setText(fromGbk(brand));
    Edit32->setText(fromGbk(modelCode));
}
