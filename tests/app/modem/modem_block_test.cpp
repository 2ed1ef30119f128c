/*
 * Checks ModemBlock, which turns modem settings into a receiver write frame and reads the block
 * back for display. BuildWrite validates the settings in a fixed order and reports problems
 * through a message callback. It returns no frame when a check stops the write and throws
 * Exception when a number cannot be converted. The block holds 119, 160 or 190 data bytes
 * depending on the host firmware and the Base64 login length, and ReadBlock accepts only the
 * lengths its LoginLayout knows. APN, band and typing helpers are covered at the end.
 */
#include "app/modem/ModemBlock.h"

#include "app/link/ReceiverFrames.h"
#include "platform/text/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ModemBlock;

namespace {

// With longForm true, a login too long for its first field continues at data offset 160 in a
// 190-byte block; with false, it stays in one 30-character field.
constexpr LoginLayout kLongForm{true};
constexpr LoginLayout kOwnField{false};

// Settings that pass every check, so each test changes only what it is about.
Settings defaults()
{
    Settings s;
    s.networkIndex = 1;
    s.communicationIndex = 0;
    s.group = "0020001";
    s.subGroup = "001";
    s.serverIp = "192.0.2.10";
    s.port = "9000";
    s.dialNumber = "1234567890";
    s.accessPoint = "CMNET";
    s.corsUser = "123";
    s.corsPassword = "739";
    s.stream = "RTCM";
    s.webAddress = "cors.example.com";
    return s;
}

// A login "user:password" of n bytes: its Base64 text has 4 * ceil(n / 3)
// characters.
Settings withLoginBytes(std::size_t n)
{
    // The user is n - 2 letters, followed by ':' and "p", giving n bytes; 22 bytes give 4 * 8 = 32
    // Base64 characters.
    Settings s = defaults();
    s.corsUser = std::string(n - 2, 'u');
    s.corsPassword = "p";
    return s;
}

struct Built {
    std::optional<AnsiString> frame;
    std::vector<std::string> told;
};

// Runs BuildWrite with a callback that records every message, defaulting to firmware 13 and the
// long form.
Built build(const Settings& settings, std::uint8_t hostFirmware = 13, LoginLayout layout = kLongForm)
{
    Built built;
    built.frame = BuildWrite(settings, hostFirmware, layout, [&](const std::string& m) { built.told.push_back(m); });
    return built;
}

// Frame offset is data offset + 6, skipping the four-byte head and the two-byte length word.
unsigned byteAt(const AnsiString& frame, std::size_t dataOffset)
{
    return static_cast<unsigned char>(frame.at(dataOffset + 6));
}

// Dereferences HeldData, so it is used only on frames built whole.
std::string dataOf(const AnsiString& frame)
{
    return std::string(*ReceiverFrames::HeldData(frame));
}

// The digits before the last three form a big-endian word in data bytes 2 and 3, and the last
// three form a byte at 4, so "0020001" gives 20 = 0x0014 and 1. Surrounding spaces are ignored,
// and the read-back pads the group to seven digits.
TEST(ModemBlock, GroupNumbersAreSplitIntoAWordAndAByteAndShownBack)
{
    const struct {
        const char* group;
        unsigned high0, high1, low;
        const char* shown;
    } cases[] = {
        {"0020001", 0x00, 0x14, 0x01, "0020001"},
        {"0020567", 0x00, 0x14, 0x37, "0020055"},  // the last three digits keep their low 8 bits
        {" 9999255 ", 0x27, 0x0F, 0xFF, "9999255"},
        {"12", 0x00, 0x00, 12, "0000012"},  // no digits before the last three: the word is 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.group);
        Settings s = defaults();
        s.group = c.group;
        const Built built = build(s);
        ASSERT_TRUE(built.frame);
        EXPECT_EQ(byteAt(*built.frame, 2), c.high0);
        EXPECT_EQ(byteAt(*built.frame, 3), c.high1);
        EXPECT_EQ(byteAt(*built.frame, 4), c.low);
        EXPECT_EQ(ReadBlock(dataOf(*built.frame), kLongForm)->group, c.shown);
    }
}

// Frame size is the data length plus 9 for head, length word, checksum and CR LF, so 169 means a
// 160-byte block, 199 one of 190 and 128 one of 119. Under firmware 13 and the long form, a login
// of up to 28 characters takes the 160 block with 0 at data byte 88, and a longer one takes the
// 190 block with 0xAA there. Firmware 12 always builds 119 bytes. The own-field layout never grows
// the block and warns once the login passes 30 characters.
TEST(ModemBlock, TheBlockLengthFollowsTheFirmwareAndTheLoginLength)
{
    const struct {
        std::size_t loginBytes;  // of "user:password"
        std::uint8_t firmware;
        LoginLayout layout;
        std::size_t frameSize;
        unsigned marker;  // data byte 88
        bool warned;
    } cases[] = {
        {21, 13, kLongForm, 169, 0x00, false},  // 28 login characters: short form
        {22, 13, kLongForm, 199, 0xAA, false},  // 32: long form
        {42, 13, kLongForm, 199, 0xAA, false},  // 56
        {43, 13, kLongForm, 199, 0xAA, true},   // 60: warned, 57 sent
        {21, 12, kLongForm, 128, 0x00, false},
        {22, 12, kLongForm, 128, 0xAA, false},  // long form cut at the early block's end
        {21, 13, kOwnField, 169, 0x00, false},
        {22, 13, kOwnField, 169, 0x41, true},   // 32 characters in a field of 30: "A" is the 30th
        {22, 12, kOwnField, 128, 0x41, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.loginBytes << " bytes, firmware " << int(c.firmware)
                                          << (c.layout.longForm ? " long" : " own"));
        const Built built = build(withLoginBytes(c.loginBytes), c.firmware, c.layout);
        ASSERT_TRUE(built.frame);
        const AnsiString& frame = *built.frame;
        ASSERT_EQ(frame.size(), c.frameSize);
        EXPECT_EQ(ReceiverFrames::DataLength(frame), c.frameSize - 9);
        EXPECT_TRUE(ReceiverFrames::ChecksumOk(frame));
        EXPECT_EQ(frame.substr(frame.size() - 2), "\r\n");
        EXPECT_EQ(byteAt(frame, 88), c.marker);
        EXPECT_EQ(built.told, c.warned ? std::vector<std::string>{"用户名密码总长度超过限制！请使用短一点的用户名密码。"}
                                       : std::vector<std::string>{});
    }
}

// In the long form the first 28 characters sit at 59 to 86, with a NUL at 87, and the rest
// continue at 160 followed by zeros to the end. A 60-character login draws a warning and only 57
// characters go out: 28 at 59 and 29 at 160 to 188, which leaves byte 189 as NUL.
TEST(ModemBlock, TheLoginIsBase64AndTheLongFormContinuesAtOffset160)
{
    // "uuuuuuuuuuuuuuuuuuuu:p" is 22 bytes, 32 Base64 characters.
    const Built built = build(withLoginBytes(22));
    const std::string data = dataOf(*built.frame);
    const std::string login = "dXV1dXV1dXV1dXV1dXV1dXV1dXU6cA==";
    EXPECT_EQ(data.substr(59, 28), login.substr(0, 28));
    EXPECT_EQ(data[87], '\0');
    EXPECT_EQ(data.substr(160, 4), login.substr(28));
    EXPECT_EQ(data.substr(164, 26), std::string(26, '\0'));

    const Built early = build(withLoginBytes(22), 12);
    EXPECT_EQ(dataOf(*early.frame).substr(59, 30), login.substr(0, 28) + '\0' + '\xAA')
        << "an early block carries only the first 28 characters";

    const Built own = build(withLoginBytes(22), 13, kOwnField);
    EXPECT_EQ(dataOf(*own.frame).substr(59, 30), login.substr(0, 30));

    const Built tooLong = build(withLoginBytes(60));
    const std::string longData = dataOf(*tooLong.frame);
    EXPECT_EQ(longData.size(), 190u);
    EXPECT_NE(longData[188], '\0') << "57 characters are sent";
    EXPECT_EQ(longData[189], '\0');
}

// Messages come in check order, and a check that stops the write ends it before later checks run:
// with an empty group, the bad IP "x" is never reported. An IP that fails to parse, or the
// broadcast address, only warns, and the frame goes out with 0xFF in all four IP bytes. With a web
// address in use, an empty IP warns instead of stopping the write.
TEST(ModemBlock, ChecksStopOrWarnInTheirOrder)
{
    const std::string ipWrong = "IP输入有误！";
    const struct {
        const char* name;
        void (*change)(Settings&);
        std::vector<std::string> told;
        bool sent;
    } cases[] = {
        {"empty group", [](Settings& s) { s.group = ""; s.serverIp = "x"; }, {"用户组为空！"}, false},
        {"empty sub-group", [](Settings& s) { s.subGroup = ""; }, {"小组号为空！"}, false},
        {"empty IP", [](Settings& s) { s.serverIp = ""; }, {"服务器IP为空！"}, false},
        {"empty IP, web address", [](Settings& s) { s.serverIp = ""; s.useWebAddress = true; }, {ipWrong}, true},
        {"invalid IP", [](Settings& s) { s.serverIp = "300.1.1.1"; }, {ipWrong}, true},
        {"broadcast IP", [](Settings& s) { s.serverIp = "255.255.255.255"; }, {ipWrong}, true},
        {"IP with text after it", [](Settings& s) { s.serverIp = "1.2.3.4 x"; }, {ipWrong}, true},
        {"invalid IP, empty port", [](Settings& s) { s.serverIp = "a"; s.port = ""; },
         {ipWrong, "服务器端口为空！"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = defaults();
        c.change(s);
        const Built built = build(s);
        EXPECT_EQ(built.told, c.told);
        EXPECT_EQ(built.frame.has_value(), c.sent);
        if (built.frame && !c.told.empty()) {
            EXPECT_EQ(dataOf(*built.frame).substr(6, 4), "\xFF\xFF\xFF\xFF");
        }
    }
}

// A group with a letter, a sub-group with a trailing space, a port with a letter, a group of only
// spaces and an eleven-digit port all make BuildWrite throw Exception instead of reporting a
// message.
TEST(ModemBlock, NumbersTheClassLibraryCannotConvertEndTheWriteWithItsError)
{
    for (auto change : {+[](Settings& s) { s.group = "00a0001"; }, +[](Settings& s) { s.subGroup = "1 "; },
                        +[](Settings& s) { s.port = "90x"; }, +[](Settings& s) { s.group = "   "; },
                        +[](Settings& s) { s.port = "99999999999"; }}) {
        Settings s = defaults();
        change(s);
        EXPECT_THROW(build(s), Exception);
    }
}

// Data bytes 0 and 1 hold the network and communication indexes, 6 to 9 the trimmed IP, 10 and 11
// the port, and 12 the dial-up master flag. Bytes 13 to 28 hold the dial number cut to 16 digits,
// 29 to 58 the access point, and 119 the web address flag. The GBK user bytes survive the Base64
// round trip.
TEST(ModemBlock, EveryFieldIsSentAtItsOffsetAndShownBack)
{
    Settings s = defaults();
    s.networkIndex = 0;
    s.communicationIndex = 2;
    s.serverIp = " 10.20.30.40 ";
    s.port = "65535";
    s.dialUpMaster = true;
    s.dialNumber = "12345678901234567";  // 17 digits: cut at 16
    s.accessPoint = std::string(30, 'a');
    s.corsUser = "\xD3\xC3\xBB\xA7";  // GBK
    s.corsPassword = "pw:x";
    s.stream = "RTCM32";
    s.useWebAddress = true;
    s.webAddress = "cors.example.com";
    const Built built = build(s);
    const std::string data = dataOf(*built.frame);
    EXPECT_EQ(data.substr(0, 2), std::string("\x00\x02", 2));
    EXPECT_EQ(data.substr(6, 6), "\x0A\x14\x1E\x28\xFF\xFF");
    EXPECT_EQ(data[12], 1);
    EXPECT_EQ(data.substr(13, 16), "1234567890123456");
    EXPECT_EQ(data.substr(29, 30), std::string(30, 'a'));
    EXPECT_EQ(data[119], 1);

    const Shown shown = *ReadBlock(data, kLongForm);
    EXPECT_EQ(shown.networkIndex, 0);
    EXPECT_EQ(shown.communicationIndex, 2);
    EXPECT_EQ(shown.subGroup, "001");
    EXPECT_EQ(shown.serverIp, "10.20.30.40");
    EXPECT_EQ(shown.port, "65535");
    EXPECT_TRUE(shown.dialUpMaster);
    EXPECT_EQ(shown.dialNumber, "1234567890123456");
    EXPECT_EQ(shown.accessPoint, std::string(30, 'a'));
    EXPECT_EQ(shown.corsUser, "\xD3\xC3\xBB\xA7");
    EXPECT_EQ(shown.corsPassword, "pw:x") << "split at the first colon only";
    EXPECT_EQ(shown.stream, "RTCM32");
    EXPECT_EQ(shown.webAddress, std::make_pair(true, AnsiString("cors.example.com")));
}

// ReadBlock picks the layout from the data length. An unknown communication mode reads as 0 and
// four 0xFF bytes read as 255.255.255.255. A 160-byte block gives a web address flagged false and
// empty, while a 119-byte block gives none. Without 0xAA at byte 88, a 190-byte block takes the
// login from the 29 characters at 59. The own-field layout rejects 190, and any other length is
// rejected. A login that is not valid Base64 clears both user and password.
TEST(ModemBlock, RepliesAreReadByTheirLength)
{
    std::string data(160, '\0');
    data[1] = 7;  // no such communication mode
    data.replace(6, 4, "\xFF\xFF\xFF\xFF");
    data.replace(59, 8, "YWI6Y2Q=");  // "ab:cd"
    data[67] = '\xFF';
    const Shown shown = *ReadBlock(data, kLongForm);
    EXPECT_EQ(shown.communicationIndex, 0);
    EXPECT_EQ(shown.networkIndex, 0);
    EXPECT_EQ(shown.serverIp, "255.255.255.255");
    EXPECT_EQ(shown.corsUser, "ab");
    EXPECT_EQ(shown.corsPassword, "cd");
    EXPECT_EQ(shown.webAddress, std::make_pair(false, AnsiString()));

    EXPECT_FALSE(ReadBlock(data.substr(0, 119), kLongForm)->webAddress) << "119 carries no web address";
    std::string unmarked(190, '\0');
    unmarked.replace(59, 29, std::string(29, 'Q'));
    unmarked.replace(160, 4, "QUFB");
    EXPECT_EQ(ReadBlock(unmarked, kLongForm)->corsUser.size(), 21u) << "29 characters without the marker";
    EXPECT_FALSE(ReadBlock(unmarked, kOwnField)) << "the earlier release knows no 190";
    for (std::size_t length : {0u, 1u, 118u, 120u, 159u, 161u, 189u, 191u})
        EXPECT_FALSE(ReadBlock(std::string(length, '\x01'), kLongForm)) << length;

    std::string notBase64(160, '\0');
    notBase64.replace(59, 4, "a b:");
    const Shown cleared = *ReadBlock(notBase64, kLongForm);
    EXPECT_EQ(cleared.corsUser, "");
    EXPECT_EQ(cleared.corsPassword, "");
}

// Each APN field is 50 bytes with no terminator: input is trimmed and cut to 50, giving a 100-byte
// block in a 109-byte frame. On reading, each field ends at its first 0xFF or NUL, and a reply
// shorter than 100 bytes gives nothing.
TEST(ModemBlock, ApnFieldsAreFiftyBytesEach)
{
    const AnsiString frame = BuildApnWrite(std::string(50, 'u'), " " + std::string(51, 'p') + " ");
    ASSERT_EQ(frame.size(), 109u);
    EXPECT_TRUE(ReceiverFrames::ChecksumOk(frame));
    const std::string data = dataOf(frame);
    EXPECT_EQ(data, std::string(50, 'u') + std::string(50, 'p')) << "50 bytes without terminator; 51 cut to 50";
    EXPECT_EQ(ReadApn(data), std::make_pair(AnsiString(50, 'u'), AnsiString(50, 'p')));

    std::string reply(100, '\0');
    reply.replace(0, 5, "pond\xFF");
    reply.replace(50, 3, "abc");
    EXPECT_EQ(ReadApn(reply), std::make_pair(AnsiString("pond"), AnsiString("abc")));
    EXPECT_FALSE(ReadApn(std::string(99, 'x')));
}

// A band write is two data bytes, the code then 0, in an 11-byte frame; items 4 and 7 send the
// same codes as 0 and 3. Replies map band, module code and module type to a list item, some
// pairings give no item, and data under three bytes gives nothing.
TEST(ModemBlock, BandCodesAndTheListItemsRepliesSelect)
{
    const struct {
        int item;
        char code;
    } writes[] = {{0, 0}, {3, 3}, {4, 0}, {7, 3}, {-1, '\xFB'}};
    for (const auto& w : writes) {
        const AnsiString frame = BuildBandWrite(w.item);
        ASSERT_EQ(frame.size(), 11u);
        EXPECT_EQ(frame.substr(6, 2), std::string({w.code, '\0'})) << w.item;
        EXPECT_TRUE(ReceiverFrames::ChecksumOk(frame));
    }
    const struct {
        unsigned char band, moduleCode, moduleType;
        std::optional<int> item;
    } replies[] = {
        {5, 2, 3, 1}, {5, 3, 3, 5}, {2, 4, 0xFF, 2}, {5, 9, 3, std::nullopt}, {5, 9, 6, 5}, {5, 2, 6, 5},
    };
    for (const auto& r : replies) {
        const std::string data{static_cast<char>(r.band), '\x00', static_cast<char>(r.moduleCode)};
        EXPECT_EQ(BandItem(data, r.moduleType), r.item) << int(r.band) << "/" << int(r.moduleCode);
    }
    EXPECT_FALSE(BandItem(std::string(2, '\x02'), 6));
}

// The length warning comes first, and at most one non-digit warning follows however many bad
// characters there are. The IP rule accepts a dotted address of 15 characters without warning, and
// empty input warns of nothing.
TEST(ModemBlock, TypingWarningsNameTheLengthThenTheFirstBadCharacter)
{
    const TypingRule ip{15, "IP超过长度！", true};
    const TypingRule group{7, "用户组号超过长度！", false};
    const std::string notDigit = "不能输入非数字字符！";
    EXPECT_EQ(TypingWarnings("192.168.100.200", ip), std::vector<std::string>{});
    EXPECT_EQ(TypingWarnings("192.168.100.2000", ip), std::vector<std::string>{"IP超过长度！"});
    EXPECT_EQ(TypingWarnings("1.2.a.b", ip), std::vector<std::string>{notDigit});
    EXPECT_EQ(TypingWarnings("0020001", group), std::vector<std::string>{});
    EXPECT_EQ(TypingWarnings("00.0001x", group), (std::vector<std::string>{"用户组号超过长度！", notDigit}));
    EXPECT_EQ(TypingWarnings("", group), std::vector<std::string>{});
}

}  // namespace
