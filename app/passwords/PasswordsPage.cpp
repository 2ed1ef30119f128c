// The pages "手簿远程连接密码" and "WIFI密码设置": both passwords are set on
// the receiver and its answer awaited in the handler, for two seconds, among
// whatever else the receiver sends meanwhile, which is handled after.
#include "app/window/TForm1.h"

#include "app/link/AnswerAmongReplies.h"
#include "app/link/ReceiverFrames.h"
#include "app/passwords/PasswordRules.h"
#include "platform/events/Dialogs.h"
#include "platform/qt/WidgetText.h"

#include <QLineEdit>

using platform::toGbk;

namespace {

constexpr std::uint32_t kPasswordDeadlineMs = 2000;
constexpr std::size_t kWifiStatus = 6;
constexpr std::string_view kRemoteAnswerHead = "$$IC";

void showError(const std::string& text)
{
    platform::dialogs().MessageBox({text, "错误信息", platform::MessageIcon::Error, platform::MessageButtons::Ok});
}

// The remote-connection answer counts once its head has come: a whole reply
// by its own head, and the rest of a package wherever the head stands in it,
// even split over two packages. Only its coming is told, so the piece where
// the head was completed stands for it.
AnswerAmongReplies::AnswerTest remoteAnswerTest()
{
    return [head = ReceiverFrames::ReplyCollector(kRemoteAnswerHead)](
               std::string_view piece, bool whole) mutable -> std::optional<std::string_view> {
        if (whole)
            return piece.starts_with(kRemoteAnswerHead) ? std::optional(piece) : std::nullopt;
        head.Feed(piece);
        return head.HeadComplete() ? std::optional(piece) : std::nullopt;
    };
}

}  // namespace

void TForm1::setUpPasswordsPage()
{
    connectButtons({{Button34, &TForm1::Button34Click}, {Button37, &TForm1::Button37Click}});
}

void TForm1::Button34Click()
{
    if (!portOpenOrSay())
        return;
    const AnsiString password = toGbk(Edit28->text());
    if (const auto refusal = PasswordRules::RemotePasswordRefusal(password, toGbk(Edit29->text()))) {
        platform::dialogs().ShowMessage(*refusal);
        return;
    }
    const std::optional<std::string> answer =
        askReceiverAmongReplies(PasswordRules::RemotePasswordFrame(password), remoteAnswerTest(), kPasswordDeadlineMs);
    if (answer)
        platform::dialogs().ShowMessage("密码设置成功！");
    else
        showError("密码设置失败！\r\n");
}

void TForm1::Button37Click()
{
    if (!portOpenOrSay("串口未打开！请先打开串口"))
        return;
    const AnsiString password = toGbk(Edit26->text());
    if (const auto refusal = PasswordRules::WifiPasswordRefusal(password)) {
        platform::dialogs().ShowMessage(*refusal);
        return;
    }
    const std::optional<std::string> answer = askReceiverAmongReplies(
        PasswordRules::WifiPasswordFrame(password), PasswordRules::WifiAnswerIn, kPasswordDeadlineMs);
    if (!answer) {
        showError("超时，密码设置失败！\r\n");
        return;
    }
    if (const auto message = PasswordRules::WifiStatusMessage(static_cast<std::uint8_t>((*answer)[kWifiStatus])))
        platform::dialogs().ShowMessage(*message);
}
