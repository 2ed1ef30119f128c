// The simulated receiver's modem, output, ODM and password pages, on a real
// pseudo-terminal, from the request and reply layouts.
#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/WireFrames.h"

#include "tests/receiver-sim/ToolEnd.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using namespace receiver_sim;
using namespace receiver_sim_test;

const std::string kEmpty;

class PageHandlersOnPty : public ::testing::Test {
protected:
    PageHandlersOnPty() { sim.start(); }

    // An answer with no data is a 9-byte frame, so replySize is the data length plus 9.
    std::string exchange(const std::string& request, std::size_t replySize)
    {
        tool.write(request);
        return tool.readAtLeast(replySize);
    }

    // Sends a request that has no reply and waits until handled() shows
    // the receiver took it.
    void tell(const std::string& request, const std::function<bool()>& handled)
    {
        tool.write(request);
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        // Polls every 1 ms for up to 10 s and then asserts, so a request the receiver never takes
        // fails the test.
        while (!handled() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        ASSERT_TRUE(handled());
    }

    std::function<bool()> outputIs(bool OutputState::*output, bool on)
    {
        // Takes a pointer to one bool member of OutputState and compares it in a fresh snapshot on
        // each call.
        return [this, output, on] { return sim.outputs().get().*output == on; };
    }

    // Host firmware 46 decides the length of the shorter ODM record below.
    ReceiverSimulator sim{Identity{.hostFirmware = 46}};
    ToolEnd tool{sim.slavePath()};
};

TEST_F(PageHandlersOnPty, TheModemBlockApnAndBandAreKeptAndReadBack)
{
    const std::string readBlock = dollarFrame("GC", "");
    const std::string defaultReply = dollarFrame("GC", ModemState::defaultBlock());
    // 169 bytes means a 160-byte default block.
    ASSERT_EQ(defaultReply.size(), 169u);
    EXPECT_EQ(exchange(readBlock, 169), defaultReply);

    const std::string block(190, 'b');
    // A write is acknowledged by an empty GC frame, and the 190 bytes then come back whole in 199.
    EXPECT_EQ(exchange(dollarFrame("GC", block), 9), dollarFrame("GC", ""));
    EXPECT_EQ(exchange(readBlock, 199), dollarFrame("GC", block));

    const std::string apn = std::string(50, 'u') + "pw" + std::string(48, '\0');
    // The password field starts after 50 bytes; the stored password drops its NUL padding, leaving
    // pw, while a read returns all 100 bytes.
    EXPECT_EQ(exchange(dollarFrame("GA", apn), 9), dollarFrame("GA", ""));
    EXPECT_EQ(sim.modem().get().apnPassword, "pw");
    EXPECT_EQ(exchange(dollarFrame("GA", ""), 109), dollarFrame("GA", apn));

    EXPECT_EQ(exchange(dollarFrame("GF", std::string("\x02\x00", 2)), 9), dollarFrame("GF", ""));
    sim.modem().change([](ModemState& s) { s.moduleCode = 2; });
    // After moduleCode changes, the reply carries 3 data bytes (12 minus 9), starting with the 2
    // bytes written.
    EXPECT_EQ(exchange(dollarFrame("GF", ""), 12), dollarFrame("GF", std::string("\x02\x00\x02", 3)));
}

TEST_F(PageHandlersOnPty, GgaGoesOutOnTheLinkWhileCom1OutputIsOn)
{
    sim.setNmeaInterval(50ms);
    // The COM2 log command turns on com2Gga, yet nothing reaches the tool's link within 200 ms at
    // a 50 ms interval.
    tell(std::string("log com2 gpgga ontime 1\r\n\0", 26), outputIs(&OutputState::com2Gga, true));
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(tool.waiting(), 0u) << "COM2 output does not reach the link";

    const std::string com1Frame("\x02\x00\x64\x0D\x00\x00\x00\x03\x00\x01\x00\x07\x04\x06\x00\x03\x00\x89\x03", 19);
    tell(com1Frame, outputIs(&OutputState::com1Gga, true));
    // Waits until a CR LF is followed by another GGA start, so at least one whole sentence came
    // first.
    EXPECT_TRUE(tool.readUntil([](const std::string& b) { return b.find("\r\n$GPGGA,") != std::string::npos; })
                    .starts_with("$GPGGA,"));

    const std::string offFrame("\x02\x00\x64\x0D\x00\x00\x00\x03\x00\x01\x00\x07\x04\xFF\x00\x00\x00\x7F\x03", 19);
    tell(offFrame, outputIs(&OutputState::com1Gga, false));
    EXPECT_FALSE(sim.outputs().get().com2Gga);
    // Drains sentences already queued; after a further 300 ms nothing new may be waiting.
    tool.readUntil([](const std::string&) { return false; }, 300ms);
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(tool.waiting(), 0u) << "no more sentences";

    tell(std::string("log gpgga ontime 1\r\n\0", 21), outputIs(&OutputState::com1Gga, true));
    // The text commands switch COM1 output too: log gpgga turns it on and Unlogall turns it off.
    tell(std::string("Unlogall\r\n\0", 11), outputIs(&OutputState::com1Gga, false));
}

TEST_F(PageHandlersOnPty, TheSignalTestReportsAndTheSoundSwitchIsKept)
{
    // The first GQ request brings kSignalReport and turns signalTest on; the second turns it off
    // and has no reply.
    EXPECT_EQ(exchange(std::string("$$GQ\x01\x00\x03\x14\r\n", 10), kSignalReport.size()), kSignalReport);
    EXPECT_TRUE(sim.outputs().get().signalTest);
    tell(std::string("$$GQ\x01\x00\x00\x17\r\n", 10), outputIs(&OutputState::signalTest, false));

    // The third of the four SI data bytes sets sound; each value must be stored, and no reply
    // comes.
    for (std::uint8_t state : {0xAA, 0x55, 0x00}) {
        tell(dollarFrame("SI", std::string{'\xFF', '\xFF', static_cast<char>(state), '\xFF'}),
             [&] { return sim.outputs().get().sound == state; });
    }
    EXPECT_EQ(tool.waiting(), 0u) << "the sound switch has no reply";
}

TEST_F(PageHandlersOnPty, TheOdmRecordComesInTheLengthOfTheHostFirmware)
{
    const std::string record = OdmState::defaultRecord();
    // At host firmware 46 the reply holds the first 33 bytes of the record (42 minus 9); at 47 it
    // holds the whole record, 43 bytes.
    EXPECT_EQ(exchange(dollarFrame("WV", ""), 42), dollarFrame("WV", record.substr(0, 33)));
    sim.setIdentity({.hostFirmware = 47});
    EXPECT_EQ(exchange(dollarFrame("WV", ""), 52), dollarFrame("WV", record));

    const std::string shortWrite = std::string(5, '\xFF') + std::string(28, 'n');
    EXPECT_EQ(exchange(dollarFrame("WV", shortWrite), 9), dollarFrame("WV", ""));
    // A 33-byte write replaces only the first 33 bytes, and the rest of the stored record is kept.
    EXPECT_EQ(sim.odm().get().record, shortWrite + record.substr(33)) << "the model code stays";
}

TEST_F(PageHandlersOnPty, PasswordsAreKeptAndTheWifiAnswerCarriesTheStatus)
{
    const std::string digest = "900150983cd24fb0d6963f7d28e17f72";
    // The 32-character digest is stored as sent and acknowledged with an empty IC frame.
    EXPECT_EQ(exchange(dollarFrame("IC", digest), 9), dollarFrame("IC", ""));
    EXPECT_EQ(sim.passwords().get().remoteDigest, digest);

    // Two 30-byte NUL-padded fields, old then new; the stored passwords drop the padding.
    const std::string wifi = "old" + std::string(27, '\0') + "new-password" + std::string(18, '\0');
    for (std::uint8_t status : {0, 3}) {
        sim.passwords().change([&](PasswordState& s) { s.wifiStatus = status; });
        // The answer carries wifiStatus as its single data byte, so it is 10 bytes, 1 plus 9.
        EXPECT_EQ(exchange(dollarFrame("GY", wifi), 10), dollarFrame("GY", std::string(1, static_cast<char>(status))));
    }
    const PasswordState state = sim.passwords().get();
    EXPECT_EQ(state.wifiOldPassword, "old");
    EXPECT_EQ(state.wifiPassword, "new-password");
}

TEST_F(PageHandlersOnPty, RepliesCanBeCutShortOrRunOver)
{
    // The fresh simulator's GA data is 100 bytes with pond at offsets 0 and 50.
    const std::string reply = dollarFrame("GA", std::string(100, '\0').replace(0, 4, "pond").replace(50, 4, "pond"));
    // truncateTo cuts the reply to its first 20 bytes, and trailing appends bytes after the whole
    // reply.
    sim.setFault("$$GA", {.truncateTo = 20});
    EXPECT_EQ(exchange(dollarFrame("GA", ""), 20), reply.substr(0, 20));
    sim.setFault("$$GA", {.trailing = "extra"});
    EXPECT_EQ(exchange(dollarFrame("GA", ""), reply.size() + 5), reply + "extra");
}

}  // namespace
