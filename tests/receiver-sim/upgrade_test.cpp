// The simulated receiver's firmware upgrade on a real pseudo-terminal: start
// frames and their answer, blocks of the three layouts checked and put
// together, scripted acknowledgements, and the line speed of fast mode.
#include "tools/receiver-sim/ReceiverSimulator.h"

#include "tests/receiver-sim/ToolEnd.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace receiver_sim;
using namespace receiver_sim_test;

// Builds a 10-byte start frame: "$$VS", 0x01, the bytes b and t, a check byte, then CRLF.
std::string startFrame(std::uint8_t b, std::uint8_t t)
{
    std::string frame = "$$VS";
    frame += '\x01';
    frame += static_cast<char>(b);
    frame += static_cast<char>(t);
    // The check byte is the XOR of all seven bytes before it, the "$$VS" header included, so
    // flipping any one of them spoils the frame.
    std::uint8_t sum = 0;
    for (char c : frame)
        sum ^= static_cast<std::uint8_t>(c);
    frame += static_cast<char>(sum);
    return frame + "\r\n";
}

// Writes the low `width` bytes of value, most significant first: 0x40008000 at width 4 gives 40 00
// 80 00. Higher bits that do not fit are dropped.
std::string bigEndian(std::uint32_t value, int width)
{
    std::string out;
    for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
    return out;
}

// Fills data with zero bytes up to `area` and appends the XOR of the whole area. Zero fill leaves
// the XOR unchanged, so a 232-byte block in a 256-byte area carries the XOR of its 232 bytes.
std::string withArea(std::string_view data, std::size_t area)
{
    std::string bytes(data);
    bytes.resize(area, '\0');
    std::uint8_t sum = 0;
    for (char c : bytes)
        sum ^= static_cast<std::uint8_t>(c);
    return bytes + static_cast<char>(sum);
}

// The family 88 layout: a one-byte length, a four-byte address and the bare data, with no fill and
// no check byte.
std::string block088(std::string_view data, std::uint32_t address)
{
    return "$$VX" + bigEndian(static_cast<std::uint32_t>(data.size()), 1) + bigEndian(address, 4) + std::string(data);
}

// The family 098 layout: a two-byte length, a four-byte address and a 256-byte zero-filled area
// with its XOR, 267 bytes in all.
std::string block098(std::string_view data, std::uint32_t address)
{
    return "$$VX" + bigEndian(static_cast<std::uint32_t>(data.size()), 2) + bigEndian(address, 4) + withArea(data, 256);
}

// Like block098, but a two-byte block number takes the place of the address and the area is 512
// bytes.
std::string blockFast(std::string_view data, std::uint16_t number)
{
    return "$$VX" + bigEndian(static_cast<std::uint32_t>(data.size()), 2) + bigEndian(number, 2) + withArea(data, 512);
}

// The 12-byte acknowledgement the tests expect: "$$VX", 0x01, a status byte, the four-byte
// address, then CRLF (4+1+1+4+2).
std::string ack(std::uint8_t status, std::uint32_t address)
{
    return "$$VX\x01" + std::string(1, static_cast<char>(status)) + bigEndian(address, 4) + "\r\n";
}

// The seed shifts every byte, and the i/251 term shifts the sequence every 251 bytes. A block put
// in the wrong place therefore does not match.
std::string pattern(std::size_t size, int seed)
{
    std::string bytes;
    for (std::size_t i = 0; i < size; ++i)
        bytes += static_cast<char>((i * 7 + seed + i / 251) & 0xFF);
    return bytes;
}

// Each test gets a fresh simulator. sim is declared before tool, so it is built and started before
// tool opens its slave path.
class UpgradeOnPty : public ::testing::Test {
protected:
    UpgradeOnPty() { sim.start(); }

    void script(const std::function<void(UpgradeState&)>& change)
    {
        sim.upgrade().change([&](UpgradeState& s) { change(s); });
    }

    std::string exchange(const std::string& request, std::size_t replySize)
    {
        tool.write(request);
        return tool.readAtLeast(replySize);
    }

    // Sends bytes that get no answer and waits until the receiver took them.
    void sendUnanswered(const std::string& request, const std::function<bool(const UpgradeState&)>& taken)
    {
        tool.write(request);
        // Polls every millisecond for up to 10 seconds. The assertion then checks again, so a
        // timeout fails the test. waiting() being 0 shows that no reply came back.
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!taken(sim.upgrade().get()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(taken(sim.upgrade().get()));
        EXPECT_EQ(tool.waiting(), 0u);
    }

    ReceiverSimulator sim;
    ToolEnd tool{sim.slavePath()};
};

TEST_F(UpgradeOnPty, StartFramesAreAnsweredAfterTheScriptedRepeats)
{
    // With two start frames scripted to go unanswered, only the third gets the 11-byte answer.
    script([](UpgradeState& s) {
        s.family = 88;
        s.startFramesUnanswered = 2;
    });
    sendUnanswered(startFrame(0, 0), [](const UpgradeState& s) { return s.startFrames == 1; });
    sendUnanswered(startFrame(0x62, 0), [](const UpgradeState& s) { return s.startFrames == 2; });
    const std::string answer = exchange(startFrame(0x62, 0), 11);
    ASSERT_EQ(answer.size(), 11u);
    // The sixth byte is the family: 0x58 is the 88 set by the script.
    EXPECT_EQ(answer.substr(0, 6), "$$VS\x01\x58");
    EXPECT_EQ(answer[7], 0) << "no fast mode asked for";
    const UpgradeState s = sim.upgrade().get();
    // One entry per start frame, in order: the b byte of each of the three frames.
    EXPECT_EQ(s.trailerBytes, (std::vector<std::uint8_t>{0, 0x62, 0x62}));
    EXPECT_EQ(s.targetCode, 0);
    EXPECT_TRUE(s.faults.empty());

    std::string spoiled = startFrame(0, 1);
    // Index 7 is the check byte, so the frame keeps its length but its XOR no longer holds.
    spoiled[7] ^= 1;
    sendUnanswered(spoiled, [](const UpgradeState& s) { return !s.faults.empty(); });
    EXPECT_EQ(sim.upgrade().get().faults.back(), "malformed start frame");
}

TEST_F(UpgradeOnPty, HostBlocksOfFamily098ArePutTogetherByAddress)
{
    const std::string file = pattern(1000, 3);
    // Without a script the answer carries family 0x62, and a zero fast-mode byte at index 7.
    ASSERT_EQ(exchange(startFrame(0, 1), 11).substr(4, 4), std::string("\x01\x62\x00\x00", 4));
    std::uint32_t address = 0x40008000;
    // 1000 bytes go as blocks of 256, 256, 256 and 232. Each ack echoes the block's address:
    // 0x40008000, 0x40008100, 0x40008200 and 0x40008300.
    for (std::size_t at = 0; at < file.size(); at += 256) {
        const std::string data = file.substr(at, 256);
        EXPECT_EQ(exchange(block098(data, address), 12), ack(0, address));
        address += static_cast<std::uint32_t>(data.size());
    }
    UpgradeState s = sim.upgrade().get();
    EXPECT_EQ(s.image, file);
    EXPECT_TRUE(s.lastBlockSeen) << "the 232-byte block ends the image";
    EXPECT_TRUE(s.faults.empty()) << s.faults.front();

    // Once the short block has ended the image, any further block gets no answer and is recorded
    // as a fault.
    sendUnanswered(block098(file.substr(0, 4), address), [](const UpgradeState& s) { return !s.faults.empty(); });
    EXPECT_EQ(sim.upgrade().get().faults.back(), "a block the receiver did not ask for");
}

TEST_F(UpgradeOnPty, BlocksThatBreakTheLayoutAreFaultsAnsweredWithStatus1)
{
    script([](UpgradeState& s) { s.family = 88; });
    exchange(startFrame(0, 0), 11);
    const std::string data = pattern(128, 1);
    // Rejected blocks add nothing to the image, but the fault text still counts them: the 129-byte
    // block is "block 2".
    EXPECT_EQ(exchange(block088(data, 0x80), 12), ack(1, 0x80)) << "the first block goes to address 0";
    EXPECT_EQ(exchange(block088(data, 0), 12), ack(0, 0));
    // 129 still fits the one-byte length field, so the length check itself rejects it.
    EXPECT_EQ(exchange(block088(pattern(129, 2), 128), 12), ack(1, 128)) << "more than 128 bytes";
    EXPECT_EQ(exchange(block088(data.substr(0, 6), 128), 12), ack(0, 128));
    const UpgradeState s = sim.upgrade().get();
    EXPECT_EQ(s.image, data + data.substr(0, 6));
    ASSERT_EQ(s.faults.size(), 2u);
    EXPECT_EQ(s.faults[0], "block 0: address 0x80, expected 0x0");
    EXPECT_EQ(s.faults[1], "block 2: length 129 outside 1..128");
}

TEST_F(UpgradeOnPty, A098BlockWithABadXorOrDirtyFillIsAFault)
{
    exchange(startFrame(0, 1), 11);
    std::string badSum = block098(pattern(256, 0), 0x40008000);
    // Flipping a bit of the trailing XOR leaves the data intact, so only the check fails.
    badSum.back() ^= 0x10;
    EXPECT_EQ(exchange(badSum, 12), ack(1, 0x40008000));
    // The length says 8 while nine 'x' bytes fill the area. The XOR matches, but one byte of the
    // fill is not zero.
    std::string dirty = "$$VX" + bigEndian(8, 2) + bigEndian(0x40008000, 4) + withArea(std::string(9, 'x'), 256);
    EXPECT_EQ(exchange(dirty, 12), ack(1, 0x40008000));
    const UpgradeState s = sim.upgrade().get();
    ASSERT_EQ(s.faults.size(), 2u);
    EXPECT_EQ(s.faults[0], "block 0: XOR of the data area is wrong");
    EXPECT_EQ(s.faults[1], "block 1: the unused bytes of the data area are not zero");
    EXPECT_TRUE(s.image.empty());
}

TEST_F(UpgradeOnPty, FastModeWantsTheLineAt115200AndNumberedBlocks)
{
    script([](UpgradeState& s) { s.fastRequest = true; });
    const std::string answer = exchange(startFrame(0, 1), 11);
    EXPECT_EQ(answer[7], 1);
    EXPECT_EQ(sim.upgrade().get().speed, 115200u);

    const std::string file = pattern(1300, 5);
    // The tool end is still at 19200, so this block is not answered. It is still counted, which
    // makes the later repeat "block 2".
    sendUnanswered(blockFast(file.substr(0, 512), 0), [](const UpgradeState& s) { return !s.faults.empty(); });
    EXPECT_EQ(sim.upgrade().get().faults.back(), "line set to 19200 baud, receiver at 115200");

    tool.setBaud(115200);
    EXPECT_EQ(sim.lineBaud(), 115200u);
    // Block numbers map to addresses 512 bytes apart: 0 to 0x40008000, 1 to 0x40008200, 2 to
    // 0x40008400.
    EXPECT_EQ(exchange(blockFast(file.substr(0, 512), 0), 12), ack(0, 0x40008000));
    // A repeated number is refused with status 1 at the address the receiver still expects.
    EXPECT_EQ(exchange(blockFast(file.substr(512, 512), 0), 12), ack(1, 0x40008200)) << "number 0 again";
    EXPECT_EQ(exchange(blockFast(file.substr(512, 512), 1), 12), ack(0, 0x40008200));
    // The last 276 bytes end the image, and the receiver drops back to 19200.
    EXPECT_EQ(exchange(blockFast(file.substr(1024), 2), 12), ack(0, 0x40008400));
    const UpgradeState s = sim.upgrade().get();
    EXPECT_EQ(s.image, file);
    EXPECT_EQ(s.speed, 19200u) << "back at the end";
    EXPECT_EQ(s.faults.back(), "block 2: block number 0, expected 1");
}

TEST_F(UpgradeOnPty, AcknowledgementsFollowTheScript)
{
    script([](UpgradeState& s) {
        // One scripted answer is used per block, in order. WrongAddress acknowledges with status
        // 0, but at the next address, 0x40008100.
        s.acks = {UpgradeAck::TransmissionError, UpgradeAck::WriteError, UpgradeAck::WrongAddress,
                  UpgradeAck::OtherStatus};
    });
    exchange(startFrame(0, 1), 11);
    const std::string block = block098(pattern(256, 9), 0x40008000);
    EXPECT_EQ(exchange(block, 12), ack(1, 0x40008000));
    EXPECT_EQ(exchange(block, 12), ack(2, 0x40008000));
    EXPECT_EQ(exchange(block, 12), ack(0, 0x40008100));
    EXPECT_EQ(exchange(block, 12), ack(9, 0x40008000));
    // After the four scripted answers, a fifth identical block gets no answer. blocks counts every
    // block received.
    sendUnanswered(block, [](const UpgradeState& s) { return s.blocks.size() == 5; });
    EXPECT_EQ(sim.upgrade().get().faults.back(), "a block the receiver did not ask for");

    // With Silent, a block is received after a new start frame, yet it is neither answered nor
    // stored.
    script([](UpgradeState& s) { s.acks = {UpgradeAck::Silent}; });
    exchange(startFrame(0, 1), 11);
    sendUnanswered(block, [](const UpgradeState& s) { return s.blocks.size() == 6; });
    EXPECT_TRUE(sim.upgrade().get().image.empty());
}

}  // namespace
