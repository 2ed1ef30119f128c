// One read of the file list without a window: which pages it takes, when it
// asks for the next, how it ends, and that a page owed to a read another one
// replaced is never shown.
#include "app/static/FileListRead.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using State = FileListRead::State;
using StaticFileList::DirectoryEntry;
using StaticFileList::ListPage;

constexpr std::uint32_t kDeadline = FileListRead::kAnswerDeadlineMs;

// A page of count entries named from first on; length is what its length
// word announces (32 bytes an entry unless given).
ListPage page(unsigned first, unsigned count, std::optional<std::uint16_t> length = std::nullopt)
{
    ListPage p{length.value_or(static_cast<std::uint16_t>(count * 32)), {}};
    for (unsigned i = 0; i < count; ++i)
        p.entries.push_back({"F" + std::to_string(1000000 + first + i) + ".DAT"});
    return p;
}

std::string firstName(const FileListRead::Step& step)
{
    return step.entries.empty() ? std::string() : step.entries.front().name;
}

// Begins a read and sends its first request at now.
void begin(FileListRead& read, std::uint32_t now)
{
    ASSERT_TRUE(read.Begin(now));
    read.Asked(now);
}

TEST(FileListRead, FullPagesAskForTheNextFromTheEntriesThatCameAndTheLastPageEndsTheRead)
{
    FileListRead read;
    EXPECT_EQ(read.Where(), State::Idle);
    begin(read, 0);
    EXPECT_EQ(read.Where(), State::Reading);

    const FileListRead::Step full = read.TakePage(page(0, 8));
    EXPECT_EQ(full.entries.size(), 8u);
    EXPECT_EQ(full.firstIndex, 0u);
    EXPECT_TRUE(full.askForPage);
    EXPECT_FALSE(full.state);
    EXPECT_FALSE(read.AnswerOwed());

    read.Asked(100);
    // A full page cut short: the next request starts after what came.
    const FileListRead::Step cut = read.TakePage(page(8, 5, 256));
    EXPECT_EQ(cut.firstIndex, 8u);
    EXPECT_TRUE(cut.askForPage);
    EXPECT_EQ(read.EntryCount(), 13u);

    read.Asked(200);
    const FileListRead::Step last = read.TakePage(page(13, 3));
    EXPECT_EQ(last.firstIndex, 13u);
    EXPECT_FALSE(last.askForPage);
    EXPECT_EQ(last.state, State::Listed);
    EXPECT_EQ(read.EntryCount(), 16u);

    EXPECT_EQ(read.TakePage(page(99, 8)).entries.size(), 0u) << "a page nothing is owed shows nothing";
    EXPECT_EQ(read.EntryCount(), 16u);
}

TEST(FileListRead, TheLastPageTellsHowTheReadEnded)
{
    const struct {
        const char* what;
        unsigned before;  // entries listed by full pages first
        ListPage last;
        State state;
        unsigned listed;
    } cases[] = {
        {"an empty first page", 0, page(0, 0), State::NoFiles, 0},
        {"an empty page after entries", 8, page(8, 0), State::Listed, 8},
        {"a page with fewer entries than it announces", 8, page(8, 1, 96), State::Incomplete, 9},
        {"a length of no whole entry", 0, page(0, 0, 31), State::Listed, 0},
        {"the 256th entry", 248, page(248, 8), State::Capped, 256},
        {"entries past the 256th", 251, page(251, 8), State::Capped, 256},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileListRead read;
        begin(read, 0);
        for (unsigned first = 0; first + 8 <= c.before; first += 8) {
            read.TakePage(page(first, 8));
            read.Asked(0);
        }
        if (c.before % 8) {
            read.TakePage(page(c.before - c.before % 8, c.before % 8, 256));
            read.Asked(0);
        }
        const FileListRead::Step step = read.TakePage(c.last);
        EXPECT_EQ(step.state, c.state);
        EXPECT_FALSE(step.askForPage);
        EXPECT_EQ(read.EntryCount(), c.listed);
        EXPECT_EQ(step.firstIndex + step.entries.size(), c.listed);
    }
}

// The receiver answers in order: the page that comes first after a second
// read began is the one owed to the first read.
TEST(FileListRead, AReadThatReplacesAnotherAsksOnlyOnceThePageOwedToTheOtherCameOrWasGivenUp)
{
    const struct {
        const char* what;
        bool pageComes;  // else the clock gives it up
    } cases[] = {{"the owed page comes", true}, {"the owed page is given up", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FileListRead read;
        begin(read, 0);
        read.TakePage(page(0, 8));
        read.Asked(1000);

        EXPECT_FALSE(read.Begin(2000)) << "the first request waits";
        EXPECT_EQ(read.EntryCount(), 0u);
        const FileListRead::Step dropped = c.pageComes ? read.TakePage(page(8, 8)) : read.Look(1000 + kDeadline + 1);
        EXPECT_TRUE(dropped.entries.empty()) << "the replaced read's page is not shown";
        EXPECT_TRUE(dropped.askForPage);
        EXPECT_FALSE(dropped.state) << "the replaced read says nothing";
        EXPECT_EQ(read.Where(), State::Reading);

        read.Asked(9000);
        const FileListRead::Step first = read.TakePage(page(0, 3));
        EXPECT_EQ(firstName(first), "F1000000.DAT");
        EXPECT_EQ(first.firstIndex, 0u);
        EXPECT_EQ(first.state, State::Listed);
        EXPECT_EQ(read.EntryCount(), 3u);
        EXPECT_TRUE(read.TakePage(page(8, 8)).entries.empty()) << "a page far too late after the read finds nothing owed";
    }
}

TEST(FileListRead, AnUnansweredPageTimesTheReadOutAndANewReadAsksAtOnce)
{
    const std::uint32_t asked = 0xFFFFF000;  // the tick wraps during the wait
    FileListRead read;
    begin(read, 0);
    read.TakePage(page(0, 8));
    read.Asked(asked);
    EXPECT_FALSE(read.Look(asked + kDeadline).state) << "a slow receiver has until the deadline";
    EXPECT_TRUE(read.AnswerOwed());
    const FileListRead::Step givenUp = read.Look(asked + kDeadline + 1);
    EXPECT_EQ(givenUp.state, State::TimedOut);
    EXPECT_FALSE(givenUp.askForPage);
    EXPECT_FALSE(read.AnswerOwed());
    EXPECT_TRUE(read.TakePage(page(8, 8)).entries.empty()) << "the page given up, come late";

    // A request overdue when the next read begins is given up then.
    begin(read, 0);
    EXPECT_TRUE(read.Begin(kDeadline + 1));
    EXPECT_FALSE(read.AnswerOwed());
}

TEST(FileListRead, AnEndedReadTakesNoPageAndKeepsItsEntriesUnlessTheStoreWasEmptied)
{
    for (const bool emptied : {false, true}) {
        SCOPED_TRACE(emptied);
        FileListRead read;
        begin(read, 0);
        read.TakePage(page(0, 8));
        read.Asked(0);
        read.End(emptied);
        EXPECT_EQ(read.Where(), State::Idle);
        EXPECT_EQ(read.EntryCount(), emptied ? 0u : 8u);
        const FileListRead::Step late = read.TakePage(page(8, 8));
        EXPECT_TRUE(late.entries.empty());
        EXPECT_FALSE(late.askForPage);
        EXPECT_FALSE(late.state);
    }
}

}  // namespace
