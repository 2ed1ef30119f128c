/*
 * Converts between the channel grid's "xxx.xxx" MHz texts and the radio's 16-bit channel codes of
 * 25 kHz each, builds the default tables from a base frequency stepped by 0.1 MHz, and compares a
 * table read back against those defaults. Parsing and printing are inverse through kHz: "459.225"
 * parses to 459225 kHz, which is code 18369, and FrequencyText(18369) gives back 459.225.
 */
#include "app/radio/ChannelTexts.h"

#include "platform/text/FloatFormat.h"

namespace ChannelTexts {

namespace {

constexpr std::size_t kFrequencyTextLength = 7;
constexpr char kNoFrequency = 'X';
constexpr std::uint32_t kKhzPerCode = 25;
constexpr double kMhzPerKhz = 0.001;
constexpr double kChannelSpacingMhz = 0.1;
constexpr int kTextPrecision = 6;
constexpr int kTextExponentDigits = 3;

// General format with six significant digits, enough to hide the single-precision noise of the
// accumulated defaults.
std::string frequencyText(float mhz)
{
    return platform::FloatToStrGeneral(mhz, kTextPrecision, kTextExponentDigits);
}

float defaultBase(DefaultBand band)
{
    return band == DefaultBand::Mhz460 ? 459.225f : 230.625f;
}

std::string channelList(const std::vector<std::size_t>& channels)
{
    std::string list;
    for (std::size_t channel : channels)
        list += std::to_string(channel) + ", ";
    return list;
}

}  // namespace

ChannelColumn DefaultTexts(DefaultBand band)
{
    ChannelColumn texts;
    // Each step adds 0.1 in double and rounds back to float, so later channels carry the float
    // rounding of every earlier step, not base + 0.1 × i computed exactly.
    float mhz = defaultBase(band);
    for (std::string& text : texts) {
        text = frequencyText(mhz);
        mhz = static_cast<float>(mhz + kChannelSpacingMhz);
    }
    return texts;
}

CellCode ParseFrequencyCell(std::string_view cell)
{
    // A 7-character cell is checked character by character below; the only shorter cell accepted
    // is "X" alone.
    if (cell.size() != kFrequencyTextLength && cell != std::string_view(&kNoFrequency, 1))
        return {CellFault::Length, 0};
    std::uint32_t khz = 0;
    for (char c : cell.substr(0, kFrequencyTextLength)) {
        if (c == '.')
            continue;
        if (c == kNoFrequency) {
            // An X resets any digits already read, so "45X.225" is code 0; a bad character before
            // the X is still reported.
            khz = 0;
            break;
        }
        if (c < '0' || c > '9')
            return {CellFault::Character, 0};
        khz = khz * 10 + static_cast<std::uint32_t>(c - '0');
    }
    // At most 7 digits, so khz fits easily in 32 bits; only the cast to 16 bits can lose high
    // bits, as with "9999999".
    return {CellFault::None, static_cast<std::uint16_t>(khz / kKhzPerCode)};
}

std::string CellFaultMessage(std::size_t channel, Direction direction, CellFault fault)
{
    const bool transmit = direction == Direction::Transmit;
    std::string field = transmit ? "发射频率输入有误！" : "接收频率输入有误！";
    if (fault == CellFault::Length)
        field += "\r\n";
    return "频道" + std::to_string(channel) + field + "频率格式为:xxx.xxx(x只能是0~9数字）\r\n" + "必须按格式输入！";
}

std::string FrequencyText(std::uint16_t code)
{
    if (code == 0)
        return "000.000";
    // The product is computed in double and then narrowed to float before it is formatted.
    return frequencyText(static_cast<float>(code * kKhzPerCode * kMhzPerKhz));
}

std::vector<std::string> DefaultCheckMessages(const ChannelColumn& transmit, const ChannelColumn& receive,
                                              DefaultBand band)
{
    const ChannelColumn defaults = DefaultTexts(band);
    std::vector<std::size_t> transmitDiffers;
    std::vector<std::size_t> receiveDiffers;
    // Texts are compared exactly, so "459.2250" or a float text formatted differently counts as
    // non-default; channels are reported counted from 0.
    for (std::size_t channel = 0; channel < defaults.size(); ++channel) {
        if (transmit[channel] != defaults[channel])
            transmitDiffers.push_back(channel);
        if (receive[channel] != defaults[channel])
            receiveDiffers.push_back(channel);
    }
    std::vector<std::string> messages;
    if (!transmitDiffers.empty())
        messages.push_back("请注意:频道 " + channelList(transmitDiffers) + " 发射频率非默认值！");
    if (!receiveDiffers.empty())
        messages.push_back("请注意:频道 " + channelList(receiveDiffers) + " 接收频率非默认值！");
    if (messages.empty())
        messages.push_back("读回频率成功，而且频率值为默认值！");
    return messages;
}

}  // namespace ChannelTexts
