#include "app/link/AnswerAmongReplies.h"
#include "app/link/IdentificationReplies.h"
#include "app/link/PolledExchange.h"
#include "comm/TZelCommDevice.h"
#include "platform/text/Exception.h"
#include "platform/system/Tick.h"
#include "tests/support/PtyPair.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/TickSources.h"
#include "tests/support/WaitUntil.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <optional>
#include <random>
#include <thread>

using namespace std::chrono_literals;
using ReceiverFrames::ReplyCollector;
using testsupport::fastTickSource;
using testsupport::TickSourceInstalled;

namespace {

constexpr int kPortNo = 3;

// The real tick moved to 100 ms before the counter wraps.
std::atomic<std::uint32_t> wrapOffset{0};
std::uint32_t wrappingTickSource() { return platform::realTickCount() + wrapOffset.load(); }

bool productInfoComplete(const ReplyCollector& reply, std::uint32_t)
{
    return ReceiverFrames::HasBytesAfterHead(reply, 20);
}

bool instrumentInfoComplete(const ReplyCollector& reply, std::uint32_t)
{
    return ReceiverFrames::HasWholeFrameWithData(reply);
}

// The device component on a pseudo-terminal, reached as COM3; the test
// plays the receiver on the master.
class PolledExchangeOnPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        comDir.link(kPortNo, pty.slavePath());
        device.fSetPort(kPortNo);
        device.fSetActive(true);
    }

    // Lays bytes in the engine's receive ring before the exchange starts,
    // with packaging off so the packet layer does not take them first.
    void arriveBeforeTheExchange(const std::string& bytes)
    {
        device.fSetUsePackage(false);
        ASSERT_TRUE(pty.writeAll(bytes));
        ASSERT_TRUE(testsupport::waitUntil([&] { return device.fGetInQueue()->fGetUsed() >= static_cast<long>(bytes.size()); }))
            << "bytes did not arrive";
    }

    void arriveLater(std::chrono::milliseconds after, std::string bytes)
    {
        writer = std::thread([this, after, bytes = std::move(bytes)] {
            std::this_thread::sleep_for(after);
            pty.writeAll(bytes);
        });
    }

    void TearDown() override
    {
        if (writer.joinable())
            writer.join();
    }

    testsupport::PtyPair pty;
    testsupport::TemporaryComDir comDir;
    TZelCommDevice device;
    std::thread writer;
    std::uint32_t startTick = 0;
    std::uint32_t nowTick = 0;
};

const std::string kTwentyBytes(20, 'x');
// Replies laid in the ring beforehand need no request.
constexpr std::string_view kNoRequest;

TEST_F(PolledExchangeOnPty, FindsAHeadSplitAcrossReadsAndSwitchesPackagingBackOn)
{
    arriveLater(100ms, "junk$$");
    std::thread second([this] {
        std::this_thread::sleep_for(400ms);
        pty.writeAll("SH" + kTwentyBytes);
    });
    PolledExchange exchange("$$SH", productInfoComplete, 3000);
    const bool complete = exchange.Run(device, kNoRequest, startTick, nowTick);
    second.join();

    EXPECT_TRUE(complete);
    EXPECT_EQ(exchange.Reply().Collected(), "$$SH" + kTwentyBytes);
    EXPECT_TRUE(device.fGetUsePackage());
    EXPECT_GE(nowTick - startTick, 300u);
}

TEST_F(PolledExchangeOnPty, AThirdDollarSignBreaksTheHeadSoTheReplyIsMissed)
{
    arriveBeforeTheExchange("$$$SH" + kTwentyBytes);
    TickSourceInstalled fast(fastTickSource);
    PolledExchange exchange("$$SH", productInfoComplete, 3000);

    EXPECT_FALSE(exchange.Run(device, kNoRequest, startTick, nowTick));
    EXPECT_FALSE(exchange.Reply().HeadComplete());
    EXPECT_GT(nowTick - startTick, 3000u);
    EXPECT_TRUE(device.fGetUsePackage());
}

TEST_F(PolledExchangeOnPty, ATickWrapDuringTheWaitDoesNotEndItEarly)
{
    wrapOffset = 0u - platform::realTickCount() - 100u;
    TickSourceInstalled wrapping(wrappingTickSource);
    arriveLater(600ms, "$$SH" + kTwentyBytes);
    PolledExchange exchange("$$SH", productInfoComplete, 3000);

    EXPECT_TRUE(exchange.Run(device, kNoRequest, startTick, nowTick));
    EXPECT_GT(startTick, nowTick) << "the counter wrapped while waiting";
}

TEST_F(PolledExchangeOnPty, AReplyThatOutgrowsTheCollectBufferEndsAsATimeOut)
{
    // A length word no collect buffer can hold: the frame never completes.
    arriveBeforeTheExchange(std::string("$$VC\xFF\xFF", 6) + std::string(400, 'y'));
    PolledExchange exchange("$$VC", instrumentInfoComplete, 3000);
    const auto begun = std::chrono::steady_clock::now();

    EXPECT_FALSE(exchange.Run(device, kNoRequest, startTick, nowTick));
    EXPECT_TRUE(exchange.Reply().Overflowed());
    EXPECT_LT(std::chrono::steady_clock::now() - begun, 2s) << "ends at once, not at the deadline";
    EXPECT_TRUE(device.fGetUsePackage());
}

// The receiver answers the moment the request is on the wire, many times
// over: no reply may fall into a package the packet layer then throws away.
TEST_F(PolledExchangeOnPty, AReplyThatFollowsTheRequestAtOnceIsNeverLost)
{
    const AnsiString request = ReceiverFrames::BuildFrame("SH", "");
    constexpr int kExchanges = 30;
    std::thread receiver([this, &request] {
        for (int answered = 0; answered < kExchanges; ++answered) {
            if (pty.readExactly(request.size()) != request)
                return;
            pty.writeAll("$$SH" + kTwentyBytes);
        }
    });
    int completed = 0;
    for (int i = 0; i < kExchanges; ++i) {
        PolledExchange exchange("$$SH", productInfoComplete, 3000);
        completed += exchange.Run(device, request, startTick, nowTick);
    }
    receiver.join();
    EXPECT_EQ(completed, kExchanges);
}

TEST_F(PolledExchangeOnPty, AReadThatCompletesTheReplyAndFillsTheCollectBufferCompletesIt)
{
    // The head lands near the end of one read; the next read brings the 20
    // bytes that complete the reply and more than the buffer holds.
    arriveBeforeTheExchange(std::string(290, '.') + "$$SH" + std::string(320, 'z'));
    PolledExchange exchange("$$SH", productInfoComplete, 3000);

    EXPECT_TRUE(exchange.Run(device, kNoRequest, startTick, nowTick));
    EXPECT_EQ(exchange.Reply().Collected().size(), ReceiverFrames::kCollectCapacity);
}

TEST_F(PolledExchangeOnPty, ARequestTheDeviceDoesNotTakeWholeIsAnErrorAndPackagingComesBackOn)
{
    // More than the send ring holds at once.
    const long ringSize = device.fGetOutQueue()->fGetSize();
    const AnsiString request = ReceiverFrames::BuildFrame("GC", std::string(ringSize, 'g'));
    PolledExchange exchange("$$GC", productInfoComplete, 3000);

    EXPECT_THROW(exchange.Run(device, request, startTick, nowTick), Exception);
    EXPECT_TRUE(device.fGetUsePackage());
}

TEST_F(PolledExchangeOnPty, InstrumentInfoCompletesOnlyWithARightChecksumAndData)
{
    const struct {
        const char* name;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"good", ReceiverFrames::BuildFrame("VC", std::string(40, 'a')), true},
        {"corrupted checksum", ReceiverFrames::BuildFrame("VC", std::string(40, 'a')).replace(46, 1, "?"), false},
        {"no data", ReceiverFrames::BuildFrame("VC", ""), false},
        {"truncated", ReceiverFrames::BuildFrame("VC", std::string(40, 'a')).substr(0, 30), false},
    };
    TickSourceInstalled fast(fastTickSource);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        arriveBeforeTheExchange(c.bytes);
        PolledExchange exchange("$$VC", instrumentInfoComplete, 3000);
        EXPECT_EQ(exchange.Run(device, kNoRequest, startTick, nowTick), c.complete);
        EXPECT_TRUE(device.fGetUsePackage());
    }
}

// Replies of every length up to past the collect buffer, random bytes,
// truncated frames and absurd length words: each exchange ends by its
// deadline or its buffer's bound, and whatever completes is read within
// the bytes it has.
TEST_F(PolledExchangeOnPty, BadRepliesEndWithinTheDeadlineAndAreReadInsideTheirBytes)
{
    std::mt19937 random(7);
    auto randomBytes = [&](std::size_t count) {
        std::string bytes(count, '\0');
        for (char& byte : bytes)
            byte = static_cast<char>(random() & 0xFF);
        return bytes;
    };
    std::vector<std::string> replies;
    for (std::size_t length = 0; length <= 310; ++length) {
        replies.push_back("$$VC" + randomBytes(length));
        replies.push_back(ReceiverFrames::BuildFrame("VC", randomBytes(length)).substr(0, length + 8));
    }
    for (std::size_t data = 0; data <= 60; ++data)
        replies.push_back(ReceiverFrames::BuildFrame("VC", randomBytes(data)));
    for (std::uint16_t word : {0x0000, 0x0001, 0x0126, 0x0127, 0x7FFF, 0xFFFF})
        replies.push_back(std::string("$$VC") + char(word & 0xFF) + char(word >> 8) + randomBytes(20));
    replies.push_back(randomBytes(310));

    TickSourceInstalled fast(fastTickSource);
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply.size());
        arriveBeforeTheExchange(reply);
        PolledExchange exchange("$$VC", instrumentInfoComplete, 3000);
        if (exchange.Run(device, kNoRequest, startTick, nowTick)) {
            const auto info = IdentificationReplies::ReadInstrumentInfo(exchange.Reply().Collected());
            EXPECT_LE(info.machineNumber.size(), 8u);
        } else {
            EXPECT_TRUE(exchange.Reply().Overflowed() || nowTick - startTick > 3000u);
        }
        EXPECT_TRUE(device.fGetUsePackage());
        device.PurgeRead(true);
    }
}

}  // namespace

namespace {

// The answer a test waits for among other replies: a whole "$$GY" frame.
std::optional<std::string_view> gyAnswerIn(std::string_view piece, bool whole)
{
    if (whole && piece.starts_with("$$GY"))
        return piece;
    return std::nullopt;
}

AnswerAmongReplies::Other keptIn(std::deque<std::string>& others)
{
    return [&others](std::string_view piece) { others.emplace_back(piece); };
}

// Packaged as the main window's device is: cut by a silent interval.
class AnswerAmongRepliesOnPty : public PolledExchangeOnPty {
protected:
    void SetUp() override
    {
        PolledExchangeOnPty::SetUp();
        device.fSetPkgType(cptFrameTimeout);
        device.fSetUsePackage(true);
    }
};

TEST_F(AnswerAmongRepliesOnPty, IsFoundAmongOtherRepliesWhichAreKeptInTheOrderTheyCame)
{
    const std::string gga = "$GPGGA,1*00\r\n";
    const std::string page = ReceiverFrames::BuildFrame("FM", std::string(32, 'p'));
    const std::string answer = ReceiverFrames::BuildFrame("GY", std::string(1, '\0'));
    const std::string behind = ReceiverFrames::BuildFrame("FJ", "\x05\x0C");
    arriveLater(100ms, gga + page + answer + behind);
    std::deque<std::string> others = {"waiting before"};
    AnswerAmongReplies wait(gyAnswerIn, 2000);

    EXPECT_EQ(wait.Run(device, kNoRequest, startTick, nowTick, keptIn(others)), std::optional<std::string>(answer));
    EXPECT_EQ(others, (std::deque<std::string>{"waiting before", gga, page, behind}));
    EXPECT_TRUE(device.fGetUsePackage());
}

TEST_F(AnswerAmongRepliesOnPty, NeverWholeEndsTheWaitAtItsDeadlineWithWhatCameKept)
{
    // Real time: the bytes must come as a package before the deadline.
    const std::string cutShort = ReceiverFrames::BuildFrame("GY", std::string(1, '\0')).substr(0, 7);
    ASSERT_TRUE(pty.writeAll(cutShort));
    std::deque<std::string> others;
    AnswerAmongReplies wait(gyAnswerIn, 2000);

    EXPECT_EQ(wait.Run(device, kNoRequest, startTick, nowTick, keptIn(others)), std::nullopt);
    EXPECT_GT(nowTick - startTick, 2000u);
    EXPECT_EQ(others, std::deque<std::string>{cutShort});
}

}  // namespace
