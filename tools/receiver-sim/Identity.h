#pragma once
// Who the simulated receiver says it is, and its identification replies.
#include <cstdint>
#include <string>

namespace receiver_sim {

struct Identity {
    // 7 or 8 characters. A 7-character number goes out behind a 0 byte in
    // the instrument information.
    std::string machineNumber = "1234567";
    std::uint8_t hostFirmware = 13;
    std::uint8_t moduleFirmware = 21;
    std::uint8_t hardware = 11;
    std::uint8_t boardType = 2;
    std::uint8_t moduleType = 3;
    // 1 and 0 ask for the "C" and "E" suffixes; other values for none.
    std::uint8_t suffixFlag = 1;
    bool extraSuffix = false;
    // Above 38 the instrument information carries module firmware and
    // hardware versions.
    std::uint16_t instrumentDataLength = 40;
    // Data length of the earlier instrument information ("$$SI" with no
    // data). 30 reaches the module firmware and hardware versions; a shorter
    // reply leaves them out.
    std::uint16_t earlierInstrumentDataLength = 30;
};

// The "$$VC" reply.
std::string instrumentInfoReply(const Identity& identity);

// The "$$SH" reply. It carries seven machine-number characters: all of a
// 7-character number, the last seven of an 8-character one.
std::string productInfoReply(const Identity& identity);

// The "$$SI" reply to the earlier instrument query. Like the product
// information, it carries seven machine-number characters.
std::string earlierInstrumentInfoReply(const Identity& identity);

}  // namespace receiver_sim
