// Which page handles each reply the dispatcher recognises: every page binds
// its replies here, so one look shows where a reply goes. A kind without a
// route has no effect.
#include "app/window/TForm1.h"

using ReplyRecognition::ReplyKind;

void TForm1::bindReplyRoutes()
{
    // Static data group
    ReplyRoutes[ReplyKind::StaticParameters] = [this](std::string_view package, std::size_t) {
        showIntervalAndMask(package);
    };
    ReplyRoutes[ReplyKind::FilePrefix] = [this](std::string_view package, std::size_t) {
        showPrefixAndSerial(package);
    };
    ReplyRoutes[ReplyKind::FileListFrame] = [this](std::string_view package, std::size_t offset) {
        handleFileListFrame(package, offset);
    };
    ReplyRoutes[ReplyKind::DownloadBlock] = [this](std::string_view package, std::size_t) {
        takeDownloadReply(package);
    };
    // Firmware upgrade page
    ReplyRoutes[ReplyKind::UpgradeReply] = [this](std::string_view package, std::size_t) { UpgradeReply(package); };
    ReplyRoutes[ReplyKind::RadioFrame] = [this](std::string_view package, std::size_t) { RadioReply(package); };
    const auto settingsReply = [this](bool (TForm1::*show)(std::string_view)) {
        return [this, show](std::string_view package, std::size_t) {
            showSettingsReply(package, [this, show](std::string_view data) { return (this->*show)(data); });
        };
    };
    ReplyRoutes[ReplyKind::ApnSettings] = settingsReply(&TForm1::showApn);
    ReplyRoutes[ReplyKind::ModemBlock] = settingsReply(&TForm1::showModemBlock);
    ReplyRoutes[ReplyKind::ModuleBand] = settingsReply(&TForm1::showBand);
    ReplyRoutes[ReplyKind::OdmInformation] = settingsReply(&TForm1::showOdmRecord);
}
