// The download's session without a window: how Timer2's ticks count towards
// the time-out, what each reply does to the file, and, over many generated
// receivers, that only a whole file is ever reported complete and that
// nothing received is lost.
#include "app/static/StaticDownloadSession.h"
#include "tests/support/ByteString.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Forking.h"
#include "tests/support/TestFolder.h"
#include "tools/receiver-sim/WireFrames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using receiver_sim::dollarFrame;
using Step = StaticDownloadSession::Step;
using Tick = StaticDownloadSession::Tick;

void expectQuietTicks(StaticDownloadSession& session, int count)
{
    for (int tick = 0; tick < count; ++tick)
        ASSERT_EQ(session.CountTick(), Tick::Waiting) << "tick " << tick;
}

std::string status(std::uint8_t value)
{
    return dollarFrame("Ft", std::string(1, static_cast<char>(value)));
}

// A reply whose length word is too long for the buffer.
std::string oversizedReply()
{
    std::string reply = dollarFrame("Ft", "abc");
    reply[4] = '\xF8';
    reply[5] = '\x0F';
    return reply;
}

std::string badSumReply()
{
    std::string reply = dollarFrame("Ft", "abc");
    reply[reply.size() - 3] ^= 1;
    return reply;
}

// The receiver answers the last request with reply, the next tick takes it,
// and the next request goes out.
void answerAndRequestNext(StaticDownloadSession& session, const std::string& reply)
{
    session.TakeReply(reply);
    ASSERT_EQ(session.CountTick(), Tick::ReplyArrived);
    ASSERT_EQ(session.ProcessReply(), Step::NextBlock);
    session.RequestSent();
}

// Whatever happened before, the count runs from the last reply or request:
// the receiver has 30 quiet ticks, and the 31st gives up.
TEST(StaticDownloadSession, ThirtyQuietTicksSinceTheLastReplyOrRequestWaitTheNextGivesUp)
{
    struct Case {
        const char* what;
        std::function<void(StaticDownloadSession&)> before;
        int quietTicks;  // the ticks that wait before the one that gives up
    };
    const Case cases[] = {
        {"the name request never answered", [](StaticDownloadSession&) {}, 30},
        {"a block request never answered",
         [](StaticDownloadSession& session) {
             answerAndRequestNext(session, status(0));
             answerAndRequestNext(session, dollarFrame("Ft", "ab"));
         },
         30},
        {"a request written after quiet ticks",
         [](StaticDownloadSession& session) {
             expectQuietTicks(session, 29);
             session.RequestSent();
         },
         30},
        // Too long for the buffer: dropped, and still a sign of life.
        {"an oversized reply after quiet ticks",
         [](StaticDownloadSession& session) {
             expectQuietTicks(session, 29);
             session.TakeReply(oversizedReply());
         },
         30},
        // The tick that takes the reply is the first quiet one after it.
        {"a reply of a bad checksum processed after quiet ticks",
         [](StaticDownloadSession& session) {
             expectQuietTicks(session, 29);
             session.TakeReply(badSumReply());
             ASSERT_EQ(session.CountTick(), Tick::ReplyArrived);
             ASSERT_EQ(session.ProcessReply(), Step::None);
         },
         29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        StaticDownloadSession session;
        session.Start(folder / "F.DAT", 3);
        c.before(session);
        expectQuietTicks(session, c.quietTicks);
        EXPECT_EQ(session.CountTick(), Tick::GaveUp);
    }
}

TEST(StaticDownloadSession, TicksFindEachKeptReplyOnceAndNothingWhileNoDownloadRuns)
{
    TestFolder folder;
    StaticDownloadSession session;
    EXPECT_EQ(session.CountTick(), Tick::Idle);
    session.Start(folder / "F.DAT", 3);
    session.TakeReply(dollarFrame("Ft", "abc"));
    EXPECT_EQ(session.CountTick(), Tick::ReplyArrived);
    EXPECT_EQ(session.CheckedReplyData(), "abc");
    EXPECT_EQ(session.CountTick(), Tick::Waiting);

    session.TakeReply(oversizedReply());
    EXPECT_EQ(session.CountTick(), Tick::Waiting);
    EXPECT_EQ(session.CheckedReplyData(), "abc") << "the kept reply is the last that fitted";

    session.End();
    EXPECT_EQ(session.CountTick(), Tick::Idle);
}

// How a download ended, as the window would have ended it.
struct Outcome {
    Step step = Step::None;  // the last step; None for a time-out
    StaticDownloadSession::Ending ending;
    std::uint64_t bytesReceived = 0;
};

// Timer2's ticks until one finds more to do than wait.
Tick firstTickNotWaiting(StaticDownloadSession& session)
{
    Tick tick;
    do
        tick = session.CountTick();
    while (tick == Tick::Waiting);
    return tick;
}

// One request as the window plays it: written, answered with reply if there
// is one, and Timer2 ticking until the reply is processed or the receiver
// given up. A reply that does nothing leaves the ticks running to the
// time-out.
Step playRequest(StaticDownloadSession& session, const std::optional<std::string>& reply)
{
    session.RequestSent();
    if (reply)
        session.TakeReply(*reply);
    if (firstTickNotWaiting(session) == Tick::GaveUp)
        return Step::None;
    const Step step = session.ProcessReply();
    if (step == Step::None) {
        EXPECT_EQ(firstTickNotWaiting(session), Tick::GaveUp);
    }
    return step;
}

// Plays a download as the window does, request after request while each
// step asks for the next block.
Outcome drive(StaticDownloadSession& session, const std::function<std::optional<std::string>(std::size_t)>& answer)
{
    Outcome outcome;
    std::size_t request = 0;
    do
        outcome.step = playRequest(session, answer(request++));
    while (outcome.step == Step::NextBlock);
    outcome.bytesReceived = session.BytesReceived();
    outcome.ending = session.End();
    return outcome;
}

// The receiver's answers, in turn; none left is silence.
std::function<std::optional<std::string>(std::size_t)> answers(std::vector<std::string> replies)
{
    return [replies = std::move(replies)](std::size_t request) -> std::optional<std::string> {
        if (request < replies.size())
            return replies[request];
        return std::nullopt;
    };
}

// A file sent in blocks of blockSize after the acceptance, then the end.
std::vector<std::string> wholeTransfer(const std::string& content, std::size_t blockSize)
{
    std::vector<std::string> replies{status(0)};
    for (std::size_t at = 0; at < content.size(); at += blockSize)
        replies.push_back(dollarFrame("Ft", content.substr(at, blockSize)));
    replies.push_back(status(3));
    return replies;
}

std::string patterned(std::size_t size, char last)
{
    std::string content = testsupport::patternedContent(size);
    if (size > 0)
        content.back() = last;
    return content;
}

// The exact size settles what a one-byte reply is and when the file is whole.
TEST(StaticDownloadSession, TheExactSizeDecidesTheLastByteAndTheEnd)
{
    const std::string file4097 = patterned(4097, '\0');
    std::vector<std::string> secondAcceptance = wholeTransfer(patterned(8192, 'x'), 1024);
    secondAcceptance[5] = status(0);
    std::vector<std::string> endedAfter5120 = wholeTransfer(patterned(6143, 'x'), 1024);
    endedAfter5120[6] = status(3);

    struct Case {
        const char* what;
        std::uint64_t size;
        std::vector<std::string> replies;
        Step step;
        std::string kept;  // what the file holds at the end
    };
    const Case cases[] = {
        {"last byte 0x00", 4097, wholeTransfer(file4097, 1024), Step::Complete, file4097},
        {"last byte 0x03", 4097, wholeTransfer(patterned(4097, '\x03'), 1024), Step::Complete, patterned(4097, '\x03')},
        {"a one-byte file of 0x01", 1, wholeTransfer("\x01", 1024), Step::Complete, "\x01"},
        {"an empty file", 0, {status(0), status(3)}, Step::Complete, ""},
        {"an empty file ended without acceptance", 0, {status(3)}, Step::Complete, ""},
        {"status 0 after 4 of 8 blocks", 8192, secondAcceptance, Step::None, patterned(8192, 'x').substr(0, 4096)},
        {"2000 bytes ended before any data", 2000, {status(0), status(3)}, Step::Short, ""},
        {"6143 bytes ended after 5120", 6143, endedAfter5120, Step::Short, patterned(6143, 'x').substr(0, 5120)},
        {"more than the size", 10, wholeTransfer(patterned(12, 'x'), 5), Step::Short, patterned(12, 'x')},
        {"data before the acceptance", 4, {dollarFrame("Ft", "ab"), dollarFrame("Ft", "cd"), status(3)},
         Step::Complete, "abcd"},
        {"an error status", 3000, {status(0), dollarFrame("Ft", "abc"), status(2)}, Step::Refused, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestFolder folder;
        const std::string target = folder / "PX050123.DAT";
        StaticDownloadSession session;
        session.Start(target, c.size);
        const Outcome outcome = drive(session, answers(c.replies));
        EXPECT_EQ(outcome.step, c.step);
        ASSERT_TRUE(outcome.ending.keptPath);
        if (c.step == Step::Complete) {
            EXPECT_EQ(*outcome.ending.keptPath, target);
            EXPECT_EQ(folder.entries(), std::vector<std::string>{"PX050123.DAT"});
        } else {
            EXPECT_EQ(*outcome.ending.keptPath, target + ".part");
            EXPECT_EQ(folder.entries(), std::vector<std::string>{"PX050123.DAT.part"});
        }
        EXPECT_EQ(fileContent(*outcome.ending.keptPath), c.kept);
    }
}

// Where the partial name and the target cannot be taken, what arrived stays
// under a free visible name beside them.
TEST(StaticDownloadSession, NamesThatCannotBeTakenNeverCostWhatArrived)
{
    TestFolder folder;
    const std::string target = folder / "PX050123.DAT";
    fs::create_directory(target);
    fs::create_directory(target + ".part");
    fs::create_directory(target + ".1.part");
    StaticDownloadSession session;
    session.Start(target, 5);
    const Outcome outcome = drive(session, answers(wholeTransfer("whole", 2)));
    EXPECT_EQ(outcome.step, Step::CannotName);
    EXPECT_EQ(outcome.ending.keptPath, target + ".2.part");
    EXPECT_EQ(fileContent(target + ".2.part"), "whole");

    // An earlier part of the file is replaced by the new one.
    TestFolder other;
    const std::string again = other / "PX050123.DAT";
    std::ofstream(again + ".part") << "old";
    session.Start(again, 5);
    const Outcome timedOut = drive(session, answers({status(0), dollarFrame("Ft", "wh")}));
    EXPECT_EQ(timedOut.ending.keptPath, again + ".part");
    EXPECT_EQ(other.entries(), std::vector<std::string>{"PX050123.DAT.part"});
    EXPECT_EQ(fileContent(again + ".part"), "wh");
}

// The program killed in the middle of a download, as by SIGKILL or a power
// cut: what arrived is in sight as the part, and nothing hidden is left.
TEST(StaticDownloadSessionDeathTest, AKilledDownloadLeavesWhatArrivedAsThePart)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    TestFolder folder;
    const std::string target = folder / "PX050123.DAT";
    const std::string content = patterned(3000, 'x');
    const std::vector<std::string> replies = {status(0), dollarFrame("Ft", content.substr(0, 1000)),
                                              dollarFrame("Ft", content.substr(1000, 1000))};
    ASSERT_TRUE(testsupport::aloneInProcess());
    EXPECT_EXIT(
        {
            StaticDownloadSession session;
            session.Start(target, content.size());
            drive(session, [&](std::size_t request) -> std::optional<std::string> {
                if (request == replies.size())
                    std::raise(SIGKILL);
                return replies.at(request);
            });
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"PX050123.DAT.part"});
    EXPECT_EQ(fileContent(target + ".part"), content.substr(0, 2000));
}

// A receiver drawn at random: its file, and the answer it gives to each
// request, sometimes wrong. Once it has sent an end or an error status, its
// transfer is over and it answers with error status 1. It also notes what a
// sound download takes as file data from the answers whose checksum holds: a
// one-byte answer is a status, unless it is above 3 or the file lacks exactly
// that one byte.
class GeneratedReceiver {
public:
    // The most data a reply that fits the window's buffer can carry.
    static constexpr std::size_t kLargestBlock = 4087;

    explicit GeneratedReceiver(std::mt19937& random) : random_(random), content_(drawContent()) {}

    const std::string& content() const { return content_; }
    const std::string& taken() const { return taken_; }
    // No fault, and no block that reads as a status.
    bool answeredEverythingRight() const { return !faulted_; }

    std::optional<std::string> answer(std::size_t request)
    {
        if (over_)
            return status(1);
        if (chance(12)) {
            faulted_ = true;
            return fault(request);
        }
        if (request == 0)
            return noted(std::string(1, '\0'));
        if (sent_ == content_.size()) {
            over_ = true;
            return noted("\x03");
        }
        const std::string block = content_.substr(sent_, drawBlockSize());
        sent_ += block.size();
        if (readsAsStatus(block))
            faulted_ = true;
        return noted(block);
    }

private:
    bool chance(unsigned percent) { return random_() % 100 < percent; }
    std::size_t upTo(std::size_t most) { return random_() % (most + 1); }

    // Rich in the bytes 0-3, which a one-byte reply could take for a status.
    std::string drawContent()
    {
        const std::size_t sizes[] = {0, 1, 2, upTo(64), upTo(6000)};
        std::string content(sizes[upTo(4)], '\0');
        for (char& byte : content)
            byte = static_cast<char>(chance(50) ? upTo(3) : upTo(255));
        return content;
    }

    std::size_t drawBlockSize()
    {
        const std::size_t left = std::min<std::size_t>(content_.size() - sent_, kLargestBlock);
        const std::size_t sizes[] = {1, left, 1 + upTo(16), 1 + upTo(1100), 1 + upTo(kLargestBlock - 1)};
        return sizes[upTo(4)];
    }

    // When the file lacks exactly one byte, a one-byte answer is that byte by
    // the protocol's own rule, so no status can be told from it there: the
    // receiver's faults at that point are of the other kinds.
    std::optional<std::string> fault(std::size_t request)
    {
        switch (lastByteDue() ? 4 + upTo(3) : upTo(7)) {
        case 0:
            return noted(std::string(1, '\0'));
        case 1:
        case 2:
        case 3:
            over_ = true;
            return noted(std::string(1, static_cast<char>(upTo(2) + 1)));
        case 4: {
            std::string reply = dollarFrame("Ft", request == 0 ? std::string(1, '\0') : content_.substr(sent_, 100));
            reply[reply.size() - 3] ^= static_cast<char>(1 + upTo(254));
            return reply;
        }
        case 5:
            return dollarFrame("Ft", "");
        case 6:
            return dollarFrame("Ft", std::string(4090, 'x'));
        default:
            return std::nullopt;
        }
    }

    bool lastByteDue() const { return begun_ && taken_.size() + 1 == content_.size(); }

    bool readsAsStatus(std::string_view data) const
    {
        return data.size() == 1 && !lastByteDue() && static_cast<unsigned char>(data[0]) <= 3;
    }

    // The reply that carries data, as a sound download reads it.
    std::string noted(const std::string& data)
    {
        if (readsAsStatus(data)) {
            begun_ = begun_ || data[0] == '\0';
        } else if (!data.empty()) {
            taken_ += data;
            begun_ = true;
        }
        return dollarFrame("Ft", data);
    }

    std::mt19937& random_;
    std::string content_;
    std::size_t sent_ = 0;
    std::string taken_;
    bool begun_ = false;
    bool over_ = false;
    bool faulted_ = false;
};

// Whether kept is what was expected, told by sizes and the first byte that
// differs rather than by whole files.
::testing::AssertionResult sameBytes(const std::string& kept, const std::string& expected)
{
    if (kept == expected)
        return ::testing::AssertionSuccess();
    const auto differ = std::mismatch(kept.begin(), kept.end(), expected.begin(), expected.end());
    return ::testing::AssertionFailure() << kept.size() << " bytes kept, " << expected.size()
                                         << " expected; they differ from byte " << (differ.first - kept.begin());
}

unsigned fromEnvironment(const char* name, unsigned fallback)
{
    const char* text = std::getenv(name);
    return text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

// Fixed seeds, so a failure shows again; ROVANTA_DOWNLOAD_RUNS and
// ROVANTA_DOWNLOAD_SEED run it longer or elsewhere by hand.
TEST(StaticDownloadSession, OnlyAWholeFileIsReportedCompleteAndWhatArrivedIsAlwaysKept)
{
    const unsigned runs = fromEnvironment("ROVANTA_DOWNLOAD_RUNS", 1500);
    const unsigned firstSeed = fromEnvironment("ROVANTA_DOWNLOAD_SEED", 1);
    for (unsigned seed = firstSeed; seed < firstSeed + runs; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        GeneratedReceiver receiver(random);
        const std::string& content = receiver.content();
        TestFolder folder;
        const std::string target = folder / "PX050123.DAT";
        const bool folderAtTarget = random() % 10 == 0;
        const bool folderAtPart = random() % 10 == 0;
        if (folderAtTarget)
            fs::create_directory(target);
        if (folderAtPart)
            fs::create_directory(target + ".part");
        const std::optional<rlim_t> limit =
            random() % 8 == 0 && !content.empty() ? std::optional<rlim_t>(random() % content.size()) : std::nullopt;

        StaticDownloadSession session;
        session.Start(target, content.size());
        Outcome outcome;
        {
            std::optional<FileSizeLimit> diskAlmostFull;
            if (limit)
                diskAlmostFull.emplace(*limit);
            outcome = drive(session, [&](std::size_t request) { return receiver.answer(request); });
        }
        const std::string& arrived = receiver.taken();
        SCOPED_TRACE(::testing::Message() << "step " << static_cast<int>(outcome.step) << ", " << outcome.bytesReceived
                                          << " of " << content.size() << " bytes received");
        for (const std::string& entry : folder.entries())
            ASSERT_FALSE(entry.starts_with(".")) << "a hidden file: " << entry;

        if (outcome.step == Step::Complete || outcome.step == Step::CannotName) {
            ASSERT_TRUE(outcome.ending.keptPath);
            EXPECT_TRUE(sameBytes(fileContent(*outcome.ending.keptPath), content)) << "reported whole";
            EXPECT_EQ(outcome.step == Step::Complete, !folderAtTarget);
            continue;
        }
        EXPECT_FALSE(fs::is_regular_file(target)) << "nothing but a whole file takes the target's name";
        if (!outcome.ending.keptPath) {
            EXPECT_TRUE(sameBytes("", arrived)) << "data arrived, but no file was kept";
            continue;
        }
        const std::string kept = fileContent(*outcome.ending.keptPath);
        EXPECT_TRUE(sameBytes(kept, arrived.substr(0, kept.size()))) << "the part is what arrived";
        if (limit)
            EXPECT_GE(kept.size(), outcome.bytesReceived) << "what was written stays";
        else
            EXPECT_TRUE(sameBytes(kept, arrived)) << "all that arrived is kept";
        EXPECT_FALSE(receiver.answeredEverythingRight() && !limit && !folderAtTarget)
            << "a download without a fault ends complete";
    }
}

}  // namespace
