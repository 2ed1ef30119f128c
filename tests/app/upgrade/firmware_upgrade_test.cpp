/*
 * Checks the upgrade's pure helpers without a port. It covers which paths a target refuses and
 * which family code a name carries, and the start frame with its trailer byte. It also covers
 * decoding of start answers and block acknowledgements, and the three block layouts with their
 * length fields and zero fill. Finally it checks how UpgradeFaults turns each acknowledgement into
 * a retry, the next block or a failure. Each test is table driven with one case per row, so a new
 * rule is one more row.
 */
#include "app/upgrade/FirmwareUpgrade.h"
#include "app/upgrade/UpgradeFaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace FirmwareUpgrade;

namespace {

// Builds a byte string from small ints, so frames can be written as the hex bytes they carry.
std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int value : values)
        out += static_cast<char>(value);
    return out;
}

// XOR of every byte in the range. The start frame's check byte and the trailers of the 098 and
// fast blocks are checked against it.
std::uint8_t xorOf(std::string_view range)
{
    std::uint8_t sum = 0;
    for (char c : range)
        sum ^= static_cast<std::uint8_t>(c);
    return sum;
}

TEST(FirmwareUpgradePath, RefusalsAndFamilyCodes)
{
    struct Case {
        std::string path;
        Target target;
        std::optional<std::string> refusal;
    };
    // The ".rfw" ending is matched case-sensitively, so ".RFW" is refused like ".bin". Only an
    // upper-case "GM" in the file's own name marks module firmware: gm.088.rfw passes as host, and
    // GM in a folder name is ignored.
    const Case cases[] = {
        {"/fw/fw.098.rfw", Target::Host, std::nullopt},
        {"/fw/ROM_GM.088.rfw", Target::Host, "请注意!当前文件不是主机固件!"},
        {"/fw/ROM_GM.088.rfw", Target::Module, std::nullopt},
        {"/fw/fw.098.rfw", Target::Module, "请注意!当前文件不是模块固件!"},
        {"/fw/gm.088.rfw", Target::Host, std::nullopt},
        // Only the file's own name is marked; folders above it are not.
        {"/home/GMiller/fw.098.rfw", Target::Host, std::nullopt},
        {"/data/GM-receivers/fw.098.rfw", Target::Module, "请注意!当前文件不是模块固件!"},
        {"/data/GM-receivers/ROM_GM.088.rfw", Target::Host, "请注意!当前文件不是主机固件!"},
        {"/data/GM-receivers/ROM_GM.088.rfw", Target::Module, std::nullopt},
        {"ROM_GM.088.rfw", Target::Module, std::nullopt},
        {"fw.098.rfw", Target::Host, std::nullopt},
        {"/fw/fw.098.RFW", Target::Host, "文件路径有误或者升级文件不是rfw文件！"},
        {"/fw/fw.098.bin", Target::Module, "文件路径有误或者升级文件不是rfw文件！"},
    };
    for (const Case& c : cases) {
        const std::optional<const char*> refusal = PathRefusal(c.path, c.target);
        // Compares as std::string, so a mismatch prints the message text rather than a pointer.
        EXPECT_EQ(refusal ? std::optional<std::string>(*refusal) : std::nullopt, c.refusal) << c.path;
    }

    // The digits before ".rfw" are read in decimal and cut to 8 bits: 354 is 0x162, which leaves
    // 0x62 = 98. Non-digits, no digits, or no dot before them give 0. RfwPosition must find ".rfw"
    // in each of these names, because its result is dereferenced unchecked.
    const std::pair<std::string, int> families[] = {
        {"fw.098.rfw", 98}, {"ROM_GM.088.rfw", 88}, {"x.354.rfw", 98},  // low 8 bits of 354
        {"x.9a8.rfw", 0},   {"98.rfw", 0},          {".rfw", 0},         {"a.098.rfw.098.rfw", 98},
    };
    for (const auto& [path, family] : families)
        EXPECT_EQ(FamilyCode(path, *RfwPosition(path)), family) << path;
}

TEST(FirmwareUpgradeStart, FramesAndTrailerByte)
{
    // Byte 5 carries the trailer byte and byte 6 the target (1 host, 0 module). Byte 7 is the XOR
    // of bytes 0 to 6: 24^24^56^53^01^00^01 = 05 for host, 04 for module. Bytes 0D 0A end the
    // frame.
    EXPECT_EQ(StartFrame(0, Target::Host), bytes({0x24, 0x24, 0x56, 0x53, 0x01, 0x00, 0x01, 0x05, 0x0D, 0x0A}));
    EXPECT_EQ(StartFrame(0, Target::Module), bytes({0x24, 0x24, 0x56, 0x53, 0x01, 0x00, 0x00, 0x04, 0x0D, 0x0A}));
    const std::string repeated = StartFrame(0x62, Target::Host);
    EXPECT_EQ(repeated[5], 0x62);
    EXPECT_EQ(static_cast<std::uint8_t>(repeated[7]), xorOf(repeated.substr(0, 7)));

    // Trailers that XOR with "R8tZ" to 01 02 62 61 give 0x62.
    const std::string key = "R8tZ";
    // The decoded bytes satisfy 01^02^62 = 61, so the fourth is the check of the first three. The
    // third, 0x62, is what TrailerByte returns.
    std::string trailer;
    for (int i = 0; i < 4; ++i)
        trailer += static_cast<char>(key[i] ^ bytes({0x01, 0x02, 0x62, 0x61})[i]);
    EXPECT_EQ(TrailerByte(trailer), 0x62);
    std::string spoiled = trailer;
    // Flipping one bit of the last byte breaks that check, and TrailerByte falls back to 0.
    spoiled[3] ^= 1;
    EXPECT_EQ(TrailerByte(spoiled), 0) << "the check byte does not match";
    EXPECT_EQ(TrailerByte(trailer.substr(1)), 0) << "a file shorter than four bytes has no trailer";
    EXPECT_EQ(TrailerByte(""), 0);
}

TEST(FirmwareUpgradeStart, AnswersAreReadOnlyWhenWhole)
{
    // Byte 4 must be 1, byte 5 is the family and byte 7 the fast-mode request. Eight bytes are
    // enough; the closing 0D 0A is not required.
    const auto answer = DecodeStartAnswer(bytes({0x24, 0x24, 0x56, 0x53, 1, 98, 0, 1, 0x0D, 0x0A}));
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->family, 98);
    EXPECT_TRUE(answer->fastMode);
    EXPECT_FALSE(DecodeStartAnswer(bytes({0x24, 0x24, 0x56, 0x53, 1, 88, 0, 0}))->fastMode);
    EXPECT_FALSE(DecodeStartAnswer(bytes({0x24, 0x24, 0x56, 0x53, 0, 98, 0, 1})))
        << "byte 4 must be 1";
    EXPECT_FALSE(DecodeStartAnswer(bytes({0x24, 0x24, 0x56, 0x53, 1, 98, 0}))) << "cut before the fast request";

    // Byte 4 is the marker, byte 5 the status, and bytes 6 to 9 the big-endian address, so 40 00
    // 81 00 gives 0x40008100. Nine bytes, or a "$$VS" header, are rejected.
    const auto ack = DecodeAcknowledgement(bytes({0x24, 0x24, 0x56, 0x58, 1, 2, 0x40, 0x00, 0x81, 0x00}));
    ASSERT_TRUE(ack);
    EXPECT_EQ(ack->marker, 1);
    EXPECT_EQ(ack->status, 2);
    EXPECT_EQ(ack->address, 0x40008100u);
    EXPECT_FALSE(DecodeAcknowledgement(bytes({0x24, 0x24, 0x56, 0x58, 1, 0, 0x40, 0x00, 0x81})));
    EXPECT_FALSE(DecodeAcknowledgement(bytes({0x24, 0x24, 0x56, 0x53, 1, 0, 0x40, 0x00, 0x81, 0})));
}

TEST(FirmwareUpgradeBlocks, FormatsByFamilyAndMode)
{
    // A fast request picks the fast layout for either known family. An unknown family gives no
    // format even with fast mode on.
    EXPECT_EQ(FormatFor(88, false), BlockFormat::Family088);
    EXPECT_EQ(FormatFor(98, false), BlockFormat::Family098);
    EXPECT_EQ(FormatFor(88, true), BlockFormat::Fast);
    EXPECT_EQ(FormatFor(98, true), BlockFormat::Fast);
    EXPECT_FALSE(FormatFor(77, false));
    EXPECT_FALSE(FormatFor(0, true));
    // Host blocks begin at 0x40008000, module blocks at 0.
    EXPECT_EQ(StartAddress(Target::Host), 0x40008000u);
    EXPECT_EQ(StartAddress(Target::Module), 0u);
}

TEST(FirmwareUpgradeBlocks, LayoutsLengthsAndFill)
{
    struct Case {
        BlockFormat format;
        std::size_t read;
        std::size_t length;  // the length field
        std::size_t size;    // the whole block
    };
    // An 088 block is 4 header bytes, a length byte, a 4-byte address and the data, so 128 bytes
    // make 137. A 098 block is 4 + 2-byte length + 4-byte address + 256-byte area + XOR byte =
    // 267, however much was read. A fast block is 4 + 2 + 2-byte number + 512 + 1 = 521. Short
    // reads raise the length field: 088 turns 125 into 126 and 126 or 127 into 128; 098 turns 127
    // into 130; fast turns 3 into 6.
    const Case cases[] = {
        {BlockFormat::Family088, 128, 128, 137}, {BlockFormat::Family088, 125, 126, 135},
        {BlockFormat::Family088, 126, 128, 137}, {BlockFormat::Family088, 127, 128, 137},
        {BlockFormat::Family088, 1, 2, 11},      {BlockFormat::Family098, 256, 256, 267},
        {BlockFormat::Family098, 232, 232, 267}, {BlockFormat::Family098, 127, 130, 267},
        {BlockFormat::Family098, 255, 256, 267}, {BlockFormat::Fast, 512, 512, 521},
        {BlockFormat::Fast, 3, 6, 521},          {BlockFormat::Fast, 511, 512, 521},
    };
    for (const Case& c : cases) {
        std::string data;
        for (std::size_t i = 0; i < c.read; ++i)
            data += static_cast<char>(0x80 | (i & 0x7F));
        // The 088 and 098 blocks carry the address 0x40008100; the fast layout carries the number
        // 0x1234 in its place.
        const std::string block = BuildBlock(c.format, data, 0x40008100, 0x1234);
        SCOPED_TRACE(testing::Message() << int(c.format) << " read " << c.read);
        ASSERT_EQ(block.size(), c.size);
        EXPECT_EQ(block.substr(0, 4), "$$VX");
        EXPECT_EQ(BlockLength(c.format, c.read), c.length);
        std::size_t dataAt = 0;
        std::string area;
        switch (c.format) {
        case BlockFormat::Family088:
            EXPECT_EQ(static_cast<std::uint8_t>(block[4]), c.length);
            EXPECT_EQ(block.substr(5, 4), bytes({0x40, 0x00, 0x81, 0x00}));
            dataAt = 9;
            // The 088 layout has no check byte: everything after the address is data and padding.
            area = block.substr(dataAt);
            break;
        case BlockFormat::Family098:
            // The length goes big-endian in two bytes, then comes the address.
            EXPECT_EQ(block.substr(4, 6), bytes({int(c.length >> 8), int(c.length & 0xFF), 0x40, 0x00, 0x81, 0x00}));
            dataAt = 10;
            area = block.substr(dataAt, 256);
            EXPECT_EQ(static_cast<std::uint8_t>(block.back()), xorOf(area));
            break;
        case BlockFormat::Fast:
            EXPECT_EQ(block.substr(4, 4), bytes({int(c.length >> 8), int(c.length & 0xFF), 0x12, 0x34}));
            dataAt = 8;
            area = block.substr(dataAt, 512);
            EXPECT_EQ(static_cast<std::uint8_t>(block.back()), xorOf(area));
            break;
        }
        EXPECT_EQ(area.substr(0, c.read), data);
        // Whatever follows the read bytes in the area, up to the padded length or the full fixed
        // area, must be zero.
        EXPECT_EQ(area.find_first_not_of('\0', c.read), std::string::npos) << "fill is zero";
    }
}

TEST(FirmwareUpgradeFaults, RetriesByKindAndTheirEnds)
{
    using Next = Verdict::Next;
    struct Step {
        std::uint8_t status;
        bool addressMatches;
        Next next;
        const char* message;
    };
    struct Case {
        const char* name;
        unsigned faultsToFail;
        std::vector<Step> steps;
    };
    // UpgradeFaults counts transmission errors (status 1), write errors (status 2) and address
    // mismatches apart. The count given to its constructor ends the upgrade on that many faults of
    // one kind. An acceptance, meaning status 0 at a matching address, clears the run, and any
    // other status fails at once. With a count of 1 the first fault fails.
    const Case cases[] = {
        {"three transmission errors", 3,
         {{1, true, Next::SameBlock, nullptr}, {1, true, Next::SameBlock, nullptr},
          {1, true, Next::Fail, "发生错误1!\r\n数据传输出错!"}}},
        {"three write errors", 3,
         {{2, true, Next::SameBlock, nullptr}, {2, true, Next::SameBlock, nullptr},
          {2, true, Next::Fail, "发生错误2!\r\n写数据出错!"}}},
        {"three mismatches", 3,
         {{0, false, Next::SameBlock, nullptr}, {0, false, Next::SameBlock, nullptr},
          {0, false, Next::Fail, "下载地址错误！"}}},
        {"an acceptance ends a run", 3,
         {{1, true, Next::SameBlock, nullptr}, {1, true, Next::SameBlock, nullptr},
          {0, true, Next::NextBlock, nullptr}, {1, true, Next::SameBlock, nullptr},
          {1, true, Next::SameBlock, nullptr}}},
        {"kinds are counted apart", 3,
         {{1, true, Next::SameBlock, nullptr}, {2, true, Next::SameBlock, nullptr},
          {1, true, Next::SameBlock, nullptr}, {2, true, Next::SameBlock, nullptr},
          {0, true, Next::NextBlock, nullptr}}},
        {"a mismatch after an error", 3,
         {{1, true, Next::SameBlock, nullptr}, {0, false, Next::SameBlock, nullptr},
          {1, true, Next::SameBlock, nullptr}, {0, true, Next::NextBlock, nullptr}}},
        {"another status", 3, {{7, true, Next::Fail, "发生其它错误!"}}},
        {"earlier release: first transmission error", 1, {{1, true, Next::Fail, "发生错误1!\r\n数据传输出错!"}}},
        {"earlier release: first mismatch", 1, {{0, false, Next::Fail, "下载地址错误！"}}},
        {"earlier release: acceptance", 1, {{0, true, Next::NextBlock, nullptr}}},
    };
    for (const Case& c : cases) {
        UpgradeFaults faults(c.faultsToFail);
        for (std::size_t i = 0; i < c.steps.size(); ++i) {
            const Step& step = c.steps[i];
            const Verdict verdict = faults.Judge(step.status, step.addressMatches);
            EXPECT_EQ(verdict.next, step.next) << c.name << ", step " << i;
            // A null message is compared as empty text, so steps that go on must carry no message
            // at all.
            EXPECT_EQ(verdict.message ? std::string(verdict.message) : "", step.message ? step.message : "")
                << c.name << ", step " << i;
        }
    }
}

}  // namespace
