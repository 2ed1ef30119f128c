/*
 * Checks an MD5 implementation against known digests, including lengths at the 64-byte block and
 * padding edges. It also shows that the tested splits of the input over several updates give the
 * digest of a single update, and that the final step leaves the context all zero until it is
 * initialised again.
 */
#include "app/link/Md5.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

std::string hex(const unsigned char digest[16])
{
    std::string text;
    char pair[3];
    for (int i = 0; i < 16; ++i) {
        // Each byte gives two lowercase hex digits; a size of 3 leaves room for the terminating
        // zero.
        std::snprintf(pair, sizeof pair, "%02x", digest[i]);
        text += pair;
    }
    return text;
}

const unsigned char* bytesOf(const std::string& text)
{
    return reinterpret_cast<const unsigned char*>(text.data());
}

// The digest of message fed in pieces of the given sizes, the rest last.
std::string digestInPieces(const std::string& message, const std::vector<std::size_t>& pieces)
{
    MD5Context context;
    MD5Init(&context);
    std::size_t at = 0;
    for (std::size_t piece : pieces) {
        MD5Update(&context, bytesOf(message) + at, static_cast<unsigned>(piece));
        at += piece;
    }
    // The piece sizes must add up to no more than the message size, since the last size is the
    // remainder and the pieces are read from the message.
    MD5Update(&context, bytesOf(message) + at, static_cast<unsigned>(message.size() - at));
    unsigned char digest[16];
    MD5Final(digest, &context);
    return hex(digest);
}

std::string digestOf(const std::string& message)
{
    return digestInPieces(message, {});
}

TEST(Md5, DigestsOfTheRfc1321SuiteAndAroundTheBlockAndPaddingEdges)
{
    // At 55 bytes, the 0x80 marker and the 8-byte length still fit in one 64-byte block; 56 bytes
    // need a second block, and 63 to 65 bytes cross the block edge itself.
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(1000, 'a'), "cabe45dcc9ae5b66ba86600cca6b8ba8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(digestOf(c.message), c.digest) << c.message.size() << " bytes";
}

TEST(Md5, AnySplitOfTheUpdatesGivesTheDigestOfOneUpdate)
{
    std::mt19937 random(5);
    std::string message;
    for (int i = 0; i < 300; ++i)
        message += static_cast<char>(random() & 0xFF);
    const std::string whole = digestOf(message);
    // First pieces of 0 to 130 bytes, with second pieces around one and two blocks, put a block
    // boundary at every offset; 130 plus 128 stays inside the 300 bytes.
    for (std::size_t first = 0; first <= 130; ++first)
        for (std::size_t second : {0u, 1u, 7u, 63u, 64u, 65u, 128u})
            ASSERT_EQ(digestInPieces(message, {first, second}), whole) << first << "+" << second;
    for (int round = 0; round < 200; ++round) {
        std::vector<std::size_t> pieces;
        std::size_t left = message.size();
        while (left > 0) {
            // Pieces of 0 to 79 bytes, zero-length updates included, until the whole message is
            // used.
            const std::size_t piece = std::min<std::size_t>(left, random() % 80);
            pieces.push_back(piece);
            left -= piece;
        }
        ASSERT_EQ(digestInPieces(message, pieces), whole);
    }
}

TEST(Md5, TheFinalStepZeroesTheContext)
{
    MD5Context context;
    MD5Init(&context);
    const std::string message(100, 'x');
    MD5Update(&context, bytesOf(message), static_cast<unsigned>(message.size()));
    unsigned char digest[16];
    MD5Final(digest, &context);

    // A value-initialised context is all zero bytes, which is the state the final step must leave.
    const MD5Context zero{};
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
    MD5Init(&context);
    MD5Update(&context, bytesOf("abc"), 3);
    MD5Final(digest, &context);
    EXPECT_EQ(hex(digest), "900150983cd24fb0d6963f7d28e17f72") << "usable again once initialised";
}

}  // namespace
