/*
 * Checks how replies are told apart by their first bytes. RecognizeByHead maps "$$" plus a
 * case-sensitive type, or a radio frame head, to a ReplyKind, and only at offset 0.
 * FileListFrameOffsets scans for "$$FM" and "$$FD" either anywhere or only at the start. The
 * download and upgrade tests look at the head alone, and EchoText cuts out the text shown before
 * any frame.
 */
#include "app/link/ReplyRecognition.h"

#include <gtest/gtest.h>

using namespace ReplyRecognition;

namespace {

std::string bytes(std::initializer_list<unsigned char> values)
{
    return std::string(values.begin(), values.end());
}

// A radio row needs the 0x96 start, a nonzero length byte, then 0x80 and an accepted type letter;
// three bytes are too few to decide.
TEST(RecognizeByHead, TellsRepliesByTheirFirstBytes)
{
    const struct {
        std::string package;
        ReplyKind kind;
    } cases[] = {
        {"$$FJ\x02\x00", ReplyKind::StaticParameters},
        {"$$FK", ReplyKind::FilePrefix},
        {"$$GA", ReplyKind::ApnSettings},
        {"$$GC", ReplyKind::ModemBlock},
        {"$$GF", ReplyKind::ModuleBand},
        {"$$WV", ReplyKind::OdmInformation},
        {bytes({0x96, 0x05, 0x80, 'b'}), ReplyKind::RadioFrame},
        {bytes({0x96, 0x05, 0x80, 's', 0x00}), ReplyKind::RadioFrame},
        {bytes({0x96, 0x00, 0x80, 'q'}), ReplyKind::None},  // no length
        {bytes({0x96, 0x05, 0x81, 'd'}), ReplyKind::None},
        {bytes({0x96, 0x05, 0x80, 'x'}), ReplyKind::None},
        {bytes({0x96, 0x05, 0x80}), ReplyKind::None},
        {"$$fj", ReplyKind::None},  // the type is case-sensitive
        {"$$F", ReplyKind::None},
        {"x$$FJ", ReplyKind::None},
        {"$$FM", ReplyKind::None},  // file-list frames are found by the scan
        {"", ReplyKind::None},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecognizeByHead(c.package), c.kind) << c.package;
}

// In the sample, offsets 4 and 10 hold "$$FM" and "$$FD". "$$FJ" is another type and the trailing
// "$$F" is incomplete. With the flag set, only a frame at offset 0 counts, so the same package
// gives none.
TEST(FileListFrameOffsets, FindsEveryDeleteAndListFrameUnlessOnlyTheStartCounts)
{
    const std::string package = "text$$FM..$$FD$$FJ$$F";
    EXPECT_EQ(FileListFrameOffsets(package, false), (std::vector<std::size_t>{4, 10}));
    EXPECT_TRUE(FileListFrameOffsets(package, true).empty());
    EXPECT_EQ(FileListFrameOffsets("$$FD$$FM", true), std::vector<std::size_t>{0});
    EXPECT_TRUE(FileListFrameOffsets("", false).empty());
}

TEST(ReplyRecognition, DownloadAndUpgradeRepliesByTheirHeads)
{
    EXPECT_TRUE(IsDownloadBlock("$$Ft\x00\x10"));
    EXPECT_FALSE(IsDownloadBlock("$$FT"));
    EXPECT_TRUE(IsUpgradeReply("$$VS"));
    EXPECT_TRUE(IsUpgradeReply("$$VX\x01"));
    EXPECT_FALSE(IsUpgradeReply("$$VC"));
    EXPECT_FALSE(IsUpgradeReply("$$V"));
}

// The line break ending the text is dropped, along with any NUL bytes after it, but a break inside
// the text stays; text after a frame head is not shown.
TEST(EchoText, ShowsTheTextBeforeAnyFrameWithoutItsLineBreak)
{
    const std::pair<std::string, std::string> cases[] = {
        {"$GPGGA,1*5A\r\n", "$GPGGA,1*5A"},
        {"ready\r\n$$FM\x03\x00xyz", "ready"},
        {"a\r\nb\r\n", "a\r\nb"},
        {"no break", "no break"},
        {"\r\n", ""},
        {std::string("OK\r\n\0\0", 6), "OK"},
    };
    for (const auto& [package, text] : cases)
        EXPECT_EQ(EchoText(package), text);
    EXPECT_FALSE(IsEchoed("$$FJ"));
    EXPECT_TRUE(IsEchoed("$GPGGA"));
}

}  // namespace
