/*
 * Tests a Base64 codec: padded encoding, decoding that skips "=" and rejects other characters
 * outside the alphabet, and how much of the output buffer decoding writes. Helpers wrap the raw
 * pointer interface so the cases can compare strings.
 */
#include "app/link/Base64Codec.h"

#include "platform/text/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string encode(const std::string& bytes)
{
    Base64Codec codec;
    return codec.Encode(reinterpret_cast<const unsigned char*>(bytes.data()),
                        static_cast<int>(bytes.size()));
}

struct Decoded {
    int count;
    std::string bytes;
};

Decoded decode(const std::string& text)
{
    Base64Codec codec;
    // The buffer is one byte longer than the text and filled with 0xAA, so bytes the decoder never
    // writes stay visible; the returned count bounds the bytes kept.
    std::vector<unsigned char> output(text.size() + 1, 0xAA);
    const int count = codec.Decode(text.c_str(), output.data());
    return {count, std::string(output.begin(), output.begin() + count)};
}

TEST(Base64Codec, EncodesWithPaddingToAMultipleOfFour)
{
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"a", "YQ=="},
        {"ab", "YWI="},
        {"abc", "YWJj"},
        {"user:secret", "dXNlcjpzZWNyZXQ="},
        {std::string("\x00\xFF\x10", 3), "AP8Q"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(encode(c.bytes), c.text) << c.text;
}

TEST(Base64Codec, DecodesTextsAndRejectsCharactersOutsideTheAlphabet)
{
    // A rejected text returns 0 even when bytes were already written; 0xA1 is outside because
    // dropping its top bit gives '!', which is not an alphabet character.
    const struct {
        std::string text;
        int count;
        std::string bytes;
    } cases[] = {
        {"YWI=", 2, "ab"},
        {"YWJj", 3, "abc"},
        {"YQ==", 1, "a"},
        {"", 0, ""},
        {"Y=W=I", 2, "ab"},  // "=" inside is skipped
        {"YW\nJj", 0, ""},
        {"YW Jj", 0, ""},
        {"YW-j", 0, ""},
        {std::string("YW\xA1j"), 0, ""},  // top-bit twin of '!', also outside
    };
    for (const auto& c : cases) {
        const Decoded result = decode(c.text);
        EXPECT_EQ(result.count, c.count) << c.text;
        EXPECT_EQ(result.bytes, c.bytes) << c.text;
    }
}

TEST(Base64Codec, TopBitCharactersDecodeLikeTheirPlainTwins)
{
    std::string text = "YWI=";
    for (char& c : text)
        c = static_cast<char>(c | 0x80);
    const Decoded result = decode(text);
    EXPECT_EQ(result.count, 2);
    EXPECT_EQ(result.bytes, "ab");
}

TEST(Base64Codec, DecodeClearsExactlyTextLengthPlusOneBytesAndKeepsBytesBeforeABadCharacter)
{
    Base64Codec codec;
    unsigned char output[8];
    std::fill(std::begin(output), std::end(output), 0xAA);
    // Five characters mean six bytes are cleared: "YWJj" fills bytes 0 to 2 before '!' stops it,
    // bytes 3 to 5 are zeroed, and byte 6 keeps 0xAA.
    EXPECT_EQ(codec.Decode("YWJj!", output), 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(output), 3), "abc");
    for (int i = 3; i < 6; ++i)
        EXPECT_EQ(output[i], 0) << i;
    EXPECT_EQ(output[6], 0xAA);
}

TEST(Base64Codec, EveryByteValueSurvivesARoundTrip)
{
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    const std::string text = encode(bytes);
    // 256 bytes make 86 groups of three, the last one padded, and 86 times 4 is 344 characters.
    EXPECT_EQ(text.size(), 344u);
    EXPECT_EQ(decode(text).bytes, bytes);
}

TEST(Base64Codec, NullArgumentsThrowTheFailedCondition)
{
    Base64Codec codec;
    unsigned char output[4];
    // Returns the caught exception's message, which names the failed check, or "no exception" when
    // the call returns.
    const auto message = [](auto call) {
        try {
            call();
        } catch (const Exception& e) {
            return e.Message();
        }
        return AnsiString("no exception");
    };
    EXPECT_EQ(message([&] { codec.Encode(nullptr, 3); }), "szEncoding != NULL");
    EXPECT_EQ(message([&] { codec.Decode(nullptr, output); }), "szDecoding != NULL");
    EXPECT_EQ(message([&] { codec.Decode("YQ==", nullptr); }), "szOutput != NULL");
}

}  // namespace
