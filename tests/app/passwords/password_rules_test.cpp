/*
 * Checks the password rules and frames apart from any window. RemotePasswordRefusal tests
 * emptiness first, then that the confirmation matches, then that only letters and digits are used.
 * The remote password goes out as the lower-case hex MD5 of its text. The WiFi password is limited
 * in bytes and sent next to a fixed old password. WifiAnswerIn finds the WiFi reply in a received
 * piece, and WifiStatusMessage maps the reply's status to a text.
 */
#include "app/passwords/PasswordRules.h"

#include "app/link/ReceiverFrames.h"
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

#include <string>

using namespace PasswordRules;

namespace {

TEST(PasswordRules, TheRemotePasswordIsCheckedInOrder)
{
    const struct {
        std::string password, confirmation;
        std::optional<std::string> refusal;
    } cases[] = {
        {"", "", "密码不可为空！"},
        {"", "abc", "密码不可为空！"},
        {"abc1", "abc2", "两次输入的密码不一致！"},
        {"ab c", "ab c", "密码只能由字母和数字组成！"},
        {platform::gbk("密码1"), platform::gbk("密码1"), "密码只能由字母和数字组成！"},
        {"pass_1", "pass_1", "密码只能由字母和数字组成！"},
        {"Abc123xyZ", "Abc123xyZ", std::nullopt},
        {std::string(300, 'a'), std::string(300, 'a'), std::nullopt},
    };
    // The GBK case shows that non-ASCII letters count as neither letters nor digits. The
    // 300-character case shows there is no upper length.
    for (const auto& c : cases)
        EXPECT_EQ(RemotePasswordRefusal(c.password, c.confirmation), c.refusal) << c.password;
}

TEST(PasswordRules, TheRemotePasswordGoesAsItsLowerCaseMd5Text)
{
    EXPECT_EQ(Md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    const AnsiString frame = RemotePasswordFrame("abc");
    // 41 bytes: a 6-byte head whose length word is 0x20 (32), the 32 hex characters, one checksum
    // byte and CR LF.
    ASSERT_EQ(frame.size(), 41u);
    EXPECT_EQ(frame.substr(0, 6), std::string("$$IC\x20\x00", 6));
    EXPECT_EQ(frame.substr(6, 32), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_TRUE(ReceiverFrames::ChecksumOk(frame));
    EXPECT_EQ(frame.substr(39), "\r\n");
}

TEST(PasswordRules, TheWifiPasswordHasEightToThirtyBytes)
{
    const struct {
        std::size_t length;
        std::optional<std::string> refusal;
    } cases[] = {
        {0, "密码不可为空！"},
        {7, "密码长度不能小于8个字符"},
        {8, std::nullopt},
        {30, std::nullopt},
        {31, "密码长度不能大于30个字符"},
    };
    // The bounds 8 and 30 both pass; 7 and 31 are refused with their own texts.
    for (const auto& c : cases)
        EXPECT_EQ(WifiPasswordRefusal(std::string(c.length, 'w')), c.refusal) << c.length;
    // Length is counted in bytes: six GBK characters are 12 bytes, inside 8 to 30.
    EXPECT_EQ(WifiPasswordRefusal(platform::gbk("无线密码很长")), std::nullopt) << "12 bytes";
}

TEST(PasswordRules, TheWifiFrameCarriesTheFactoryAndTheNewPassword)
{
    const AnsiString frame = WifiPasswordFrame(std::string(30, 'n'));
    // 69 bytes: a 6-byte head with length 0x3C (60), a 30-byte old field, a 30-byte new field,
    // checksum and CR LF.
    ASSERT_EQ(frame.size(), 69u);
    EXPECT_EQ(frame.substr(0, 6), std::string("$$GY\x3C\x00", 6));
    const std::string oldField = frame.substr(6, 30);
    // The old password fills 26 bytes and the last four bytes of its field are zeros.
    EXPECT_EQ(oldField.find('\0'), 26u);
    EXPECT_EQ(oldField.substr(26), std::string(4, '\0'));
    EXPECT_EQ(frame.substr(36, 30), std::string(30, 'n'));
    EXPECT_TRUE(ReceiverFrames::ChecksumOk(frame));
    // A shorter new password is padded with zeros to its 30 bytes.
    EXPECT_EQ(WifiPasswordFrame("12345678").substr(36, 30), "12345678" + std::string(22, '\0'));
}

// A whole reply is the answer only from its start; the rest of a package
// holds it wherever it stands.
TEST(PasswordRules, TheWifiAnswerWithinAPiece)
{
    // The WiFi reply is 10 bytes: head, length 1, the status byte, checksum and CR LF.
    const std::string answer("$$GY\x01\x00\x03\x00\r\n", 10);
    const std::string ggaTail = "9295,E,1,10,0.9,42.5,M,-3.2,M,,*4A\r\n";
    const struct {
        std::string piece;
        bool whole;
        std::optional<std::size_t> answerAt;
    } cases[] = {
        {answer, true, 0},
        {answer.substr(0, 7), false, 0},
        {answer.substr(0, 6), false, std::nullopt},
        {"x" + answer, true, std::nullopt},
        {"x" + answer, false, 1},
        {ggaTail + answer, false, ggaTail.size()},
        {"$$GY\x02" + ggaTail + answer, false, ggaTail.size() + 5},
        {std::string("$$GY\x02\x00\x03\x00\x00\r\n", 11), true, std::nullopt},
        {std::string("$$GY\x02\x00\x03\x00\x00\r\n", 11), false, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::optional<std::string_view> found = WifiAnswerIn(c.piece, c.whole);
        ASSERT_EQ(found.has_value(), c.answerAt.has_value()) << c.piece;
        if (found) {
            EXPECT_EQ(found->data(), c.piece.data() + *c.answerAt) << c.piece;
            // The found view runs from the reply to the end of the piece; it is not cut to the
            // reply's own length.
            EXPECT_EQ(found->size(), c.piece.size() - *c.answerAt) << c.piece;
        }
    }
    EXPECT_EQ(WifiStatusMessage(0), "密码设置成功");
    EXPECT_EQ(WifiStatusMessage(3), "旧的WiFi密码不正确");
    // Statuses 0 to 3 have texts; 4 has none, and the page then shows nothing.
    EXPECT_EQ(WifiStatusMessage(4), std::nullopt);
}

}  // namespace
