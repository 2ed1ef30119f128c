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
}
