// The simulated receiver's internal radio, built from the radio frame
// layouts: fed requests directly, cut out of a byte stream, and on a pty.
#include "tools/receiver-sim/Radio.h"
#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/RequestScanner.h"
#include "tools/receiver-sim/WireFrames.h"

#include "tests/receiver-sim/ToolEnd.h"
#include "tests/support/ByteString.h"

#include <gtest/gtest.h>

namespace {

using testsupport::bytes;

using namespace receiver_sim;
using namespace receiver_sim_test;

// The table read and the air-rate query, each complete with its checksum; request() keys each
// frame by its fourth byte.
const std::string kRead = bytes({0x96, 0x05, 0x80, 0x63, 0x00, 0x00, 0x70});
const std::string kQuery = bytes({0x96, 0x05, 0x80, 0x72, 0x00, 0x00, 0x61});

std::string airBaudWrite(int rate)
{
    // The rate goes in the fifth data byte, behind a four-byte prefix that the radio checks.
    return radioFrame('p', bytes({0x37, 0xEE, 0xED, 0x17, rate}));
}

Request request(const std::string& frame)
{
    return {Request::Kind::RadioFrame, radioKey(frame[3]), frame};
}

TEST(SimulatedRadio, AnswersEachRequestWithItsReply)
{
    Radio radio;
    const std::string table = radio.answer(request(kRead));
    // 87 bytes: a 6-byte header, 80 bytes of table and the checksum.
    ASSERT_EQ(table.size(), 87u);
    EXPECT_EQ(table.substr(0, 10), bytes({0x96, 0x55, 0x80, 'd', 0, 0, 0x47, 0xC1, 0x47, 0xC5}));
    EXPECT_EQ(table.substr(36, 10), bytes({0x47, 0xFD, 0, 0, 0, 0, 0, 0, 0, 0})) << "460.725, then slots 16-19";
    EXPECT_EQ(table.substr(46, 2), bytes({0x47, 0xC1}));
    EXPECT_EQ(table, radioTableReply(defaultRadioTable()));

    // The query answers with the current air rate in its last data byte, offset 10, which is 0x40
    // on a fresh radio.
    EXPECT_EQ(radio.answer(request(kQuery)), radioFrame('s', bytes({0x37, 0xEE, 0xED, 0x17, 0x40})));
    EXPECT_EQ(radio.answer(request(airBaudWrite(0x55))), bytes({0x96, 0x05, 0x80, 'q', 0, 0, 0x62}));
    EXPECT_EQ(radio.airRate(), 0x55);
    EXPECT_EQ(radio.answer(request(kQuery)).substr(10, 1), bytes({0x55}));

    RadioTable written;
    written.transmit[0] = 0x1234;
    written.receive[15] = 0xABCD;
    std::string tableData = radioTableReply(written).substr(6, 80);
    // A table write takes the 80 data bytes of a table reply and is acknowledged without data.
    EXPECT_EQ(radio.answer(request(radioFrame('a', tableData))), bytes({0x96, 0x05, 0x80, 'b', 0, 0, 0x71}));
    EXPECT_EQ(radio.table(), written);
    EXPECT_EQ(radio.refusedRequests(), 0u);
}

TEST(SimulatedRadio, RefusesMalformedRequestsWithoutAnswer)
{
    std::string badChecksum = kRead;
    badChecksum[6] ^= 1;
    std::string badAddress = kQuery;
    badAddress[2] = 0x81;
    // Flipping the same bit in the checksum leaves the address as the frame's only error.
    badAddress[6] ^= 0x01;
    // 78 table bytes instead of 80, a spoiled prefix byte, a rate the write refuses, a read that
    // carries data, and a frame cut before its checksum.
    std::string shortTable = radioFrame('a', std::string(78, '\0'));
    std::string badPrefix = radioFrame('p', bytes({0x37, 0xEE, 0xED, 0x18, 0x55}));
    for (const std::string& frame : {badChecksum, badAddress, shortTable, badPrefix, airBaudWrite(0x41),
                                     radioFrame('c', "x"), kRead.substr(0, 6)}) {
        // Each malformed frame gets a fresh Radio, which must give no answer, count one refusal,
        // and keep its default table and rate.
        Radio radio;
        EXPECT_EQ(radio.answer(request(frame)), "");
        EXPECT_EQ(radio.refusedRequests(), 1u);
        EXPECT_EQ(radio.table(), defaultRadioTable());
        EXPECT_EQ(radio.airRate(), kRadioRate19200);
    }
}

TEST(SimulatedRadio, PassThroughTakesCodesOneAndTen)
{
    Radio radio;
    // Code 5 is not taken and answers nothing; 10 and then 1 are taken, the latest replacing the
    // earlier.
    EXPECT_EQ(radio.passThrough({Request::Kind::DollarFrame, "$$GQ", dollarFrame("GQ", "\x05")}), "");
    EXPECT_EQ(radio.passThroughCode(), std::nullopt) << "not a pass-through code";
    radio.passThrough({Request::Kind::DollarFrame, "$$GQ", dollarFrame("GQ", "\x0A")});
    EXPECT_EQ(radio.passThroughCode(), 10);
    radio.passThrough({Request::Kind::DollarFrame, "$$GQ", dollarFrame("GQ", "\x01")});
    EXPECT_EQ(radio.passThroughCode(), 1);
}

TEST(SimulatedRadio, ScannerCutsRadioFramesByTheirLengthByteAtEverySplit)
{
    // The stray 0x96 0x00 bytes start no request, and the table's data is full of 0x96, so only
    // the length byte can end that frame.
    const std::string stream = kRead + bytes({0x96, 0x00}) + dollarFrame("GQ", "\x0A")
                               + radioFrame('a', std::string(80, '\x96')) + airBaudWrite(0x40);
    // Splitting at each offset checks that feed keeps a partial frame between calls.
    for (std::size_t cut = 0; cut < stream.size(); ++cut) {
        RequestScanner scanner;
        std::vector<Request> requests = scanner.feed(stream.substr(0, cut));
        for (Request& later : scanner.feed(stream.substr(cut)))
            requests.push_back(later);
        ASSERT_EQ(requests.size(), 4u) << "cut at " << cut;
        EXPECT_EQ(requests[0].key, radioKey('c'));
        EXPECT_EQ(requests[0].bytes, kRead);
        EXPECT_EQ(requests[1].key, "$$GQ");
        EXPECT_EQ(requests[2].key, radioKey('a'));
        EXPECT_EQ(requests[2].bytes.size(), 87u);
        EXPECT_EQ(requests[3].bytes, airBaudWrite(0x40));
    }
}

class SimulatedRadioOnPty : public ::testing::Test {
protected:
    SimulatedRadioOnPty() { sim.start(); }

    ReceiverSimulator sim;
    ToolEnd tool{sim.slavePath()};
};

TEST_F(SimulatedRadioOnPty, AnswersOnTheWireAndLaysFaultsOnRadioReplies)
{
    // The GQ pass-through and the query go in one write; only the query gets a 12-byte answer.
    tool.write(dollarFrame("GQ", "\x01") + kQuery);
    EXPECT_EQ(tool.readAtLeast(12), radioFrame('s', bytes({0x37, 0xEE, 0xED, 0x17, 0x40})));
    EXPECT_EQ(sim.radio().passThroughCode(), 1);

    sim.setFault(radioKey('r'), Fault{.wrongChecksum = true});
    tool.write(kQuery);
    std::string spoiled = radioFrame('s', bytes({0x37, 0xEE, 0xED, 0x17, 0x40}));
    // wrongChecksum XORs the reply's last byte, its checksum at offset 11, with 0x5A.
    spoiled[11] ^= 0x5A;
    EXPECT_EQ(tool.readAtLeast(12), spoiled);

    // silent drops the table read's answer, so only the query's spoiled reply arrives.
    sim.setFault(radioKey('c'), Fault{.silent = true});
    tool.write(kRead + kQuery);
    EXPECT_EQ(tool.readAtLeast(12), spoiled) << "the table request goes unanswered";
    // received() logs every byte the tool sent, in order, whether answered or not.
    EXPECT_EQ(sim.received(), dollarFrame("GQ", "\x01") + kQuery + kQuery + kRead + kQuery);
}

}  // namespace
