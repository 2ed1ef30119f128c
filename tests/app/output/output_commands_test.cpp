/*
 * Checks the exact bytes of the signal-test and sound frames. Each frame is a head with the
 * command and a two-byte length, then the payload, one checksum byte and CR LF. The expected pairs
 * fit a checksum that XORs the payload byte in: 0x03^0x14 equals 0x00^0x17, and 0xAA^0x4B,
 * 0x55^0xB4 and 0x00^0xE1 all give 0xE1.
 */
#include "app/output/OutputCommands.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(OutputCommands, SignalTestAndSoundFramesAreExact)
{
    EXPECT_EQ(OutputCommands::SignalTestFrame(true), std::string("$$GQ\x01\x00\x03\x14\r\n", 10));
    EXPECT_EQ(OutputCommands::SignalTestFrame(false), std::string("$$GQ\x01\x00\x00\x17\r\n", 10));
    const std::string head("$$SI\x04\x00\xFF\xFF", 8);
    EXPECT_EQ(OutputCommands::SoundFrame(0xAA), head + "\xAA\xFF" + "\x4B\r\n");
    EXPECT_EQ(OutputCommands::SoundFrame(0x55), head + "\x55\xFF" + "\xB4\r\n");
    EXPECT_EQ(OutputCommands::SoundFrame(0x00), head + std::string("\x00\xFF", 2) + "\xE1\r\n");
}

}  // namespace
