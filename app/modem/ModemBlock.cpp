/*
 * Encodes the modem settings block written to the receiver as a "GC" frame and decodes the block
 * it sends back. It also handles the APN ("GA") and band ("GF") frames and the digit checks on
 * typed fields. Fields sit at fixed data offsets, and the block's length selects the layout: 119
 * bytes for early host firmware, 160 with a short login, and 190 with the login split into a head
 * and a tail. The login is Base64 of user:password, written and read back under the same layout
 * rules.
 */
#include "app/modem/ModemBlock.h"

#include "app/link/Base64Codec.h"
#include "app/link/FieldWriters.h"
#include "app/link/IdentificationReplies.h"
#include "app/link/ReceiverFrames.h"
#include "platform/system/InetAddress.h"
#include "platform/text/NumberConversion.h"

#include <array>
#include <cstdio>
#include <tuple>
#include <vector>

using namespace FieldWriters;
using IdentificationReplies::ByteAt;
using IdentificationReplies::TextField;

namespace ModemBlock {

namespace {

// Data offsets and widths of the block.
constexpr std::size_t kNetworkMode = 0;
constexpr std::size_t kCommunicationMode = 1;
constexpr std::size_t kGroupHigh = 2;
constexpr std::size_t kGroupLow = 4;
constexpr std::size_t kSubGroup = 5;
constexpr std::size_t kServerIp = 6;
constexpr std::size_t kServerPort = 10;
constexpr std::size_t kDialUpMaster = 12;
constexpr std::size_t kDialNumber = 13, kDialNumberWidth = 16;
constexpr std::size_t kAccessPoint = 29, kAccessPointWidth = 30;
constexpr std::size_t kLogin = 59;
constexpr std::size_t kShortLoginWidth = 29;     // short form
constexpr std::size_t kOwnLoginWidth = 30;       // without a long form: offsets 59-88
// In the long form the login head fills offsets 59-86, offset 87 stays 0, offset 88 holds the
// marker, and the tail continues at offset 160.
constexpr std::size_t kLongLoginHeadWidth = 28;  // long form: then 0x00, then the marker
constexpr std::size_t kLongLoginMarker = 88;
constexpr std::uint8_t kLongLoginMark = 0xAA;
constexpr std::size_t kStream = 89, kStreamWidth = 30;
constexpr std::size_t kUseWebAddress = 119;
constexpr std::size_t kWebAddress = 120, kWebAddressWidth = 40;
constexpr std::size_t kLoginTail = 160, kLoginTailWidth = 29;

constexpr std::uint16_t kEarlyFirmwareLength = 119;
constexpr std::uint16_t kShortLoginLength = 160;
constexpr std::uint16_t kLongLoginLength = 190;
constexpr std::uint8_t kFirstFirmwareWithWebAddress = 13;

// BuildWrite cuts the login to this length before it is written.
constexpr std::size_t kLongestLogin = kLongLoginHeadWidth + kLoginTailWidth;  // 57
constexpr std::size_t kLoginWarningAbove = 59;
// At most this many decoded login bytes are searched for the ":" and the NULs.
constexpr std::size_t kDecodedLoginScan = 100;

constexpr std::size_t kApnFieldWidth = 50;
// The APN data is two 50-byte fields, user then password, and ReadApn requires exactly this
// length.
constexpr std::uint16_t kApnLength = 2 * kApnFieldWidth;


// The group number's last three digits go into a byte, the rest into a
// 16-bit word. A group of three digits or fewer has no rest: its word is 0.
std::pair<std::uint16_t, std::uint8_t> splitGroup(std::string_view group)
{
    // For "1234056", the rest "1234" gives word 1234 and "056" gives byte 56. For "42", the whole
    // text is the byte and the word is 0.
    const std::size_t lastThree = group.size() > 3 ? group.size() - 3 : 0;
    const std::string_view rest = group.substr(0, lastThree);
    const auto high = rest.empty() ? 0 : platform::StrToInt(rest);
    const auto low = platform::StrToInt(group.substr(lastThree));
    return {static_cast<std::uint16_t>(high), static_cast<std::uint8_t>(low)};
}

AnsiString loginText(const Settings& settings)
{
    // User and password are trimmed and joined with ":" before Base64, so "ab" and "cd" encode
    // "ab:cd".
    const AnsiString login =
        AnsiString(Trimmed(settings.corsUser)) + ":" + AnsiString(Trimmed(settings.corsPassword));
    Base64Codec codec;
    return codec.Encode(reinterpret_cast<const unsigned char*>(login.data()), static_cast<int>(login.size()));
}

void putLogin(AnsiString& data, const AnsiString& login, LoginLayout layout)
{
    // Without the long form the login gets 30 bytes at offset 59. With it, a login of up to 29
    // characters takes the short field. A longer login is split: its first 28 characters go at 59,
    // the marker at 88, and the remainder at 160.
    if (!layout.longForm) {
        PutText(data, kLogin, kOwnLoginWidth, login);
        return;
    }
    if (login.size() <= kShortLoginWidth) {
        PutText(data, kLogin, kShortLoginWidth, login);
        return;
    }
    PutText(data, kLogin, kLongLoginHeadWidth, login);
    PutByte(data, kLongLoginMarker, kLongLoginMark);
    // An early-firmware block ends before the login's tail.
    if (data.size() >= kLoginTail + kLoginTailWidth)
        PutText(data, kLoginTail, kLoginTailWidth, std::string_view(login).substr(kLongLoginHeadWidth));
}

std::uint16_t blockLength(std::uint8_t hostFirmware, std::size_t loginSize, LoginLayout layout)
{
    // Host firmware below 13 always gets 119 bytes, whatever the login. Otherwise the block is 190
    // bytes only when the long form must split the login (a 40-character login, for example), else
    // 160.
    if (hostFirmware < kFirstFirmwareWithWebAddress)
        return kEarlyFirmwareLength;
    return layout.longForm && loginSize > kShortLoginWidth ? kLongLoginLength : kShortLoginLength;
}

AnsiString decimal(unsigned value, const char* format)
{
    char text[16];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

AnsiString loginOf(std::string_view data, LoginLayout layout)
{
    // Only a 190-byte block read with the long form can hold a split login. It is joined only when
    // offset 87 is 0 and the marker is present; otherwise the 29-byte short field is read.
    if (data.size() == kLongLoginLength && layout.longForm) {
        if (ByteAt(data, kLogin + kLongLoginHeadWidth) == 0 && ByteAt(data, kLongLoginMarker) == kLongLoginMark)
            return TextField(data, kLogin, kLongLoginHeadWidth) + TextField(data, kLoginTail, kLoginTailWidth);
        return TextField(data, kLogin, kShortLoginWidth);
    }
    return TextField(data, kLogin, kOwnLoginWidth);
}

// User and password: the decoded login split at its first ":", each part
// ending at a NUL like a text box's text.
std::pair<AnsiString, AnsiString> decodeLogin(const AnsiString& login)
{
    std::vector<unsigned char> decoded(login.size() + 1, 0);
    Base64Codec codec;
    const int count = codec.Decode(login.c_str(), decoded.data());
    // For a decoded "ab:c\0d", the user is "ab" and the password "c". Text with no colon becomes
    // the user, with an empty password.
    const std::string_view text(reinterpret_cast<const char*>(decoded.data()),
                                std::min<std::size_t>(static_cast<std::size_t>(count), kDecodedLoginScan));
    const std::size_t colon = text.find(':');
    const auto upToNul = [](std::string_view part) { return AnsiString(part.substr(0, part.find('\0'))); };
    if (colon == std::string_view::npos)
        return {upToNul(text), {}};
    return {upToNul(text.substr(0, colon)), upToNul(text.substr(colon + 1))};
}

}  // namespace

std::optional<AnsiString> BuildWrite(const Settings& settings, std::uint8_t hostFirmware, LoginLayout layout,
                                     const Tell& tell)
{
    // An empty required field is told and ends the build with no frame. A malformed IP address is
    // only told, and the block then carries 255.255.255.255.
    if (settings.group.empty()) {
        tell("用户组为空！");
        return std::nullopt;
    }
    const auto [groupHigh, groupLow] = splitGroup(Trimmed(settings.group));
    if (settings.subGroup.empty()) {
        tell("小组号为空！");
        return std::nullopt;
    }
    const auto subGroup = static_cast<std::uint8_t>(platform::StrToInt(settings.subGroup));
    // With a web address in use, the server IP may be empty.
    if (!settings.useWebAddress && settings.serverIp.empty()) {
        tell("服务器IP为空！");
        return std::nullopt;
    }
    const auto address = platform::InetAddr(Trimmed(settings.serverIp));
    if (!address)
        tell("IP输入有误！");
    if (settings.port.empty()) {
        tell("服务器端口为空！");
        return std::nullopt;
    }
    const auto port = static_cast<std::uint16_t>(platform::StrToInt(Trimmed(settings.port)));

    const AnsiString login = loginText(settings);
    // The warning threshold is 59 characters with the long form and 30 without. The warning does
    // not stop the build.
    const std::size_t warningAbove = layout.longForm ? kLoginWarningAbove : kOwnLoginWidth;
    if (login.size() > warningAbove)
        tell("用户名密码总长度超过限制！请使用短一点的用户名密码。");

    // The block starts all zero, so any field that is not written, and the unused bytes of a short
    // text field, stay 0.
    AnsiString data(blockLength(hostFirmware, login.size(), layout), '\0');
    PutByte(data, kNetworkMode, settings.networkIndex == 0 ? 0 : 1);
    const int communication = settings.communicationIndex;
    // Communication indexes outside 0-2, negative ones included, are written as 0.
    PutByte(data, kCommunicationMode, communication >= 0 && communication <= 2 ? communication : 0);
    PutBigEndian16(data, kGroupHigh, groupHigh);
    PutByte(data, kGroupLow, groupLow);
    PutByte(data, kSubGroup, subGroup);
    const std::array<std::uint8_t, 4> octets = address.value_or(std::array<std::uint8_t, 4>{255, 255, 255, 255});
    for (std::size_t i = 0; i < octets.size(); ++i)
        PutByte(data, kServerIp + i, octets[i]);
    PutBigEndian16(data, kServerPort, port);
    PutByte(data, kDialUpMaster, settings.dialUpMaster ? 1 : 0);
    PutText(data, kDialNumber, kDialNumberWidth, Trimmed(settings.dialNumber));
    PutText(data, kAccessPoint, kAccessPointWidth, Trimmed(settings.accessPoint));
    putLogin(data, login.substr(0, kLongestLogin), layout);
    PutText(data, kStream, kStreamWidth, Trimmed(settings.stream));
    // Only blocks longer than 119 bytes have the web-address fields; an early-firmware block ends
    // where they would start.
    if (data.size() > kUseWebAddress) {
        PutByte(data, kUseWebAddress, settings.useWebAddress ? 1 : 0);
        PutText(data, kWebAddress, kWebAddressWidth, Trimmed(settings.webAddress));
    }
    return ReceiverFrames::BuildFrame("GC", data);
}

std::optional<Shown> ReadBlock(std::string_view data, LoginLayout layout)
{
    // Any other length, or 190 bytes without the long form, yields nothing, so a block of unknown
    // layout is never shown.
    const bool known = data.size() == kEarlyFirmwareLength || data.size() == kShortLoginLength
                       || (layout.longForm && data.size() == kLongLoginLength);
    if (!known)
        return std::nullopt;
    Shown shown;
    shown.networkIndex = ByteAt(data, kNetworkMode) == 0 ? 0 : 1;
    const std::uint8_t communication = ByteAt(data, kCommunicationMode);
    shown.communicationIndex = communication <= 2 ? communication : 0;
    const unsigned groupHigh = ByteAt(data, kGroupHigh) << 8 | ByteAt(data, kGroupHigh + 1);
    // The group shows the word in four digits, then the byte in three: word 1234 and byte 56 show
    // "1234056", which splitGroup takes apart again.
    shown.group = decimal(groupHigh, "%04u") + decimal(ByteAt(data, kGroupLow), "%03u");
    shown.subGroup = decimal(ByteAt(data, kSubGroup), "%03u");
    for (std::size_t i = 0; i < 4; ++i)
        shown.serverIp += (i ? "." : "") + decimal(ByteAt(data, kServerIp + i), "%u");
    // The port is big-endian: bytes 0x1F then 0x90 show "8080".
    shown.port = decimal(ByteAt(data, kServerPort) << 8 | ByteAt(data, kServerPort + 1), "%u");
    shown.dialUpMaster = ByteAt(data, kDialUpMaster) == 1;
    shown.dialNumber = TextField(data, kDialNumber, kDialNumberWidth);
    shown.accessPoint = TextField(data, kAccessPoint, kAccessPointWidth);
    std::tie(shown.corsUser, shown.corsPassword) = decodeLogin(loginOf(data, layout));
    shown.stream = TextField(data, kStream, kStreamWidth);
    // The web-address pair is set only for blocks longer than 119 bytes; an early-firmware block
    // leaves it empty.
    if (data.size() > kEarlyFirmwareLength)
        shown.webAddress.emplace(ByteAt(data, kUseWebAddress) == 1, TextField(data, kWebAddress, kWebAddressWidth));
    return shown;
}

AnsiString BuildApnWrite(std::string_view user, std::string_view password)
{
    AnsiString data(kApnLength, '\0');
    PutText(data, 0, kApnFieldWidth, Trimmed(user));
    PutText(data, kApnFieldWidth, kApnFieldWidth, Trimmed(password));
    return ReceiverFrames::BuildFrame("GA", data);
}

std::optional<std::pair<AnsiString, AnsiString>> ReadApn(std::string_view data)
{
    if (data.size() != kApnLength)
        return std::nullopt;
    return std::pair{TextField(data, 0, kApnFieldWidth), TextField(data, kApnFieldWidth, kApnFieldWidth)};
}

AnsiString BuildBandWrite(int itemIndex)
{
    // The index taken unsigned: no selection (-1) sends 0xFB.
    std::uint32_t code = static_cast<std::uint32_t>(itemIndex);
    // Indexes of 4 and above drop by 4, so item 6 sends code 2. Items 0-3 are sent unchanged, and
    // the second data byte is always 0.
    if (code >= 4)
        code -= 4;
    const char data[2] = {static_cast<char>(code & 0xFF), 0};
    return ReceiverFrames::BuildFrame("GF", std::string_view(data, 2));
}

std::optional<int> BandItem(std::string_view data, std::uint8_t moduleType)
{
    // A reply of any other length gives no item. Module code 2 gives the band minus 4, codes 3 and
    // 4 give the band as it is, and other codes give none. Module type 6 overrides all of this
    // with the band itself.
    if (data.size() != kBandReplyLength)
        return std::nullopt;
    const int band = ByteAt(data, 0);
    const std::uint8_t moduleCode = ByteAt(data, 2);
    std::optional<int> item;
    if (moduleCode == 2)
        item = band - 4;
    else if (moduleCode == 3 || moduleCode == 4)
        item = band;
    if (moduleType == 6)
        item = band;
    return item;
}

std::vector<std::string> TypingWarnings(std::string_view text, const TypingRule& rule)
{
    std::vector<std::string> warnings;
    // At most two warnings come back: one for exceeding the limit, and one for the first character
    // that is neither a digit nor an allowed dot. For "1.2" with dots not allowed, the dot gives
    // that warning once.
    if (text.size() > rule.limit)
        warnings.emplace_back(rule.tooLong);
    for (char c : text) {
        const bool allowed = (c >= '0' && c <= '9') || (rule.dotsAllowed && c == '.');
        if (!allowed) {
            warnings.emplace_back("不能输入非数字字符！");
            break;
        }
    }
    return warnings;
}

}  // namespace ModemBlock
