/*
 * Tests the base64 coder through two helpers, encode and decode, which give it destinations
 * exactly as large as it may write and then check the count it returns. The tests cover the
 * standard vectors, how decoding handles padding and short tails, bytes outside the alphabet, a
 * custom alphabet with its own pad, and a fallback to the default alphabet. They also check that
 * bad arguments return 0 and write nothing, and that random bytes round-trip. Every test builds
 * its own TBASE64, so no state is shared between tests.
 */
#include "base/codecs/TBASE64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

using TKestrumFuncs::TBASE64;

// The destinations are exactly as large as the coder may write, so
// AddressSanitizer catches any write past them.
std::string encode(TBASE64& coder, const std::string& bytes)
{
    // Encoding always pads to whole groups of four, so the room is 4 * ceil(n / 3), and the count
    // must fill it exactly; for example, 5 bytes give (5 + 2) / 3 * 4 = 8 characters.
    std::vector<char> out((bytes.size() + 2) / 3 * 4);
    const int n = coder.Encode(out.data(), bytes.data(), int(bytes.size()));
    EXPECT_EQ(std::size_t(n), out.size());
    return std::string(out.data(), n);
}

std::string decode(TBASE64& coder, const std::string& text)
{
    // The room is 3 * ceil(len / 4) plus one spare byte, and the count must stay within the first
    // part; for "YWJ", (3 + 3) / 4 * 3 = 3, so 4 bytes are allocated. The spare byte also keeps
    // the vector non-empty for empty text.
    std::vector<char> out((text.size() + 3) / 4 * 3 + 1);
    const int n = coder.Decode(out.data(), text.data(), int(text.size()));
    EXPECT_GE(n, 0);
    EXPECT_LE(std::size_t(n), out.size() - 1);
    return std::string(out.data(), n);
}

// Both fields are C strings, so a case can hold no NUL byte, and {"", ...} means no output at all.
struct Vector {
    const char* bytes;
    const char* text;
};

TEST(Base64, EncodesAndDecodesTheRfc4648Vectors)
{
    const Vector vectors[] = {
        {"", ""},          {"f", "Zg=="},         {"fo", "Zm8="},          {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {"abc", "YWJj"},
        {"ab", "YWI="},    {"a", "YQ=="},
    };
    // A null alphabet selects the default table, as the NullOrShortAlphabetGivesTheDefault test
    // shows.
    TBASE64 coder(nullptr);
    for (const Vector& v : vectors) {
        SCOPED_TRACE(v.bytes);
        EXPECT_EQ(encode(coder, v.bytes), v.text);
        EXPECT_EQ(decode(coder, v.text), v.bytes);
    }
}

TEST(Base64, DecodeStopsAtThePadAndDropsAnUnpaddedTail)
{
    const Vector cases[] = {
        {"", "YWJ"},          // no pad: the last group gives nothing
        {"abc", "YWJjZm"},    // whole group, then two characters without pad
        {"ab", "YWI=Zm9v"},   // characters after the pad are ignored
        {"", "Y==="},         // a pad after one character holds no byte
        {"", "===="},
    };
    TBASE64 coder(nullptr);
    for (const Vector& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(decode(coder, c.text), c.bytes);
    }
}

TEST(Base64, CharactersOutsideTheAlphabetCountAsZero)
{
    TBASE64 coder(nullptr);
    EXPECT_EQ(decode(coder, "!!!!"), std::string(3, '\0'));
    // A byte outside the alphabet decodes like 'A', which has value 0 in the default table.
    EXPECT_EQ(decode(coder, "Y\xffJj"), decode(coder, "YAJj"));
}

TEST(Base64, DecodeWritesOnlyTheBytesItCounts)
{
    TBASE64 coder(nullptr);
    // The 'x' sentinels show which bytes Decode wrote: it counts 1 and leaves the other two alone.
    char out[3] = {'x', 'x', 'x'};
    EXPECT_EQ(coder.Decode(out, "YQ==", 4), 1);
    EXPECT_EQ(std::string(out, 3), "axx");
}

TEST(Base64, AnotherAlphabetWithItsOwnPad)
{
    // The 65th character, '.', is this alphabet's pad. The bytes 0xfb 0xff split into the 6-bit
    // values 62, 63 and 60 (the last padded with two zero bits), which are '-', '_' and '8',
    // followed by one pad.
    TBASE64 coder("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_.");
    EXPECT_EQ(encode(coder, "\xfb\xff"), "-_8.");
    EXPECT_EQ(decode(coder, "-_8."), "\xfb\xff");
    // "=" is no pad here but a character outside the alphabet: a full group.
    EXPECT_EQ(decode(coder, "YQ=="), std::string("a\0\0", 3));
}

TEST(Base64, NullOrShortAlphabetGivesTheDefault)
{
    // Alphabet holds 65 characters: the 64 symbols followed by the pad.
    EXPECT_EQ(std::string(TBASE64(nullptr).Alphabet, 65), TBASE64::DefBase64Tbl);
    EXPECT_EQ(std::string(TBASE64("ABC").Alphabet, 65), TBASE64::DefBase64Tbl);
}

TEST(Base64, BadArgumentsGiveZeroAndWriteNothing)
{
    TBASE64 coder(nullptr);
    char out[8] = {};
    EXPECT_EQ(coder.Encode(out, "abc", 0), 0);
    EXPECT_EQ(coder.Encode(out, "abc", -3), 0);
    EXPECT_EQ(coder.Encode(nullptr, "abc", 3), 0);
    EXPECT_EQ(coder.Encode(out, nullptr, 3), 0);
    EXPECT_EQ(coder.Decode(out, "YWJj", -1), 0);
    EXPECT_EQ(coder.Decode(nullptr, "YWJj", 4), 0);
    EXPECT_EQ(coder.Decode(out, nullptr, 4), 0);
    // The buffer is still all zeros, so none of the rejected calls wrote anything.
    EXPECT_EQ(std::string(out, 8), std::string(8, '\0'));
}

TEST(Base64, RandomDataRoundTripsAndRandomTextDecodesWithinItsRoom)
{
    // The fixed seed makes every run use the same data.
    std::mt19937 random(4648);
    TBASE64 coder(nullptr);
    for (int round = 0; round < 500; ++round) {
        // Lengths from 0 to 200 cover every remainder modulo 3, and so every padding case.
        std::string bytes(std::uniform_int_distribution<int>(0, 200)(random), '\0');
        for (char& b : bytes)
            b = char(random());
        EXPECT_EQ(decode(coder, encode(coder, bytes)), bytes);

        // Any bytes at all, any length: decode stays inside 3 * ceil(len / 4).
        decode(coder, bytes);
    }
}

}  // namespace
