/*
 * Checks RequestScanner, which cuts a byte stream into requests: "$$" frames keyed by their head,
 * text commands keyed by their text without CR LF or NUL, and binary board frames. feed takes each
 * read as it comes, returns the requests completed so far and keeps partial bytes for the next
 * call. keysOf turns a result into a string such as "[$$SRST][$$VC]", so a whole list compares in
 * one check.
 */
#include "tools/receiver-sim/RequestScanner.h"
#include "tools/receiver-sim/WireFrames.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace receiver_sim;

std::string keysOf(const std::vector<Request>& requests)
{
    std::string keys;
    for (const Request& request : requests)
        keys += "[" + (request.kind == Request::Kind::BoardFrame ? std::string("board") : request.key) + "]";
    return keys;
}

const std::string kVc = dollarFrame("VC", "");
// A frame the scanner reports as a board frame: a four-byte head, thirteen bytes and two closing
// bytes.
const std::string kBoard = std::string("\x02\x00\x64\x0D", 4) + std::string(13, '\x01') + "\x71\x03";

TEST(RequestScanner, CutsTheToolsRequestsOutOfTheStream)
{
    std::string badChecksum = dollarFrame("SH", "");
    // Flips the checksum byte of the frame, which has empty data.
    badChecksum[6] ^= 1;
    // Noise is skipped until a request starts again. "$$$" loses one "$", and neither a bad
    // checksum nor a length word of 0xFFFF stops the frame that follows. The length word, not any
    // "$$" or CR LF inside the data, decides where a frame ends.
    const struct {
        const char* what;
        std::string stream;
        std::string keys;
    } cases[] = {
        {"the open sequence", std::string("unlogall com1\r\n\0", 16) + kBoard + kVc + dollarFrame("SH", ""),
         "[unlogall com1][board][$$VC][$$SH]"},
        {"bare restore-baud command", "$$SRST" + kVc, "[$$SRST][$$VC]"},
        {"noise before a frame", "xyz\x01\xFE" + kVc, "[$$VC]"},
        {"noise that starts with $$", "$$$" + kVc, "[$$VC]"},
        {"frame with a bad checksum", badChecksum + kVc, "[$$VC]"},
        {"absurd length word", std::string("$$VC\xFF\xFF", 6) + kVc, "[$$VC]"},
        {"text commands with and without NUL", std::string("Unlogall\r\n\0saveconfig\r\n", 24),
         "[Unlogall][saveconfig]"},
        {"frame data holding $$ and CR LF", dollarFrame("GA", "$$\r\n") + kVc, "[$$GA][$$VC]"},
    };
    for (const auto& c : cases) {
        RequestScanner scanner;
        EXPECT_EQ(keysOf(scanner.feed(c.stream)), c.keys) << c.what;
    }
}

TEST(RequestScanner, RequestsSplitAcrossReadsAreJoined)
{
    const std::string stream = "$$SRST" + kVc + std::string("log gpgga ontime 1\r\n\0", 21) + kBoard;
    // Every cut point, from after the first byte to before the last, must give the same four keys,
    // so partial requests must be held across feed calls.
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        RequestScanner scanner;
        std::string keys = keysOf(scanner.feed(stream.substr(0, cut)));
        keys += keysOf(scanner.feed(stream.substr(cut)));
        EXPECT_EQ(keys, "[$$SRST][$$VC][log gpgga ontime 1][board]") << "cut at " << cut;
    }
}

TEST(RequestScanner, HeadsWithALayoutOfTheirOwnDeclareTheirSize)
{
    RequestScanner scanner;
    // A size function for "$$VX" heads. It returns nullopt until the fifth byte is in, then that
    // byte plus nine, so the block below is 3 + 9 = 12 bytes long.
    scanner.setFrameSize("$$VX", [](std::string_view bytes) -> std::optional<std::size_t> {
        if (bytes.size() < 5)
            return std::nullopt;
        return static_cast<unsigned char>(bytes[4]) + 9u;
    });
    const std::string block = "$$VX" + std::string(1, '\x03') + std::string(4, '\0') + "abc";
    EXPECT_EQ(keysOf(scanner.feed(block + kVc)), "[$$VX][$$VC]");
}

TEST(RequestScanner, RandomBytesNeverHangOrHideALaterRequest)
{
    // The fixed seed makes the 500 rounds the same on every run.
    std::mt19937 random(42);
    for (int round = 0; round < 500; ++round) {
        // Each round feeds up to 299 random bytes.
        std::string noise(random() % 300, '\0');
        for (char& c : noise)
            c = static_cast<char>(random() % 256);
        RequestScanner scanner;
        scanner.feed(noise);
        // Whatever the noise left pending, a burst of CR LF and enough
        // well-formed requests bring the scanner back in step.
        std::string keys;
        // Sixteen feeds, each of 300 line feeds, a CR LF and a VC frame. Every feed must return,
        // and at least one VC must come out.
        for (int i = 0; i < 16; ++i)
            keys += keysOf(scanner.feed(std::string(300, '\n') + "\r\n" + kVc));
        EXPECT_NE(keys.find("[$$VC]"), std::string::npos) << "round " << round;
    }
}

}  // namespace
