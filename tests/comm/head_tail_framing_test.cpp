// The head/tail codec on its own: frames built from data, and packages cut
// from bytes however the line happens to split them.
#include "comm/HeadTailFraming.h"
#include "tests/comm/FrameDecoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KestrumComm32;

namespace {

constexpr TFrameMarks doubled = FrameDecoder::StandardMarks;
// Same byte values as `doubled`, but with the last field false, so each head and tail is written
// once.
constexpr TFrameMarks single{0xEB, 0xEE, 0xEC, false};
// Printable marks ('<' head, '>' tail, '\\' escape) show that the encoder and decoder use the
// marks they are given.
constexpr TFrameMarks angled{'<', '>', '\\', false};

std::string repeat(char c, std::size_t n)
{
    return std::string(n, c);
}

std::string encode(const TFrameMarks& marks, const std::string& data)
{
    // Exactly the room the encoder asks for, so a frame that overruns it shows.
    std::vector<std::uint8_t> out(2 * data.size() + 4);
    std::uint32_t length = EncodeFrame(marks, reinterpret_cast<const std::uint8_t*>(data.data()),
                                       static_cast<std::uint32_t>(data.size()), out.data());
    EXPECT_LE(length, out.size());
    return std::string(out.begin(), out.begin() + length);
}

std::vector<std::string> parse(const TFrameMarks& marks, std::uint32_t capacity, const std::string& first,
                               const std::string& second)
{
    FrameDecoder decoder(marks, capacity);
    decoder.feed(first);
    decoder.feed(second);
    return decoder.packages;
}

// The bytes give the packages whether they arrive at once or in two pieces
// split at any byte.
void expectPackagesAtEverySplit(const TFrameMarks& marks, std::uint32_t capacity, const std::string& wire,
                                const std::vector<std::string>& packages)
{
    // The split runs from 0 to the size inclusive, so the ends also cover the whole wire in one
    // piece next to an empty one.
    for (std::size_t split = 0; split <= wire.size(); ++split) {
        SCOPED_TRACE("split after byte " + std::to_string(split));
        EXPECT_EQ(parse(marks, capacity, wire.substr(0, split), wire.substr(split)), packages);
    }
}

struct EncodingCase {
    const char* name;
    TFrameMarks marks;
    std::string data;
    std::string wire;
};

// Each wire is the exact output expected for its data, and test 234 also parses every wire back;
// for example, "\x01\xEB\x02" escapes its head byte as "\xEC\xEB" between "\xEB\xEB" and
// "\xEE\xEE".
const EncodingCase encodingCases[] = {
    {"empty package, doubled marks", doubled, "", "\xEB\xEB\xEE\xEE"},
    {"empty package, single marks", single, "", "\xEB\xEE"},
    {"plain data as it is", single, "ABC", "\xEB" "ABC\xEE"},
    {"marks in the data are escaped", doubled, "\x01\xEB\x02", "\xEB\xEB\x01\xEC\xEB\x02\xEE\xEE"},
    {"every mark escaped", single, "\xEE\xEC\x41", "\xEB\xEC\xEE\xEC\xEC\x41\xEE"},
    {"data of marks only fills the whole room", doubled, "\xEB\xEE\xEC",
     "\xEB\xEB\xEC\xEB\xEC\xEE\xEC\xEC\xEE\xEE"},
    {"the marks given are the ones used", angled, "a<\xEB>\\", "<a\\<\xEB\\>\\\\>"},
};

struct ParsingCase {
    const char* name;
    TFrameMarks marks;
    std::uint32_t capacity;
    std::string wire;
    std::vector<std::string> packages;
};

// A decoder with doubled marks also takes single ones, because a head starts a fresh package. In
// "\xEB\x41\xEB\x42\xEE" the second head drops the 'A' and keeps only "\x42". With angled marks,
// the leading and trailing \xEB/\xEE bytes are noise, and '\\' escapes '>' and itself.
const ParsingCase parsingCases[] = {
    {"doubled marks", doubled, 64, "\xEB\xEB\x41\xEE\xEE", {"\x41"}},
    {"single marks", single, 64, "\xEB\x41\xEE", {"\x41"}},
    {"bytes before a head are skipped", doubled, 64, "noise\xEB\x41\xEE", {"\x41"}},
    {"a head drops the half-received package", doubled, 64, "\xEB\x41\xEB\x42\xEE", {"\x42"}},
    {"an escaped head outside a frame opens nothing", doubled, 64, "\xEC\xEB\x41\xEE", {}},
    {"an escaped control outside a frame leaves the next head whole", doubled, 64, "\xEC\xEC\xEB\x41\xEE",
     {"\x41"}},
    {"head and tail alone give an empty package", doubled, 64, "\xEB\xEB\xEE\xEE", {""}},
    {"escaped marks inside a frame are data", doubled, 64, "\xEB\x01\xEC\xEB\xEC\xEC\xEC\xEE\x02\xEE",
     {"\x01\xEB\xEC\xEE\x02"}},
    {"a frame without its tail gives nothing", doubled, 64, "\xEB\x41\x42", {}},
    {"over-long package cut to the capacity", doubled, 32, "\xEB" + repeat('b', 40) + "\xEE", {repeat('b', 32)}},
    {"packages in one burst", doubled, 64, "\xEB\x41\xEE\xEB\x42\xEE\xEB\xEB\x43\xEE\xEE", {"\x41", "\x42", "\x43"}},
    {"the marks given are the ones used", angled, 64, "\xEB<a\\>\xEB\\\\>\xEE", {"a>\xEB\\"}},
};

}  // namespace

TEST(HeadTailFraming, EncodesDataIntoFrames)
{
    for (const EncodingCase& c : encodingCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(encode(c.marks, c.data), c.wire);
    }
}

TEST(HeadTailFraming, EncodedFramesParseBackToTheirData)
{
    for (const EncodingCase& c : encodingCases) {
        SCOPED_TRACE(c.name);
        // A capacity of 64 holds every encoded case, since the longest data is three bytes.
        expectPackagesAtEverySplit(c.marks, 64, encode(c.marks, c.data), {c.data});
    }
}

TEST(HeadTailFraming, CutsBytesIntoPackagesHoweverTheyAreSplit)
{
    for (const ParsingCase& c : parsingCases) {
        SCOPED_TRACE(c.name);
        expectPackagesAtEverySplit(c.marks, c.capacity, c.wire, c.packages);
    }
}

TEST(HeadTailFraming, ResetForgetsAHalfReadFrameAndAPendingEscape)
{
    FrameDecoder decoder;
    // The frame is left open with 'A' inside; the reset must forget it, so the later tail closes
    // nothing.
    decoder.feed("\xEB\x41");
    decoder.reset();
    decoder.feed("\x42\xEE");
    EXPECT_EQ(decoder.packages, std::vector<std::string>{}) << "the tail of a forgotten frame ends nothing";

    // An escape still pending at the reset would otherwise turn the following head into data.
    decoder.feed("\xEC");
    decoder.reset();
    decoder.feed("\xEB\x43\xEE");
    EXPECT_EQ(decoder.packages, std::vector<std::string>{"\x43"}) << "the head after a forgotten escape opens a frame";
}

TEST(HeadTailFraming, APackageFindingTheRingFullIsLostAndParsingGoesOn)
{
    // 'A' takes the single slot, so 'B', framed in the same feed, finds no room and is lost. By
    // the next feed the slot is free again, as 'C' shows.
    FrameDecoder decoder(doubled, 64, 2);  // room for one package
    decoder.feed("\xEB\x41\xEE\xEB\x42\xEE");
    EXPECT_EQ(decoder.packages, std::vector<std::string>{"\x41"});
    decoder.feed("\xEB\x43\xEE");
    EXPECT_EQ(decoder.packages, (std::vector<std::string>{"\x41", "\x43"}));
}
