// The earlier release's own instrument query, asked when the receiver
// leaves the instrument information unanswered.
#include "app/window/TForm1.h"

#include "app/link/IdentificationReplies.h"
#include "app/link/ReceiverFrames.h"
#include "app/earlier/EarlierInstrumentInfo.h"
#include "platform/qt/WidgetText.h"

#include <QLabel>

using namespace IdentificationReplies;
using platform::fromGbk;
using platform::qtText;

namespace {

// Passed to askReceiver as the deadline; when no reply comes back, the timeout message below is
// shown.
constexpr std::uint32_t kDeadlineMs = 3000;
// The whole reply; a shorter one is taken once this long has passed.
constexpr std::size_t kFullBytesAfterHead = 35;
constexpr std::size_t kShortBytesAfterHead = 22;
constexpr std::uint32_t kShortReplyAfterMs = 1000;

// A reply counts as complete at 35 bytes after its head at any time, or at 22 once more than 1000
// ms have passed. At 500 ms, 30 bytes are not enough; at 1200 ms the same 30 bytes are.
bool replyComplete(const ReceiverFrames::ReplyCollector& reply, std::uint32_t elapsedMs)
{
    return ReceiverFrames::HasBytesAfterHead(reply, kFullBytesAfterHead)
           || (elapsedMs > kShortReplyAfterMs && ReceiverFrames::HasBytesAfterHead(reply, kShortBytesAfterHead));
}

}  // namespace

void TForm1::ReadEarlierInstrumentInfo()
{
    const std::optional<AnsiString> reply = askReceiver(ReceiverFrames::BuildFrame("SI", ""), "$$SI", replyComplete,
                                                        kDeadlineMs);
    if (!reply) {
        platform::dialogs().ShowMessage("读取仪器信息超时！\r\n请检查接收机是否连接正确！");
        return;
    }

    // A short reply that ends before offset 31 leaves module firmware and hardware at 0.
    const EarlierInstrumentInfo info = IdentificationReplies::ReadEarlierInstrumentInfo(*reply);
    HostFirmwareVersion = info.hostFirmware;
    Label22->setText(qtText("主机固件版本:" + HostFirmwareText(info.hostFirmware)));
    Label21->setText(qtText("机号:") + fromGbk(info.machineNumber));
    BoardType = info.boardType;
    // Board types above 60 give no captions, so both labels keep their previous text.
    if (const std::optional<ModuleCaptions> captions = EarlierModuleCaptions(info)) {
        Label29->setText(qtText(captions->moduleFirmware));
        Label30->setText(qtText(captions->hardware));
    }
}
