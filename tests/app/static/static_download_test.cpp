/*
 * Checks the pure helpers behind a static-file download with fixed inputs and no window or port.
 * It covers the frames sent to the receiver and how a reply is classified, and how a grid drag
 * becomes a name list. It also covers the size, free-space and progress arithmetic, and how a
 * receiver-supplied name maps to a local name inside the chosen folder.
 */
#include "app/static/StaticDownload.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>

using namespace StaticDownload;

namespace {

TEST(StaticDownloadFrames, RequestsAndTheMeaningOfReplies)
{
    // Nine bytes: "$$Ft", a two-byte zero length, one trailing byte and CR LF. The explicit length
    // keeps the embedded zeros in the expected string.
    EXPECT_EQ(NextBlockRequest(), std::string("$$Ft\x00\x00\x32\r\n", 9));
    const std::string named = TransferRequest("PX050123.DAT");
    // Seventeen bytes are the six-byte header, the eight-character base name and three trailing
    // bytes. The length field reads 8 and the extension is not sent.
    EXPECT_EQ(named.size(), 17u) << "the base name only";
    EXPECT_EQ(named.substr(0, 14), std::string("$$Ft\x08\x00PX050123", 14));

    // With the file's last byte due, a single byte is that byte.
    const std::tuple<std::string, bool, ReplyMeaning> meanings[] = {
        {"", false, ReplyMeaning::Nothing},
        {std::string(1, '\0'), false, ReplyMeaning::Accepted},
        {"\x01", false, ReplyMeaning::Refused},
        {"\x02", false, ReplyMeaning::Refused},
        {"\x03", false, ReplyMeaning::End},
        {"\x05", false, ReplyMeaning::FileData},
        {std::string(2, '\0'), false, ReplyMeaning::FileData},
        {"", true, ReplyMeaning::Nothing},
        {std::string(1, '\0'), true, ReplyMeaning::FileData},
        {"\x02", true, ReplyMeaning::FileData},
        {"\x03", true, ReplyMeaning::FileData},
    };
    // Without the last byte due, a lone byte is a status: 0 accepted, 1 or 2 refused, 3 end, any
    // other value data. Two bytes count as data, and empty input is nothing either way. With the
    // last byte due, even 0, 2 and 3 are data.
    for (const auto& [data, lastByteDue, meaning] : meanings)
        EXPECT_EQ(MeaningOf(data, lastByteDue), meaning) << data.size() << " " << lastByteDue;

    // The limit falls between 4087 and 4088 payload bytes. 0xFFFF, the largest two-byte length, is
    // refused as well.
    EXPECT_TRUE(ReplyFits(4087));
    EXPECT_FALSE(ReplyFits(4088)) << "its checksum and CR LF would not fit";
    EXPECT_FALSE(ReplyFits(0xFFFF));
}

// select forwards a press row and a release row to SelectRows over a 40-row grid. Names are read
// through std::map::operator[], so a row with no entry yields a default-constructed name.
class SelectionTest : public ::testing::Test {
protected:
    Selection select(int down, int up) { return SelectRows(down, up, rowCount, [&](int row) { return names[row]; }); }

    int rowCount = 40;
    std::map<int, AnsiString> names;
};

TEST_F(SelectionTest, OneRowARangeAndAnEmptyRow)
{
    // Rows 1 to 30 hold FILE1001.DAT to FILE1030.DAT, and rows 31 to 40 stay empty.
    for (int row = 1; row <= 30; ++row)
        names[row] = "FILE" + std::to_string(1000 + row) + ".DAT";

    const Selection one = select(3, 3);
    EXPECT_TRUE(one.valid);
    EXPECT_EQ(one.nameRow, 3);
    EXPECT_EQ(one.nameList, "FILE1003.DAT");
    EXPECT_TRUE(NamesOneFile(one));

    // Pressing at 5 and releasing at 3 covers rows 3 to 5 in top-down order. nameRow keeps the
    // press row, and the names are joined with no separator.
    const Selection draggedUp = select(5, 3);
    EXPECT_TRUE(draggedUp.valid);
    EXPECT_EQ(draggedUp.nameRow, 5);
    EXPECT_EQ(draggedUp.nameList, "FILE1003.DATFILE1004.DATFILE1005.DAT");
    EXPECT_FALSE(NamesOneFile(draggedUp));

    // A downward drag from 3 to 4 stays valid but leaves nameRow at zero.
    const Selection draggedDown = select(3, 4);
    EXPECT_TRUE(draggedDown.valid);
    EXPECT_FALSE(draggedDown.nameRow);

    EXPECT_EQ(select(0, 0).nameList, "FILE1001.DAT") << "the header row counts as the first file";
    EXPECT_EQ(select(0, 0).nameRow, 1);
    EXPECT_FALSE(select(30, 31).valid) << "a row without a file";
    EXPECT_FALSE(select(-1, 3).valid) << "outside the cells is one past the last row";

    // Thirty 12-character names would take 360 bytes, yet the list comes out exactly
    // kNameListCapacity long.
    const Selection all = select(1, 30);
    EXPECT_TRUE(all.valid);
    EXPECT_EQ(all.nameList.size(), kNameListCapacity) << "bounded";
    EXPECT_FALSE(NamesOneFile(all));
}

TEST(StaticDownloadTarget, SizeSpaceAndProgress)
{
    // Only the digits count, so "1a2b3" reads as 123 and empty text as 0. A number too large for
    // 64 bits saturates at UINT64_MAX.
    EXPECT_EQ(ExpectedKilobytes("123k"), 123u);
    EXPECT_EQ(ExpectedKilobytes("1a2b3"), 123u);
    EXPECT_EQ(ExpectedKilobytes(""), 0u);
    EXPECT_EQ(ExpectedKilobytes("999999999999999999999999k"), UINT64_MAX);

    // With 3 expected, 3000 is the least free space accepted. The largest expected size is refused
    // even against the largest free space.
    EXPECT_FALSE(EnoughSpace(3, 2999));
    EXPECT_TRUE(EnoughSpace(3, 3000));
    EXPECT_FALSE(EnoughSpace(UINT64_MAX, UINT64_MAX));

    // The percentage is floored, so 2999 of 3000 gives 99. It is clamped at 100 past the total,
    // and a zero total reads as 100.
    EXPECT_EQ(ProgressPercent(0, 3000), 0);
    EXPECT_EQ(ProgressPercent(1500, 3000), 50);
    EXPECT_EQ(ProgressPercent(2999, 3000), 99);
    EXPECT_EQ(ProgressPercent(5000, 3000), 100) << "never past the bar";
    EXPECT_EQ(ProgressPercent(10, 0), 100);
}

TEST(StaticDownloadTarget, ReceiverNamesStayInsideTheChosenFolder)
{
    // Padding spaces and non-ASCII text are kept. Only the text before the first slash or NUL
    // survives, so "a/b.DAT" gives "a". By the same rule "../../x.DAT" comes to ".." and
    // "/etc/passwd" to nothing, and both are refused along with "." and the empty name.
    const std::pair<std::string, std::optional<std::string>> names[] = {
        {"PX050123.DAT", "PX050123.DAT"},
        {"AB      .   ", "AB      .   "},
        {"../../x.DAT", std::nullopt},
        {"..      .   ", "..      .   "},
        {"a/b.DAT", "a"},
        {std::string("AB\0CD.DAT", 9), "AB"},
        {"/etc/passwd", std::nullopt},
        {".", std::nullopt},
        {"", std::nullopt},
        {"数据.DAT", "数据.DAT"},
    };
    for (const auto& [name, local] : names)
        EXPECT_EQ(LocalFileName(name), local) << name;

    // Everything through the last slash is kept. Text without a slash, like the placeholder, gives
    // an empty folder.
    EXPECT_EQ(FolderOf("/data/x.dat"), "/data/");
    EXPECT_EQ(FolderOf("/x"), "/");
    EXPECT_EQ(FolderOf("Please Select Download Static file!"), "");
}

}  // namespace
