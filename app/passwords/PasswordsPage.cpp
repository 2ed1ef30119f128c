// The pages "手簿远程连接密码" and "WIFI密码设置": both passwords are set on
// the receiver and its answer awaited in the handler, for two seconds,
// with packaging left on.
#include "app/window/TForm1.h"

#include "app/passwords/PasswordRules.h"
#include "platform/events/Dialogs.h"
#include "platform/qt/WidgetText.h"

#include <QLineEdit>

using platform::toGbk;

namespace {

constexpr std::uint32_t kPasswordDeadlineMs = 2000;
constexpr std::size_t kWifiStatus = 6;

void showError(const std::string& text)
{
    platform::dialogs().MessageBox({text, "错误信息", platform::MessageIcon::Error, platform::MessageButtons::Ok});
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
    const std::optional<AnsiString> answer = askReceiverByPackages(
        PasswordRules::RemotePasswordFrame(password), "$$IC", false,
        [](const ReceiverFrames::ReplyCollector& reply, std::uint32_t) { return reply.HeadComplete(); },
        kPasswordDeadlineMs);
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
    const std::optional<AnsiString> answer = askReceiverByPackages(
        PasswordRules::WifiPasswordFrame(password), "$$GY", true,
        [](const ReceiverFrames::ReplyCollector& reply, std::uint32_t) {
            return PasswordRules::IsWifiAnswer(reply.Collected());
        },
        kPasswordDeadlineMs);
    if (!answer) {
        showError("超时，密码设置失败！\r\n");
        return;
    }
    if (const auto message = PasswordRules::WifiStatusMessage(static_cast<std::uint8_t>((*answer)[kWifiStatus])))
        platform::dialogs().ShowMessage(*message);
}
