#pragma once
// The simulated receiver's firmware upgrade. Woken by start frames
// ("$$VS" 01 B T XOR CR LF, T 1 host, 0 module), it answers after a
// scripted number of repeats with its family code and, when scripted, a
// request for fast mode (512-byte numbered blocks at 115200 baud). Then it
// takes blocks ("$$VX") in the layout of its family (088: n + 9 bytes, 098:
// 267 bytes) or of fast mode (521 bytes), checks each one's layout, length,
// address or number, XOR and fill, and acknowledges it ("$$VX" 01, status,
// the block's start address) as the script says. What it accepted is put
// together into the image it received.
//
// A block that fails a check, or that comes while the tool's line speed is
// not the receiver's, is a fault: answered with status 1, or not at all
// when the speeds differ (the receiver would read garbage). A block the
// receiver did not ask for is a fault too.
#include "tools/receiver-sim/PageState.h"
#include "tools/receiver-sim/Request.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace receiver_sim {

class ReceiverSimulator;

// How the receiver answers one block.
enum class UpgradeAck {
    Accept,             // status 0 with the block's address
    WrongAddress,       // status 0 with another address
    TransmissionError,  // status 1
    WriteError,         // status 2
    OtherStatus,        // status 9
    Silent,             // no answer
};

struct UpgradeState {
    // The script.
    std::uint8_t family = 98;
    bool fastRequest = false;
    bool answersStart = true;
    unsigned startFramesUnanswered = 0;  // start frames it lets pass before answering
    std::deque<UpgradeAck> acks{};         // for the next good blocks; then every good block is accepted

    // What it saw.
    unsigned startFrames = 0;
    std::vector<std::uint8_t> trailerBytes{};  // B of each start frame
    std::optional<std::uint8_t> targetCode{};  // T of the last start frame
    std::vector<std::string> blocks{};         // every block as received
    std::string image{};                       // the accepted data, by address or number
    std::vector<std::string> faults{};
    unsigned speed = 19200;    // the rate the receiver talks at
    bool lastBlockSeen = false;  // a block shorter than a full one ended the image
};

class UpgradeHandlers {
public:
    // lineBaud: the rate the tool's end of the line is set to.
    void install(ReceiverSimulator& simulator, std::function<unsigned()> lineBaud);
    PageState<UpgradeState> state;

private:
    enum class Format { Family088, Family098, Fast };
    struct Session {
        Format format;
        std::uint32_t startAddress;
        std::size_t accepted = 0;  // image bytes accepted so far
        bool awaitingBlock = true;
    };

    std::string answerStart(const Request& request);
    std::string answerBlock(const Request& request);
    std::optional<std::size_t> blockSize(std::string_view bytes);
    // The block's start address and data, or the fault that spoils it.
    struct Block {
        std::uint32_t address = 0;
        std::string data;
        std::string fault;
    };
    Block readBlock(const Session& session, std::string_view bytes) const;
    Format formatOf(const UpgradeState& s) const;
    bool speedAgrees(UpgradeState& s);

    std::function<unsigned()> lineBaud_;
    std::optional<Session> session_;  // guarded by state's lock
};

}  // namespace receiver_sim
