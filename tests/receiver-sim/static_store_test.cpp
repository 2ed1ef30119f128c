// The simulated receiver's static data, on a real pseudo-terminal.
#include "tools/receiver-sim/ReceiverSimulator.h"
#include "tools/receiver-sim/WireFrames.h"

#include "tests/receiver-sim/ToolEnd.h"

#include <gtest/gtest.h>

namespace {

using namespace receiver_sim;
using namespace receiver_sim_test;
using Clock = std::chrono::steady_clock;

// Where a joined page goes: in front of the next answer or behind it.
constexpr JoinNext kInFront{JoinNext::Place::InFront};
constexpr JoinNext kBehind{JoinNext::Place::Behind};

std::string request(std::string_view type, std::string_view data = "")
{
    return dollarFrame(type, data);
}

// Reads one whole "$$" frame.
std::string readFrame(ToolEnd& tool)
{
    return tool.readUntil([](const std::string& bytes) {
        // checksumOffset gives npos until the offset is known. The frame is whole once its
        // checksum byte and CR LF are in.
        const std::size_t at = checksumOffset(bytes);
        return at != std::string::npos && bytes.size() >= at + 3;
    });
}

std::string dataOf(const std::string& frame)
{
    // The data starts after the six bytes of head and length word.
    return frame.substr(6, dollarDataLength(frame));
}

StoredFile file(std::string name, std::size_t size)
{
    std::string content;
    for (std::size_t i = 0; i < size; ++i)
        content += static_cast<char>(i * 13 + 5);
    return {std::move(name), "DAT", content};
}

class StaticStoreOnPty : public ::testing::Test {
protected:
    StaticStoreOnPty() { sim.start(); }

    std::string exchange(const std::string& bytes)
    {
        tool.write(bytes);
        return readFrame(tool);
    }

    ReceiverSimulator sim;
    // A reference into sim. sim is declared first, so it exists when this binds, and both last as
    // long as the fixture.
    StaticStore& store = sim.staticStore();
    ToolEnd tool{sim.slavePath()};
};

TEST_F(StaticStoreOnPty, ParametersAreReadSetAndAcknowledged)
{
    // FJ with no data reads two parameter bytes; FJ with two bytes sets them and gets an empty
    // answer.
    EXPECT_EQ(exchange(request("FJ")), dollarFrame("FJ", std::string("\x01\x0C", 2)));
    EXPECT_EQ(exchange(request("FJ", std::string("\x05\x0F", 2))), dollarFrame("FJ", ""));
    EXPECT_EQ(exchange(request("FK")), dollarFrame("FK", "_001"));
    EXPECT_EQ(exchange(request("FK", "P012")), dollarFrame("FK", ""));
    // An FK with three bytes gets no answer, and neither does FE, so the next frame read is FJ's.
    tool.write(request("FK", "Q01"));
    tool.write(request("FE", std::string(1, '\0')));
    EXPECT_EQ(exchange(request("FJ")), dollarFrame("FJ", std::string("\x05\x0F", 2)))
        << "set ones are read back; neither a short FK nor FE is answered";
    EXPECT_EQ(exchange(request("FK")), dollarFrame("FK", "P012"));
    // The four FK bytes split into a one-character prefix and a three-character serial.
    const StaticStore::Parameters parameters = store.parameters();
    EXPECT_EQ(parameters.prefix, "P");
    EXPECT_EQ(parameters.serial, "012");
    EXPECT_FALSE(parameters.onSdCard);
}

TEST_F(StaticStoreOnPty, ListsDirectoryEntriesInPagesOfEight)
{
    std::vector<StoredFile> files;
    // Ten files of 0 to 9000 bytes.
    for (int i = 0; i < 10; ++i)
        files.push_back(file("FILE000" + std::to_string(i), 1000 * i));
    files[0].date = 0x1234;
    files[0].time = 0x5678;
    store.setFiles(files);

    // Each page request carries three bytes. Here the first is always 8 and the second is the
    // start index.
    const std::string first = exchange(request("FM", std::string("\x08\x00\x00", 3)));
    ASSERT_EQ(dollarDataLength(first), 256u);
    // Each entry is 32 bytes. The eight-byte name and three-byte extension come first, the time at
    // 14, the date at 16, and the size as four little-endian bytes at 28.
    const std::string entry = dataOf(first).substr(0, 32);
    EXPECT_EQ(entry.substr(0, 11), "FILE0000DAT");
    EXPECT_EQ(entry.substr(14, 4), std::string("\x78\x56\x34\x12", 4)) << "time, then date, little-endian";
    // Entry 3 is FILE0003, 3000 bytes, which is 0x0BB8 and is stored as B8 0B 00 00.
    EXPECT_EQ(dataOf(first).substr(32 * 3 + 28, 4), std::string("\xB8\x0B\x00\x00", 4)) << "3000 bytes";

    // From index 8 only two files remain: 64 bytes, with FILE0009 second.
    const std::string second = exchange(request("FM", std::string("\x08\x08\x00", 3)));
    EXPECT_EQ(dollarDataLength(second), 64u);
    EXPECT_EQ(dataOf(second).substr(32, 8), "FILE0009");
    // An index past the last file gets an FM frame with no data.
    EXPECT_EQ(exchange(request("FM", std::string("\x08\x10\x00", 3))), dollarFrame("FM", ""));
}

// Eleven files, FILE0010 to FILE0020: a whole first page and three entries
// on the second.
class ListFaultTest : public StaticStoreOnPty {
protected:
    ListFaultTest()
    {
        std::vector<StoredFile> files;
        // Each file is 10 bytes long, named FILE0010 upward.
        for (int i = 0; i < 11; ++i)
            files.push_back(file("FILE00" + std::to_string(10 + i), 10));
        store.setFiles(files);
    }

    const std::string firstPage = request("FM", std::string("\x08\x00\x00", 3));
    const std::string secondPage = request("FM", std::string("\x08\x08\x00", 3));
};

TEST_F(ListFaultTest, AListFaultSpoilsOnlyThePageFromItsIndex)
{
    // With FirstEntryOnly at 8, the length word still says 96 bytes, but only the first entry
    // follows and nothing more of that frame arrives.
    store.setListFault(ListFault{ListFault::Kind::FirstEntryOnly, 8});
    tool.write(secondPage);
    const std::string cut = tool.readAtLeast(6 + 32);
    EXPECT_EQ(dollarDataLength(cut), 96u) << "the length word still counts three entries";
    EXPECT_EQ(cut.substr(6, 8), "FILE0018");
    // The next whole frame is exactly the first page, 9 + 256 bytes, so no tail of the cut page
    // came ahead of it.
    EXPECT_EQ(exchange(firstPage).size(), 9u + 256u) << "nothing more came";

    // Silent at 8 leaves the second page unanswered each time it is asked for while the fault is
    // set.
    store.setListFault(ListFault{ListFault::Kind::Silent, 8});
    tool.write(secondPage);
    EXPECT_EQ(dollarDataLength(exchange(firstPage)), 256u) << "the first answer is the first page's";
    tool.write(secondPage);
    EXPECT_EQ(dollarDataLength(exchange(firstPage)), 256u) << "the fault stays for the next request";
}

TEST_F(ListFaultTest, ALatePageArrivesBehindTheAnswerToALaterRequest)
{
    // Late at 0 by 1500 ms. Both pages are asked for in one write, and the second is answered
    // while the first waits.
    store.setListFault(ListFault{ListFault::Kind::Late, 0, std::chrono::milliseconds(1500)});
    tool.write(firstPage + secondPage);
    EXPECT_EQ(dollarDataLength(readFrame(tool)), 96u) << "the second page is not held back";
    const std::string late = readFrame(tool);
    EXPECT_EQ(dollarDataLength(late), 256u);
    EXPECT_EQ(late.substr(6, 8), "FILE0010");
}

TEST_F(ListFaultTest, AOneShotFaultSpoilsOnlyTheFirstRequestAtItsIndex)
{
    // With once set, the fault waits for a request at its own index.
    store.setListFault(ListFault{.kind = ListFault::Kind::Silent, .atIndex = 8, .once = true});
    EXPECT_EQ(dollarDataLength(exchange(firstPage)), 256u) << "another index leaves the fault in place";
    tool.write(secondPage);
    EXPECT_EQ(dollarDataLength(exchange(firstPage)), 256u) << "the first answer is the first page's";
    // Once used, the fault is gone.
    EXPECT_EQ(dollarDataLength(exchange(secondPage)), 96u) << "asked for again, the page comes";
}

TEST_F(ListFaultTest, AJoinedPageGoesOutInOneWriteWithTheNextAnswer)
{
    // The page as sent with no fault, kept for comparison.
    const std::string page = exchange(firstPage);
    // Deleting a name that is not stored is answered with status 0.
    const std::string deleteRequest = request("FD", "NOSUCH  ");
    const std::string deleted = dollarFrame("FD", std::string(1, '\0'));
    const struct {
        const char* what;
        JoinNext join;
        std::string before;
        std::string next;
        std::string write;
    } cases[] = {
        {"behind the delete's answer", kBehind, "", deleteRequest, deleted + page},
        {"in front of the delete's answer", kInFront, "", deleteRequest, page + deleted},
        {"in front of a download's block", kInFront, request("Ft", "FILE0010"), request("Ft"),
         page + dollarFrame("Ft", file("FILE0010", 10).content)},
        {"behind the radio's table", kBehind, "", radioFrame('c', ""), radioTableReply(defaultRadioTable()) + page},
    };
    // Each case sets the fault again, sends its setup request if it has one, then sends the page
    // request and the next request. Starting a download of FILE0010 first makes the next empty Ft
    // return the whole ten-byte file as one block. A single read must hold both answers, in the
    // order the case names.
    for (const auto& c : cases) {
        store.setListFault(ListFault{.kind = ListFault::Kind::Joined, .atIndex = 0, .join = c.join});
        if (!c.before.empty())
            exchange(c.before);
        tool.write(firstPage);
        tool.write(c.next);
        EXPECT_EQ(tool.readOnce(), c.write) << c.what;
    }
}

TEST_F(ListFaultTest, AJoinedPageIsOwedUntilTheNextWriteHoweverLateThatComes)
{
    const std::string page = exchange(firstPage);
    const std::string deleted = dollarFrame("FD", std::string(1, '\0'));
    store.setListFault(ListFault{.kind = ListFault::Kind::Joined, .atIndex = 0, .once = true, .join = kInFront});
    tool.write(firstPage);
    // A one-shot joined page is not sent on its own, even after 1500 ms.
    EXPECT_EQ(tool.readAtLeast(1, 1500ms), "") << "owed, not sent";
    tool.write(request("FD", "NOSUCH  "));
    EXPECT_EQ(tool.readOnce(), page + deleted);
    EXPECT_EQ(exchange(firstPage), page) << "a one-shot fault is used up";

    // With a delay, the page waits 500 ms and then stays owed until the next answer goes out.
    store.setListFault(ListFault{.kind = ListFault::Kind::Joined, .atIndex = 0, .delay = 500ms, .join = kBehind});
    tool.write(firstPage + request("FD", "NOSUCH  "));
    // The delete's answer goes out at once, on its own.
    EXPECT_EQ(tool.readOnce(), deleted) << "the delete's answer does not wait for a late page";
    EXPECT_EQ(tool.readAtLeast(1, 2000ms), "") << "late, then owed";
    tool.write(request("FJ"));
    // FJ's answer goes out with the owed page behind it.
    EXPECT_EQ(tool.readOnce(), dollarFrame("FJ", std::string("\x01\x0C", 2)) + page);
}

TEST_F(StaticStoreOnPty, DeletesByBaseNameFormatsLateAndRefusesInStaticMode)
{
    store.setFiles({file("A", 10), file("B", 10), file("C", 10)});
    store.setStaticMode(true);
    // In static mode a delete is refused with status 2 and no file is removed.
    EXPECT_EQ(exchange(request("FD", "A       ")), dollarFrame("FD", "\x02"));
    EXPECT_EQ(store.files().size(), 3u);

    store.setStaticMode(false);
    // Names are eight-byte, space-padded base names, several to a request: A and C go, and B
    // stays.
    EXPECT_EQ(exchange(request("FD", "A       C       ")), dollarFrame("FD", std::string(1, '\0')));
    ASSERT_EQ(store.files().size(), 1u);
    EXPECT_EQ(store.files()[0].name, "B");

    // An FD with no data formats the store. The answer waits out the format time, and then every
    // file is gone.
    store.setFormatTime(std::chrono::milliseconds(300));
    const auto begun = Clock::now();
    EXPECT_EQ(exchange(request("FD")), dollarFrame("FD", std::string(1, '\0')));
    EXPECT_GE(Clock::now() - begun, std::chrono::milliseconds(300));
    EXPECT_TRUE(store.files().empty());
}

TEST_F(StaticStoreOnPty, AFormatsStatusCanComeLongAfterItsHead)
{
    const std::string formatted = dollarFrame("FD", std::string(1, '\0'));
    store.setFormatTime(0ms);
    // The pause is long so that a slow machine cannot merge the two parts.
    sim.setFault("$$FD", {.splitAt = 6, .splitPause = 2000ms});
    // The reply is split after six bytes, the head and length word; after the pause come the
    // status byte, the checksum and CR LF.
    tool.write(request("FD"));
    EXPECT_EQ(tool.readAtLeast(6), formatted.substr(0, 6)) << "the head and the length word";
    EXPECT_EQ(tool.waiting(), 0u);
    EXPECT_EQ(tool.readAtLeast(4), formatted.substr(6)) << "the status, the checksum and CR LF";
}

class TransferTest : public StaticStoreOnPty {
protected:
    TransferTest()
    {
        // With 1000-byte blocks, PX050123 goes out as blocks of 1000, 1000 and 500 bytes.
        store.setFiles({file("SHORT", 3), file("PX050123", 2500)});
        store.setBlockSize(1000);
    }

    // Asks for the file and then for blocks until the receiver stops
    // sending whole data replies; the data and the last reply.
    std::pair<std::string, std::string> download(const std::string& baseName)
    {
        // The name request must be accepted with status 0; any other answer ends the download at
        // once.
        std::string last = exchange(request("Ft", baseName));
        if (last != dollarFrame("Ft", std::string(1, '\0')))
            return {"", last};
        std::string content;
        // Ten rounds are more than enough for three blocks and the end.
        for (int i = 0; i < 10; ++i) {
            tool.write(request("Ft"));
            // If the receiver stays silent, readUntil gives up after 500 ms and returns what came,
            // which may be nothing.
            last = tool.readUntil([](const std::string& bytes) {
                const std::size_t at = checksumOffset(bytes);
                return at != std::string::npos && bytes.size() >= at + 3;
            }, std::chrono::milliseconds(500));
            // A status answer has one data byte, so data under two bytes, like a bad checksum,
            // ends the loop, and last holds that answer.
            if (!dollarFrameChecksumOk(last) || dollarDataLength(last) < 2)
                break;
            content += dataOf(last);
        }
        return {content, last};
    }
};

TEST_F(TransferTest, SendsAFileInBlocksAndThenItsEnd)
{
    const auto [content, last] = download("PX050123");
    EXPECT_EQ(content, file("PX050123", 2500).content);
    // After the 500-byte block comes an Ft with status 3.
    EXPECT_EQ(last, dollarFrame("Ft", "\x03"));
    // A name that no file has is refused with status 1.
    EXPECT_EQ(download("NOSUCH  ").second, dollarFrame("Ft", "\x01"));
    // An empty Ft with no transfer running gets status 1.
    EXPECT_EQ(exchange(request("Ft")), dollarFrame("Ft", "\x01")) << "no transfer runs";
}

TEST_F(TransferTest, FaultsOnARequestOfTheTransfer)
{
    const std::string name = "PX050123";
    using Kind = TransferFault::Kind;
    // Requests are counted from 0, the name request, so 1 is the first block request. Each
    // setTransferFault replaces the one before, and each download starts again from the name
    // request.
    store.setTransferFault(TransferFault{Kind::ErrorStatus2, 0});
    EXPECT_EQ(download(name).second, dollarFrame("Ft", "\x02"));

    // Status 1 at request 2 takes the place of the second block, so only the first 1000 bytes
    // arrive.
    store.setTransferFault(TransferFault{Kind::ErrorStatus1, 2});
    EXPECT_EQ(download(name), std::make_pair(file(name, 2500).content.substr(0, 1000), dollarFrame("Ft", "\x01")));

    // Status 0 in place of the second block ends the loop with only the first block's data.
    store.setTransferFault(TransferFault{Kind::AcceptedAgain, 2});
    EXPECT_EQ(download(name), std::make_pair(file(name, 2500).content.substr(0, 1000), dollarFrame("Ft", std::string(1, '\0'))));

    // The end status in place of the first block: no data at all.
    store.setTransferFault(TransferFault{Kind::EarlyEnd, 1});
    EXPECT_EQ(download(name), std::make_pair(std::string(), dollarFrame("Ft", "\x03")));

    store.setTransferFault(TransferFault{Kind::BadChecksum, 1});
    EXPECT_FALSE(dollarFrameChecksumOk(download(name).second));

    // At the third block request the data holds 4100 'x' bytes, more than the 1000-byte block.
    store.setTransferFault(TransferFault{Kind::OversizedLength, 3});
    EXPECT_NE(download(name).first.find(std::string(4100, 'x')), std::string::npos) << "a length word of 4100";

    // No answer to the first block request, so readUntil times out with an empty string.
    store.setTransferFault(TransferFault{Kind::Silent, 1});
    EXPECT_EQ(download(name).second, "");
}

TEST_F(TransferTest, ABlockCutByAPauseComesInTwoWrites)
{
    // The pause is long so that a slow machine cannot merge the two parts.
    store.setTransferFault(TransferFault{TransferFault::Kind::CutByPause, 1, 5, 2000ms});
    // The fault cuts the first block request's answer after five bytes, with a 2000 ms pause.
    ASSERT_EQ(exchange(request("Ft", "PX050123")), dollarFrame("Ft", std::string(1, '\0')));
    tool.write(request("Ft"));
    const std::string block = dollarFrame("Ft", file("PX050123", 2500).content.substr(0, 1000));
    EXPECT_EQ(tool.readAtLeast(5), block.substr(0, 5));
    EXPECT_EQ(tool.waiting(), 0u);
    EXPECT_EQ(tool.readAtLeast(block.size() - 5), block.substr(5));
}

// The radio's answer shares the block's write; the block counts as sent, so
// the next request brings the block after it.
TEST_F(TransferTest, ARadioAnswerInTheSameWriteAsABlock)
{
    const std::string content = file("PX050123", 2500).content;
    const std::string radioAnswer = radioFrame('b', {});
    for (const auto kind : {TransferFault::Kind::RadioAnswerInFront, TransferFault::Kind::RadioAnswerBehind}) {
        // The fault sits on request 2, the second block request.
        store.setTransferFault(TransferFault{kind, 2});
        ASSERT_EQ(exchange(request("Ft", "PX050123")), dollarFrame("Ft", std::string(1, '\0')));
        ASSERT_EQ(exchange(request("Ft")), dollarFrame("Ft", content.substr(0, 1000)));
        const std::string block = dollarFrame("Ft", content.substr(1000, 1000));
        const bool inFront = kind == TransferFault::Kind::RadioAnswerInFront;
        tool.write(request("Ft"));
        // Both answers arrive together, in the order the kind sets.
        EXPECT_EQ(tool.readAtLeast(block.size() + radioAnswer.size()), inFront ? radioAnswer + block : block + radioAnswer);
        // The next request brings the third block, from byte 2000, so the second block is not sent
        // again.
        EXPECT_EQ(exchange(request("Ft")), dollarFrame("Ft", content.substr(2000)));
    }
}

TEST_F(TransferTest, NamesAreMatchedByTheirEightBytesWhateverThoseAre)
{
    // Names with path separators, a NUL and high bytes. Each is padded with spaces to eight bytes
    // and must bring back its own file's content.
    const std::string odd[] = {"../../x", std::string("AB\0CD", 5), "a/b", "\xC0\xEE\xB0\xA1\xFF"};
    std::vector<StoredFile> files;
    for (const std::string& name : odd)
        files.push_back(file(name, 20));
    store.setFiles(files);
    for (const std::string& name : odd) {
        std::string baseName = name;
        baseName.resize(8, ' ');
        EXPECT_EQ(download(baseName).first, file(name, 20).content) << name;
    }
}

}  // namespace
