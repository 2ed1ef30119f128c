/*
 * Checks SplitReplies, which cuts a received package into views. Each whole reply found from the
 * start becomes its own piece, and everything from the first byte that does not begin a whole
 * reply stays as one trailing piece. Packages are copied into exactly sized heap buffers, so a
 * read past the end trips the address sanitizer. Pieces are compared as offsets and sizes within
 * that buffer, so gaps, overlaps and overruns show, and IsWholeReply must agree with the split.
 */
#include "app/link/ReplySplitting.h"

#include "app/link/ReceiverFrames.h"
#include "app/radio/RadioFrames.h"
#include "tests/support/ByteString.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using ReceiverFrames::BuildFrame;
using ReplySplitting::SplitReplies;
using testsupport::bytes;

namespace {

const std::string kStaticAck = BuildFrame("FK", "");
const std::string kStaticValues = BuildFrame("FJ", "\x05\x0C");
const std::string kRadioReply = RadioFrames::Frame('s', std::string("\x00\x00\x00\x00\x00\x00\x55", 7));
const std::string kText = "$GPGGA,1*00\r\n";

// A frame whose length word or byte at `at` counts `more` bytes more.
std::string miscounted(std::string frame, std::size_t at, int more)
{
    // At offset 4 this changes the low byte of the length word of a frame built by BuildFrame; at
    // offset 1 it changes a radio frame's length byte.
    frame[at] = static_cast<char>(frame[at] + more);
    return frame;
}

// Each piece as its offset and size within the package, so a piece that
// reaches past the package or skips bytes shows.
using Spans = std::vector<std::pair<std::ptrdiff_t, std::size_t>>;

// Offsets are pointer differences, so they mean something only while every piece points into the
// given package.
Spans spansWithin(std::string_view package, const std::vector<std::string_view>& pieces)
{
    Spans spans;
    for (std::string_view piece : pieces)
        spans.emplace_back(piece.data() - package.data(), piece.size());
    return spans;
}

// The package in a heap buffer of exactly its size, for the address sanitizer.
class ExactBuffer {
public:
    // An empty package still allocates one byte, so the pointer is never null and the view is a
    // valid empty range.
    explicit ExactBuffer(std::string_view bytes) : held_(new char[bytes.size() + !bytes.size()]), size_(bytes.size())
    {
        std::copy(bytes.begin(), bytes.end(), held_.get());
    }
    std::string_view view() const { return {held_.get(), size_}; }

private:
    std::unique_ptr<char[]> held_;
    std::size_t size_;
};

// Each row lists the expected pieces in order, and joining them gives the package. Single-part
// rows show where splitting must stop, with the rest kept as one piece. This happens on text that
// is not a complete NMEA line and on a length byte or word that disagrees with the bytes. It also
// happens on a length running past the package and on a frame of the right length whose end is not
// CR LF. An empty package gives no pieces.
TEST(SplitReplies, CutsWholeRepliesFromTheStartAndLeavesTheRestAsOnePiece)
{
    const struct {
        const char* name;
        std::vector<std::string> parts;  // what the pieces are, one after the other
    } cases[] = {
        {"two frames", {kStaticAck, kStaticValues}},
        {"a frame then text", {kStaticValues, kText}},
        {"an NMEA line then a frame", {kText, kStaticValues}},
        {"frames around NMEA lines", {kStaticAck, kText, kText, kStaticValues}},
        {"an NMEA line cut short then a frame", {"$GPGGA,1" + kStaticValues}},
        {"other text then a frame", {"OK\r\n" + kStaticValues}},
        {"a frame then a cut frame", {kStaticAck, kStaticValues.substr(0, kStaticValues.size() - 1)}},
        {"a radio frame then a frame", {kRadioReply, kStaticAck}},
        {"a frame then a radio frame", {kStaticAck, kRadioReply}},
        {"two radio frames", {kRadioReply, kRadioReply}},
        {"a radio frame then an NMEA line", {kRadioReply, kText}},
        {"a radio frame then other text", {kRadioReply + "OK\r\n"}},
        {"a radio frame then a cut frame", {kRadioReply, kStaticAck.substr(0, 8)}},
        {"a radio frame then an upgrade answer", {kRadioReply, std::string("$$VX\x00\x00\x00", 7)}},
        {"a radio length byte too small", {miscounted(kRadioReply, 1, -3)}},
        {"a length word running past the package", {miscounted(kStaticValues, 4, 1)}},
        {"a frame then one whose length runs past", {kStaticAck, miscounted(kStaticValues, 4, 1)}},
        {"a length word of 0xFFFF", {"$$FM\xFF\xFF" + std::string(8, 'x')}},
        {"a whole length without CR LF at its end", {std::string("$$FJ\x00\x00\x0C\n\r", 9) + kStaticAck}},
        {"a radio length byte of 0", {bytes({0x96, 0x00, 0x80, 's'}) + kStaticAck}},
        {"a radio length byte running past", {bytes({0x96, 0x05, 0x80, 's', 0x00, 0x00})}},
        {"a lone radio start byte", {bytes({0x96})}},
        {"a frame head cut before its length word", {kStaticAck, "$$FJ\x02"}},
        {"an empty package", {}},
    };
    for (const auto& c : cases) {
        std::string package;
        Spans expected;
        for (const std::string& part : c.parts) {
            expected.emplace_back(package.size(), part.size());
            package += part;
        }
        const ExactBuffer held(package);
        EXPECT_EQ(spansWithin(held.view(), SplitReplies(held.view())), expected) << c.name;
    }
}

// For every cut, the expected pieces are the replies that fit whole before it, plus one piece for
// any bytes left over. With the 9-byte acknowledgment first, a cut at 5 gives one 5-byte piece
// that is not whole, and a cut at 9 gives one whole 9-byte piece. A cut at 0 gives no pieces.
TEST(SplitReplies, APackageCutShortAtAnyByteKeepsOnlyTheRepliesItHoldsWholeAndTellsTheRestFromThem)
{
    const std::vector<std::string> replies = {kStaticAck, kText, kStaticValues, kRadioReply};
    std::string package;
    for (const std::string& reply : replies)
        package += reply;

    for (std::size_t cut = 0; cut <= package.size(); ++cut) {
        Spans expected;
        std::size_t at = 0;
        for (const std::string& reply : replies) {
            if (at + reply.size() > cut)
                break;
            expected.emplace_back(at, reply.size());
            at += reply.size();
        }
        const std::size_t wholeCount = expected.size();
        if (at < cut)
            expected.emplace_back(at, cut - at);
        const ExactBuffer held(std::string_view(package).substr(0, cut));
        const std::vector<std::string_view> pieces = SplitReplies(held.view());
        EXPECT_EQ(spansWithin(held.view(), pieces), expected) << "cut at " << cut;
        for (std::size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(ReplySplitting::IsWholeReply(pieces[i]), i < wholeCount) << "cut at " << cut << ", piece " << i;
    }
}

}  // namespace
