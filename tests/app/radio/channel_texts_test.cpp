/*
 * Checks the channel-text helpers: the two default frequency tables, reading a grid cell as a
 * 16-bit code in 25 kHz steps together with its fault, the fault message, turning a code back into
 * text, and the default check over both columns. The tests only call these free functions and
 * share no state.
 */
#include "app/radio/ChannelTexts.h"

#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace ChannelTexts;

// The default frequencies written out in decimal: base + 100 kHz per channel.
ChannelColumn decimalTable(int baseKhz)
{
    // Builds the expected table without going through DefaultTexts. For example, channel 15 from
    // base 459225 is 459225 + 1500 = 460725 kHz, which prints as 460.725 with the fraction padded
    // to three digits.
    ChannelColumn texts;
    for (std::size_t channel = 0; channel < texts.size(); ++channel) {
        const int khz = baseKhz + 100 * static_cast<int>(channel);
        char text[16];
        std::snprintf(text, sizeof text, "%d.%03d", khz / 1000, khz % 1000);
        texts[channel] = text;
    }
    return texts;
}

TEST(ChannelTextsTest, DefaultTablesRunFromTheirBaseInStepsOfOneHundredKilohertz)
{
    const ChannelColumn mhz460 = DefaultTexts(DefaultBand::Mhz460);
    EXPECT_EQ(mhz460, decimalTable(459225));
    // The back() check fixes channel 15 directly, without relying on decimalTable's own
    // arithmetic.
    EXPECT_EQ(mhz460.back(), "460.725");
    const ChannelColumn mhz230 = DefaultTexts(DefaultBand::Mhz230);
    EXPECT_EQ(mhz230, decimalTable(230625));
    EXPECT_EQ(mhz230.back(), "232.125");
}

struct CellCase {
    std::string cell;
    CellFault fault;
    std::uint16_t code;
};

TEST(ChannelTextsTest, CellsReadAsKilohertzOverTwentyFive)
{
    // The cases show the rule. A cell must be exactly seven bytes, each a digit, a point or X.
    // Points are skipped and the digits form kilohertz. The code is that value divided by 25,
    // truncated and kept to 16 bits: 459225 / 25 = 18369, and 9999999 / 25 = 399999 becomes 399999
    // − 393216 = 6783. A cell containing an X reads as 0 with no fault, and nothing after the X is
    // checked. A lone X is accepted even though other one-byte cells are length faults.
    const CellCase cases[] = {
        {"459.225", CellFault::None, 18369},
        {"230.625", CellFault::None, 9225},
        {"000.000", CellFault::None, 0},
        {"X", CellFault::None, 0},
        {"45X.225", CellFault::None, 0},
        {"459.22X", CellFault::None, 0},
        {"X23456a", CellFault::None, 0},  // the walk ends at the X
        {".......", CellFault::None, 0},
        {"4592250", CellFault::None, 52618},  // 183690 keeps its low 16 bits
        {"9999999", CellFault::None, 6783},   // 399999 likewise
        {"1638.37", CellFault::None, 6553},   // the point is only skipped
        {"", CellFault::Length, 0},
        {"459.22", CellFault::Length, 0},
        {"459.2250", CellFault::Length, 0},
        {"x", CellFault::Length, 0},
        {"XX", CellFault::Length, 0},
        {"459,225", CellFault::Character, 0},
        {"459 225", CellFault::Character, 0},
        {"-59.225", CellFault::Character, 0},
        {"459.22x", CellFault::Character, 0},
        {platform::gbk("四9.225"), CellFault::Character, 0},  // two bytes count as two characters
        {platform::gbk("四59.225"), CellFault::Length, 0},
    };
    // Each cell is streamed into the failure output so that a failing case names itself.
    for (const CellCase& c : cases) {
        const CellCode parsed = ParseFrequencyCell(c.cell);
        EXPECT_EQ(parsed.fault, c.fault) << c.cell;
        EXPECT_EQ(parsed.code, c.code) << c.cell;
    }
}

TEST(ChannelTextsTest, CellFaultMessagesNameTheChannelAndDirection)
{
    // A length fault puts a line break between the channel line and the format help; a character
    // fault joins them directly.
    const std::string format = "频率格式为:xxx.xxx(x只能是0~9数字）\r\n必须按格式输入！";
    EXPECT_EQ(CellFaultMessage(0, Direction::Transmit, CellFault::Length), "频道0发射频率输入有误！\r\n" + format);
    EXPECT_EQ(CellFaultMessage(15, Direction::Receive, CellFault::Length), "频道15接收频率输入有误！\r\n" + format);
    EXPECT_EQ(CellFaultMessage(3, Direction::Transmit, CellFault::Character), "频道3发射频率输入有误！" + format);
    EXPECT_EQ(CellFaultMessage(9, Direction::Receive, CellFault::Character), "频道9接收频率输入有误！" + format);
}

TEST(ChannelTextsTest, CodesReadBackAsMegahertzTexts)
{
    // Codes read back as code × 25 kHz with trailing zeros dropped: 40 gives 1000 kHz, shown as 1.
    // The last case shows 65535 × 25 = 1638375 kHz rounded to 1638.38, while 0 keeps the
    // seven-character form.
    const std::pair<std::uint16_t, const char*> cases[] = {
        {0, "000.000"}, {18369, "459.225"}, {18429, "460.725"}, {9225, "230.625"},
        {1, "0.025"},   {40, "1"},          {65535, "1638.38"},
    };
    for (const auto& [code, text] : cases)
        EXPECT_EQ(FrequencyText(code), text) << code;
}

TEST(ChannelTextsTest, DefaultCheckListsDifferingChannelsInAscendingOrder)
{
    const ChannelColumn defaults = DefaultTexts(DefaultBand::Mhz460);
    // Identical columns give only the single all-defaults message.
    EXPECT_EQ(DefaultCheckMessages(defaults, defaults, DefaultBand::Mhz460),
              std::vector<std::string>{"读回频率成功，而且频率值为默认值！"});

    ChannelColumn transmit = defaults;
    ChannelColumn receive = defaults;
    transmit[5] = "000.000";
    transmit[0] = "459.226";
    // Cells are compared as text, so 460.7250 counts as differing from 460.725. The transmit
    // channels set as 5 then 0 come out sorted, and the transmit message comes before the receive
    // one.
    receive[15] = "460.7250";
    EXPECT_EQ(DefaultCheckMessages(transmit, receive, DefaultBand::Mhz460),
              (std::vector<std::string>{"请注意:频道 0, 5,  发射频率非默认值！", "请注意:频道 15,  接收频率非默认值！"}));
    EXPECT_EQ(DefaultCheckMessages(defaults, receive, DefaultBand::Mhz460),
              std::vector<std::string>{"请注意:频道 15,  接收频率非默认值！"});

    // The 460 tables checked against the 230 band differ on every channel in both columns, hence
    // two messages.
    const std::vector<std::string> otherBand = DefaultCheckMessages(defaults, defaults, DefaultBand::Mhz230);
    ASSERT_EQ(otherBand.size(), 2u);
    EXPECT_EQ(otherBand[0], "请注意:频道 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,  发射频率非默认值！");
}

}  // namespace
