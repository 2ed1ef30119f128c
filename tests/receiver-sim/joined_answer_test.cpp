// Answers held back to go out in one write with the receiver's next one, on
// a real pseudo-terminal.
#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/WireFrames.h"

#include "tests/receiver-sim/ToolEnd.h"

#include <gtest/gtest.h>

namespace {

using namespace receiver_sim;
using namespace receiver_sim_test;

const std::string kVcRequest = dollarFrame("VC", "");
const std::string kShRequest = dollarFrame("SH", "");
const std::string kSiRequest = dollarFrame("SI", "");
// Built with an explicit length so that the NUL at its end stays among the 21 bytes.
const std::string kGgaOn("log gpgga ontime 1\r\n\0", 21);

// InFront sends the held answer before the next answer in the same write; Behind sends it after.
constexpr JoinNext kInFront{JoinNext::Place::InFront};
constexpr JoinNext kBehind{JoinNext::Place::Behind};

bool isGgaLine(const std::string& text)
{
    // True only for one whole line: the first CR LF must be the last two bytes.
    return text.starts_with("$GPGGA,") && text.find("\r\n") == text.size() - 2;
}

class JoinedAnswerOnPty : public ::testing::Test {
protected:
    // Members are built in declaration order, so identity, then sim, then the tool opened on sim's
    // pty all exist before start runs.
    JoinedAnswerOnPty() { sim.start(); }

    // Nothing comes on its own while the answer is held.
    void expectHeld()
    {
        EXPECT_EQ(tool.readAtLeast(1, 300ms), "") << "the held answer went out alone";
    }

    // The read whose bytes contain text; empty if none comes.
    std::string readThatBrings(const std::string& text)
    {
        std::string read;
        // Each readOnce waits up to 10 s; reads that lack text are dropped, and the loop ends on a
        // match or on an empty read after a timeout.
        do
            read = tool.readOnce();
        while (!read.empty() && read.find(text) == std::string::npos);
        return read;
    }

    Identity identity{.machineNumber = "ABCD5678"};
    ReceiverSimulator sim{identity};
    ToolEnd tool{sim.slavePath()};
    // The exact bytes each request should bring, used as expected values.
    const std::string vc = instrumentInfoReply(identity);
    const std::string sh = productInfoReply(identity);
    const std::string si = earlierInstrumentInfoReply(identity);
};

TEST_F(JoinedAnswerOnPty, AHeldAnswerGoesOutInOneWriteWithTheNextAnswer)
{
    const struct {
        const char* what;
        std::vector<std::pair<std::string, JoinNext>> held;
        std::string heldRequests;
        std::string nextRequest;
        std::string write;
    } cases[] = {
        {"in front", {{"$$SH", kInFront}}, kShRequest, kVcRequest, sh + vc},
        {"behind", {{"$$SH", kBehind}}, kShRequest, kVcRequest, vc + sh},
        {"two behind, in the order held", {{"$$SH", kBehind}, {"$$VC", kBehind}}, kShRequest + kVcRequest, kSiRequest,
         si + sh + vc},
    };
    // The fixture is shared by every case, so the last case's faults are cleared first; two
    // answers held behind go out after the next answer in the order they were held, si then sh
    // then vc.
    for (const auto& c : cases) {
        sim.clearFaults();
        for (const auto& [key, join] : c.held)
            sim.setFault(key, {.joinsNext = join});
        tool.write(c.heldRequests);
        expectHeld();
        tool.write(c.nextRequest);
        EXPECT_EQ(tool.readOnce(), c.write) << c.what;
    }
}

TEST_F(JoinedAnswerOnPty, AHeldAnswerBehindAfterAGapIsAWriteOfItsOwn)
{
    // The gap is long so that a slow machine cannot read both writes at once.
    sim.setFault("$$SH", {.joinsNext = JoinNext{JoinNext::Place::Behind, 2000ms}});
    tool.write(kShRequest);
    expectHeld();
    tool.write(kVcRequest);
    // vc goes out alone with nothing queued behind it, and sh arrives after the 2000 ms gap,
    // within readAtLeast's 10 s.
    EXPECT_EQ(tool.readOnce(), vc);
    EXPECT_EQ(tool.waiting(), 0u);
    EXPECT_EQ(tool.readAtLeast(sh.size()), sh);
}

TEST_F(JoinedAnswerOnPty, AHeldAnswerJoinsAGgaLine)
{
    sim.setNmeaInterval(100ms);
    tool.write(kGgaOn);
    // Waits for a first whole line so that sentences are flowing before the fault is set.
    const std::string firstLine = tool.readUntil([](const std::string& bytes) { return bytes.ends_with("\r\n"); });
    ASSERT_TRUE(firstLine.starts_with("$GPGGA,"));

    // A read ends where a write does, but may hold earlier lines too.
    sim.setFault("$$SH", {.joinsNext = kBehind});
    tool.write(kShRequest);
    std::string read = readThatBrings(sh);
    ASSERT_TRUE(read.ends_with(sh));
    // The last GGA start before sh must begin a whole line that ends right where sh starts.
    const std::size_t line = read.rfind("$GPGGA,");
    ASSERT_NE(line, std::string::npos) << "a line in front of it";
    EXPECT_TRUE(isGgaLine(read.substr(line, read.size() - sh.size() - line))) << "a whole line in front of it";

    sim.setFault("$$SH", {.joinsNext = kInFront});
    tool.write(kShRequest);
    read = readThatBrings(sh);
    ASSERT_NE(read.find(sh), std::string::npos);
    // With InFront, the bytes after sh must open with a whole GGA line.
    const std::string behind = read.substr(read.find(sh) + sh.size());
    EXPECT_TRUE(isGgaLine(behind.substr(0, behind.find("\r\n") + 2))) << "a whole line behind it";
}

}  // namespace
