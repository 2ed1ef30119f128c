#pragma once
// The data-link modem's records: the block of type GC (network and
// communication mode, group numbers, server, dial-up number, access point,
// the correction service's login as Base64, stream name, web address), the
// APN block (GA) and the band frames (GF), built from the page's texts and
// read back from the receiver's replies. Texts are GBK bytes.
#include "platform/text/AnsiString.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ModemBlock {

// The page's settings as the user left them (texts untrimmed).
struct Settings {
    int networkIndex = 1;        // ComboBox2; -1 for no selection
    int communicationIndex = 0;  // ComboBox3; -1 for no selection
    AnsiString group;            // Edit5, up to 7 digits
    AnsiString subGroup;         // Edit6
    AnsiString serverIp;         // Edit7
    AnsiString port;             // Edit8
    bool dialUpMaster = false;   // CheckBox1
    AnsiString dialNumber;       // Edit9
    AnsiString accessPoint;      // Edit10
    AnsiString corsUser;         // Edit11
    AnsiString corsPassword;     // Edit12
    AnsiString stream;           // Edit13
    bool useWebAddress = false;  // CheckBox2
    AnsiString webAddress;       // Edit20
};

// How the block carries the login text. The long form continues a login of
// more than 29 characters at data offset 160 (block length 190); without it
// the login has 30 bytes of its own at offsets 59-88.
struct LoginLayout {
    bool longForm;
};

// Shows a message (UTF-8) to the user and returns when it was seen.
using Tell = std::function<void(const std::string& message)>;

// The "$$GC" frame that writes the block, its length chosen by the host
// firmware version. Each check tells its message in turn: a refusal ends
// with none (nothing is sent), a warning goes on. A number the class
// library cannot convert throws Exception.
std::optional<AnsiString> BuildWrite(const Settings& settings, std::uint8_t hostFirmware, LoginLayout layout,
                                     const Tell& tell);

// The block a "$$GC" reply shows: the data of a length the release knows
// (119, 160, and 190 with the long form), or none.
struct Shown {
    int networkIndex = 0;
    int communicationIndex = 0;
    AnsiString group;
    AnsiString subGroup;
    AnsiString serverIp;
    AnsiString port;
    bool dialUpMaster = false;
    AnsiString dialNumber;
    AnsiString accessPoint;
    AnsiString corsUser;
    AnsiString corsPassword;
    AnsiString stream;
    // Lengths 160 and 190 only.
    std::optional<std::pair<bool, AnsiString>> webAddress;  // {in use, address}
};
std::optional<Shown> ReadBlock(std::string_view data, LoginLayout layout);

// The "$$GA" frame that writes the APN user and password, 50 bytes each.
AnsiString BuildApnWrite(std::string_view user, std::string_view password);
// The user and password a "$$GA" reply of length 100 carries.
std::optional<std::pair<AnsiString, AnsiString>> ReadApn(std::string_view data);

// The "$$GF" frame that sets the band of the band list's item (-1: none).
AnsiString BuildBandWrite(int itemIndex);
inline constexpr std::size_t kBandReplyLength = 3;
// The band list item a "$$GF" reply of length 3 selects, by the module
// code it carries and the module type identification found; none leaves
// the list as it is.
std::optional<int> BandItem(std::string_view data, std::uint8_t moduleType);

// A check made while the user types into one of Edit5 - Edit9: the warnings
// it shows (too long, then a character not allowed), the text left as it is.
struct TypingRule {
    std::size_t limit;
    const char* tooLong;
    bool dotsAllowed;
};
std::vector<std::string> TypingWarnings(std::string_view text, const TypingRule& rule);

}  // namespace ModemBlock
