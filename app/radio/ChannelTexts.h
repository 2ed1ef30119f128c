#pragma once
// The channel table as the window shows it: frequency texts "xxx.xxx" (MHz)
// or "X" in the grid, the channel codes they stand for, the default tables
// and the check of a table against them. Texts are UTF-8; cell texts as the
// user typed them are GBK bytes.
#include "app/radio/RadioFrames.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ChannelTexts {

using ChannelColumn = std::array<std::string, RadioFrames::kChannels>;

enum class DefaultBand { Mhz460, Mhz230 };

// Channel i at base + 0.1 × i MHz (459.225 or 230.625), accumulated in
// single precision as the radio's tables were made.
ChannelColumn DefaultTexts(DefaultBand band);

enum class CellFault { None, Length, Character };
struct CellCode {
    CellFault fault = CellFault::None;
    std::uint16_t code = 0;
};
// A cell holds 7 characters or "X". Points are skipped, an X anywhere means
// no frequency (code 0), digits read as kHz; the code is kHz / 25, kept to
// its low 16 bits.
CellCode ParseFrequencyCell(std::string_view cell);

enum class Direction { Transmit, Receive };
// The message for a bad cell of a channel counted from 0.
std::string CellFaultMessage(std::size_t channel, Direction direction, CellFault fault);

// "000.000" for code 0, else the frequency in MHz in the general format.
std::string FrequencyText(std::uint16_t code);

// The messages of the check of a table read back against the defaults:
// one for the transmit channels that differ, then one for the receive
// channels, or one saying all are defaults.
std::vector<std::string> DefaultCheckMessages(const ChannelColumn& transmit, const ChannelColumn& receive,
                                              DefaultBand band);

}  // namespace ChannelTexts
