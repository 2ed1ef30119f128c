/*
 * Checks and builds the frames for the remote password and the WiFi password. The remote password
 * must be non-empty, match its confirmation and use only ASCII letters and digits; it is then sent
 * in an IC frame as its lowercase hex MD5. The WiFi password must be 8 to 30 bytes long and goes
 * into a GY frame after the factory password. WifiAnswerIn finds the receiver's GY answer in
 * received bytes, and WifiStatusMessage turns its status byte into text.
 */
#include "app/passwords/PasswordRules.h"

#include "app/link/FieldWriters.h"
#include "app/link/Md5.h"
#include "app/link/ReceiverFrames.h"

#include <algorithm>

namespace PasswordRules {

namespace {

constexpr std::size_t kWifiShortest = 8;
constexpr std::size_t kWifiLongest = 30;
// Both password fields are 30 bytes wide, so the GY data is always 60 bytes and a 30-byte new
// password fills its field exactly.
constexpr std::size_t kWifiFieldWidth = 30;
constexpr std::size_t kWifiOldPassword = 0;
constexpr std::size_t kWifiNewPassword = 30;
constexpr std::string_view kWifiAnswerHead = "$$GY";
constexpr std::size_t kWifiAnswerSize = 7;  // head, length word 1, status

// The WiFi module's factory password, which the receiver expects as the old
// password when a new one is set.
constexpr std::string_view kFactoryWifiPassword = "RVT-WIFI-FACTORY-KEY-00000";
static_assert(kFactoryWifiPassword.size() == 26);

// Uses plain byte ranges rather than locale functions, so every GBK byte (0x80 and above) fails
// and any Chinese character is refused.
bool isAsciiLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::optional<std::string> RemotePasswordRefusal(std::string_view password, std::string_view confirmation)
{
    if (password.empty())
        return "密码不可为空！";
    if (password != confirmation)
        return "两次输入的密码不一致！";
    if (!std::all_of(password.begin(), password.end(), isAsciiLetterOrDigit))
        return "密码只能由字母和数字组成！";
    return std::nullopt;
}

// Hashes the raw bytes and writes each digest byte high nibble first in lowercase: byte 0x3A gives
// "3a", so the result is always 32 characters.
AnsiString Md5Hex(std::string_view password)
{
    MD5Context context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const unsigned char*>(password.data()),
              static_cast<unsigned>(password.size()));
    unsigned char digest[16];
    MD5Final(digest, &context);
    static const char hexDigits[] = "0123456789abcdef";
    AnsiString text;
    for (unsigned char byte : digest) {
        text += hexDigits[byte >> 4];
        text += hexDigits[byte & 0x0F];
    }
    return text;
}

AnsiString RemotePasswordFrame(std::string_view password)
{
    return ReceiverFrames::BuildFrame("IC", Md5Hex(password));
}

// Lengths are counted in bytes, so a GBK Chinese character counts as 2: four of them pass the
// 8-byte minimum.
std::optional<std::string> WifiPasswordRefusal(std::string_view password)
{
    if (password.empty())
        return "密码不可为空！";
    if (password.size() < kWifiShortest)
        return "密码长度不能小于8个字符";
    if (password.size() > kWifiLongest)
        return "密码长度不能大于30个字符";
    return std::nullopt;
}

AnsiString WifiPasswordFrame(std::string_view password)
{
    AnsiString data(2 * kWifiFieldWidth, '\0');
    FieldWriters::PutText(data, kWifiOldPassword, kWifiFieldWidth, kFactoryWifiPassword);
    FieldWriters::PutText(data, kWifiNewPassword, kWifiFieldWidth, password);
    return ReceiverFrames::BuildFrame("GY", data);
}

// With whole set, the piece must itself start with a valid answer. Otherwise every "$$GY" in it is
// tried in turn, and the result runs from the first valid one to the piece's end. An occurrence
// that is shorter than 7 bytes or declares a data length other than 1 is skipped, and the search
// goes on one byte later.
std::optional<std::string_view> WifiAnswerIn(std::string_view piece, bool whole)
{
    const auto answerAt = [piece](std::size_t at) {
        const std::string_view rest = piece.substr(at);
        return rest.starts_with(kWifiAnswerHead) && rest.size() >= kWifiAnswerSize
               && ReceiverFrames::DataLength(rest) == 1;
    };
    if (whole)
        return answerAt(0) ? std::optional(piece) : std::nullopt;
    for (std::size_t at = piece.find(kWifiAnswerHead); at != std::string_view::npos;
         at = piece.find(kWifiAnswerHead, at + 1))
        if (answerAt(at))
            return piece.substr(at);
    return std::nullopt;
}

// Status bytes above 3 give no message, so the caller must decide what to show for them.
std::optional<std::string> WifiStatusMessage(std::uint8_t status)
{
    switch (status) {
    case 0: return "密码设置成功";
    case 1: return "密码设置失败";
    case 2: return "WiFi模块异常";
    case 3: return "旧的WiFi密码不正确";
    default: return std::nullopt;
    }
}

}  // namespace PasswordRules
