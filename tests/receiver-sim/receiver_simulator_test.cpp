/*
 * Drives a ReceiverSimulator inside the test process through the tool's end of its
 * pseudo-terminal. The tests cover the replies to identification requests, the log of received
 * bytes, reply faults by request key, timed GGA lines, delayed handlers, the simulator's worker
 * thread, and the COM links it publishes. The fixture declares an Identity, then the simulator
 * built from it, then a ToolEnd on the simulator's slave path, and starts the simulator in its
 * constructor. Expected replies come from WireFrames, built from the same Identity.
 */
#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/WireFrames.h"

#include "tests/receiver-sim/ToolEnd.h"
#include "tests/support/ProcessSelf.h"
#include "tests/support/TemporaryComDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <thread>
#include <fstream>
#include <unistd.h>

namespace {

using namespace receiver_sim;
using namespace receiver_sim_test;
using testsupport::liveThreadCount;
using Clock = std::chrono::steady_clock;

// Fixed request frames with empty data, nine bytes each, checksum byte included.
const std::string kVcRequest = std::string("$$VC\x00\x00\x15\r\n", 9);
const std::string kShRequest = std::string("$$SH\x00\x00\x1B\r\n", 9);
const std::string kSiRequest = std::string("$$SI\x00\x00\x1A\r\n", 9);
// A fixed 19-byte binary frame that is part of the open sequence.
const std::string kOutputOff("\x02\x00\x64\x0D\x00\x00\x00\x03\x00\x01\x00\x07\x04\xFF\x00\x00\x00\x7F\x03", 19);

class ReceiverSimulatorOnPty : public ::testing::Test {
protected:
    ReceiverSimulatorOnPty()
    {
        sim.start();
    }

    // Writes the request, then waits until at least replySize bytes have come back.
    std::string exchange(const std::string& request, std::size_t replySize)
    {
        tool.write(request);
        return tool.readAtLeast(replySize);
    }

    // Declared before sim, because sim is constructed from it; tool needs sim's slave path, so it
    // comes last.
    Identity identity{.machineNumber = "ABCD5678", .hostFirmware = 14, .boardType = 7, .moduleType = 4};
    ReceiverSimulator sim{identity};
    ToolEnd tool{sim.slavePath()};
};

TEST_F(ReceiverSimulatorOnPty, AnswersIdentificationAndRestoreBaudWithTheirReplies)
{
    const std::string vc = instrumentInfoReply(identity);
    const std::string sh = productInfoReply(identity);
    EXPECT_EQ(exchange(kVcRequest, vc.size()), vc);
    EXPECT_EQ(exchange(kShRequest, sh.size()), sh);
    // A bare "$$SRST", with no length word, is answered with an SR frame that has no data.
    EXPECT_EQ(exchange("$$SRST", 9), dollarFrame("SR", ""));
    const std::string si = earlierInstrumentInfoReply(identity);
    EXPECT_EQ(exchange(kSiRequest, si.size()), si);

    Identity sevenCharacters{.machineNumber = "7654321"};
    // The new identity is used for later replies; a seven-character machine number still gives a
    // 49-byte VC reply.
    sim.setIdentity(sevenCharacters);
    EXPECT_EQ(exchange(kVcRequest, 49), instrumentInfoReply(sevenCharacters));
}

TEST_F(ReceiverSimulatorOnPty, RecordsEveryByteInTheOrderSent)
{
    const std::string openSequence = std::string("unlogall com1\r\n\0", 16) + kOutputOff + kVcRequest + kShRequest;
    // Writing one byte at a time makes the simulator join every request across many reads.
    for (char byte : openSequence)
        tool.write(std::string(1, byte));
    const std::string replies = tool.readAtLeast(instrumentInfoReply(identity).size() + productInfoReply(identity).size());
    EXPECT_EQ(replies, instrumentInfoReply(identity) + productInfoReply(identity));
    // received() holds every byte written, in order, whether text, binary frame or "$$" frame.
    EXPECT_EQ(sim.received(), openSequence);
    sim.clearReceived();
    EXPECT_EQ(sim.received(), "");
}

TEST_F(ReceiverSimulatorOnPty, IgnoresFramesWithABadChecksumAndUnknownRequests)
{
    std::string spoiled = kVcRequest;
    // In a frame with empty data, offset 6 is the checksum byte.
    spoiled[6] = '\x16';
    // Text that is no known command and a frame of unknown type are dropped without an answer.
    tool.write(spoiled + "hello\r\n" + dollarFrame("ZZ", "") + kShRequest);
    const std::string sh = productInfoReply(identity);
    EXPECT_EQ(tool.readAtLeast(sh.size()), sh) << "only the product information is answered";
}

TEST_F(ReceiverSimulatorOnPty, TheSoundSwitchGetsNoInstrumentInformation)
{
    // An SI frame carrying four data bytes gets no answer, unlike the empty SI request kSiRequest.
    tool.write(dollarFrame("SI", std::string("\x01\x00\x00\x00", 4)) + kShRequest);
    const std::string sh = productInfoReply(identity);
    EXPECT_EQ(tool.readAtLeast(sh.size()), sh) << "only the product information is answered";
}

TEST_F(ReceiverSimulatorOnPty, FaultsShapeTheAnswer)
{
    const std::string sh = productInfoReply(identity);
    std::string wrongChecksum = sh;
    // The checksum byte is third from the end, just before CR LF; XOR with 0x5A changes it.
    wrongChecksum[sh.size() - 3] ^= 0x5A;
    const struct {
        const char* what;
        Fault fault;
        std::string reply;
    } cases[] = {
        {"wrong checksum", {.wrongChecksum = true}, wrongChecksum},
        {"leading garbage", {.leadingGarbage = "$"}, "$" + sh},
        {"no fault", {}, sh},
    };
    // Setting a fault on the same key replaces the one before, and an empty Fault brings back the
    // plain reply.
    for (const auto& c : cases) {
        sim.setFault("$$SH", c.fault);
        EXPECT_EQ(exchange(kShRequest, c.reply.size()), c.reply) << c.what;
    }
}

TEST_F(ReceiverSimulatorOnPty, SilenceAppliesToItsKeyAndTheDefaultToAllOthers)
{
    // A fault under a key covers only that request; the empty key covers every key that has no
    // fault of its own.
    sim.setFault("$$VC", {.silent = true});
    sim.setFault("", {.leadingGarbage = "#"});
    tool.write(kVcRequest + kShRequest);
    const std::string sh = "#" + productInfoReply(identity);
    EXPECT_EQ(tool.readAtLeast(sh.size()), sh) << "the instrument information is never answered";
    // clearFaults removes the default fault as well.
    sim.clearFaults();
    EXPECT_EQ(exchange(kVcRequest, 49), instrumentInfoReply(identity));
}

TEST_F(ReceiverSimulatorOnPty, SplitReplyArrivesInTwoPartsAndDelayHoldsItBack)
{
    const std::string sh = productInfoReply(identity);
    // The pause is long so that a slow machine cannot merge the two parts.
    sim.setFault("$$SH", {.splitAt = 2, .splitPause = 2000ms});
    tool.write(kShRequest);
    // splitAt 2 sends the first two bytes and then pauses. waiting() of 0 shows that the rest has
    // not arrived yet.
    EXPECT_EQ(tool.readAtLeast(2), "$$");
    EXPECT_EQ(tool.waiting(), 0u);
    EXPECT_EQ(tool.readAtLeast(sh.size() - 2), sh.substr(2));

    // A delay holds back the whole reply by at least its length.
    sim.setFault("$$SH", {.delay = 300ms});
    const auto sent = Clock::now();
    EXPECT_EQ(exchange(kShRequest, sh.size()), sh);
    EXPECT_GE(Clock::now() - sent, 300ms);
}

bool ggaChecksumOk(const std::string& line)
{
    const std::size_t star = line.find('*');
    if (!line.starts_with("$GPGGA,") || star == std::string::npos || star + 5 != line.size())
        return false;
    unsigned sum = 0;
    for (std::size_t i = 1; i < star; ++i)
        sum ^= static_cast<unsigned char>(line[i]);
    return std::stoul(line.substr(star + 1, 2), nullptr, 16) == sum && line.substr(star + 3) == "\r\n";
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> result;
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        result.push_back(text.substr(start, end + 2 - start));
    return result;
}

TEST_F(ReceiverSimulatorOnPty, GgaLinesFollowTheLogCommandUntilUnlogall)
{
    // 50 ms between lines keeps the wait for three lines short.
    sim.setNmeaInterval(50ms);
    // A binary frame is sent before the text command, which ends in CR LF and NUL.
    tool.write(std::string("\x02\x00\x64\x0D\x00\x00\x00\x03\x00\x01\x00\x07\x04\x06\x00\x03\x00\x89\x03", 19));
    tool.write(std::string("log gpgga ontime 1\r\n\0", 21));
    const std::string output =
        tool.readUntil([](const std::string& bytes) { return lines(bytes).size() >= 3; });
    for (const std::string& line : lines(output))
        EXPECT_TRUE(ggaChecksumOk(line)) << line;

    // The test waits for the SH reply first, which reads past any line already queued. Then 300 ms
    // with no byte shows the lines have stopped.
    tool.write(std::string("Unlogall\r\n\0", 11) + kShRequest);
    const std::string sh = productInfoReply(identity);
    tool.readUntil([&](const std::string& bytes) { return bytes.find(sh) != std::string::npos; });
    EXPECT_EQ(tool.readAtLeast(1, 300ms), "") << "no line after Unlogall";
}

TEST_F(ReceiverSimulatorOnPty, AnAnswerOutOfOrderHoldsBackNeitherLaterAnswersNorGgaLines)
{
    // The handler answers "$$ZZ" 1500 ms later with "late\r\n".
    sim.setDelayedHandler("$$ZZ", [](const Request&) { return DelayedReply{1500ms, "late\r\n", true}; });
    sim.setNmeaInterval(50ms);
    tool.write(dollarFrame("ZZ", "") + kShRequest + std::string("log gpgga ontime 1\r\n\0", 21));
    const std::string output =
        tool.readUntil([](const std::string& bytes) { return bytes.find("late\r\n") != std::string::npos; });
    const std::string beforeLate = output.substr(0, output.find("late\r\n"));
    const std::string sh = productInfoReply(identity);
    // The SH request sent after ZZ is answered before the late reply. GGA lines keep coming in the
    // meantime, each with a valid checksum.
    ASSERT_TRUE(beforeLate.starts_with(sh)) << "the product information goes out first";
    const std::vector<std::string> ggaLines = lines(beforeLate.substr(sh.size()));
    EXPECT_FALSE(ggaLines.empty());
    for (const std::string& line : ggaLines)
        EXPECT_TRUE(ggaChecksumOk(line)) << line;
}

std::chrono::nanoseconds processCpuTime()
{
    timespec time{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
}

TEST(ReceiverSimulator, IdlesWithoutSpinningAndStopsWithoutLeavingAThread)
{
    // A sanitizer runtime starts a helper thread with the process's first
    // thread; let that happen before counting.
    std::thread([] {}).join();
    // Counted after the helper thread has had its chance to start.
    const std::size_t before = liveThreadCount();
    {
        ReceiverSimulator sim;
        sim.start();
        // start adds exactly one thread.
        EXPECT_EQ(liveThreadCount(), before + 1);
        {
            // The tool opens the port, talks, and closes it again.
            ToolEnd tool(sim.slavePath());
            tool.write(kVcRequest);
            tool.readAtLeast(49);
        }
        const auto cpuBefore = processCpuTime();
        std::this_thread::sleep_for(500ms);
        // Less than 100 ms of CPU over 500 ms of idling.
        EXPECT_LT(processCpuTime() - cpuBefore, 100ms) << "the idle simulator must sleep in poll";
        sim.stop();
        EXPECT_EQ(liveThreadCount(), before);
        // A second stop is accepted and adds nothing, and the destructor after it leaves no thread
        // behind.
        sim.stop();
    }
    EXPECT_EQ(liveThreadCount(), before);
}

TEST(ComLink, PublishesTheSlaveAsTheFirstFreeComNameAndRemovesItAtTheEnd)
{
    const testsupport::TemporaryComDir comDir;
    const std::filesystem::path directory = comDir.path();
    // A plain file takes the name COM1, so publish must pass over it.
    std::ofstream(directory / "COM1") << "taken";
    {
        ReceiverSimulator first;
        ReceiverSimulator second;
        // publish returns the first free COM name and makes it a symlink to the slave path. The
        // second simulator finds COM2 taken and gets COM3.
        EXPECT_EQ(first.publish(directory), "COM2");
        EXPECT_EQ(second.publish(directory), "COM3");
        EXPECT_EQ(std::filesystem::read_symlink(directory / "COM2"), first.slavePath());

        // Only the second simulator is started. Its link leads to a port that answers with the
        // default identity.
        second.start();
        ToolEnd tool((directory / "COM3").string());
        tool.write(kVcRequest);
        EXPECT_EQ(tool.readAtLeast(49), instrumentInfoReply({}));
    }
    // Destruction removes each simulator's link and leaves the file COM1 in place.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(directory / "COM2")));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(directory / "COM3")));
    EXPECT_TRUE(std::filesystem::exists(directory / "COM1"));
}

TEST(ComLink, MissingDirectoryIsReported)
{
    const testsupport::TemporaryComDir comDir;
    const std::filesystem::path directory = comDir.path();
    ReceiverSimulator sim;
    // Publishing into a directory that does not exist throws std::system_error.
    EXPECT_THROW(sim.publish(directory / "absent"), std::system_error);
}

}  // namespace
