/*
 * Checks the helpers for the receiver's static-file directory. It covers the fixed request frames
 * for listing, formatting, choosing a store and deleting, and the text shown for entry sizes and
 * FAT creation stamps. It also covers reading directory pages and delete replies out of a received
 * package at a given offset. Two local builders produce an entry and a "$$" frame byte by byte, so
 * the readers get exactly the layout the link carries.
 */
#include "app/static/StaticFileList.h"

#include <gtest/gtest.h>

using namespace StaticFileList;

namespace {

// One FAT directory entry as the receiver sends it.
std::string entry(std::string_view name, std::string_view extension, std::uint32_t size, std::uint16_t date = 0x4A65,
                  std::uint16_t time = 0x71C0)
{
    // The name is padded with spaces to 8 bytes at offset 0, the extension to 3 at offset 8, and
    // all other bytes start at zero. name must be at most 8 characters and extension at most 3.
    std::string bytes(kEntrySize, '\0');
    bytes.replace(0, 8, std::string(name).append(8 - name.size(), ' '));
    bytes.replace(8, 3, std::string(extension).append(3 - extension.size(), ' '));
    // Writes width bytes of value, low byte first, so the time goes at 14, the date at 16 and the
    // size at 28.
    const auto put = [&](std::size_t at, std::uint32_t value, int width) {
        for (int i = 0; i < width; ++i)
            bytes[at + i] = static_cast<char>(value >> (8 * i));
    };
    put(14, time, 2);
    put(16, date, 2);
    put(28, size, 4);
    return bytes;
}

// "$$", the two-letter type, a little-endian two-byte length, the data, then "X" where the
// checksum goes, and CR LF.
std::string frame(std::string_view type, const std::string& data)
{
    std::string bytes = "$$" + std::string(type);
    bytes += static_cast<char>(data.size() & 0xFF);
    bytes += static_cast<char>(data.size() >> 8);
    return bytes + data + "X\r\n";
}

TEST(StaticFileListFrames, RequestsAreTheFixedFramesOfTheLink)
{
    EXPECT_EQ(ListRequest(0), std::string("$$FM\x03\x00\x08\x00\x00\x00\r\n", 12));
    // Byte 7 carries only the count's low byte, so 264 becomes 8.
    EXPECT_EQ(ListRequest(264).substr(6, 3), std::string("\x08\x08\x00", 3)) << "the entry count modulo 256";
    EXPECT_EQ(FormatRequest(), std::string("$$FD\x00\x00\x02\r\n", 9));
    // A one-byte body picks the store: 1 for the SD card, 0 for internal memory.
    EXPECT_EQ(StoreRequest(Store::SdCard), std::string("$$FE\x01\x00\x01\x03\r\n", 10));
    EXPECT_EQ(StoreRequest(Store::InternalMemory), std::string("$$FE\x01\x00\x00\x02\r\n", 10));

    // Each name is padded with NULs to 8 bytes, giving 16 for two names. Twenty-nine names give
    // 232 body bytes plus 9 framing bytes.
    const std::string two = DeleteRequest({"PX050123", "AB"});
    EXPECT_EQ(two.size(), 9u + 16u);
    EXPECT_EQ(two.substr(0, 6), std::string("$$FD\x10\x00", 6));
    EXPECT_EQ(two.substr(6, 16), std::string("PX050123AB\0\0\0\0\0\0", 16));
    EXPECT_EQ(DeleteRequest(std::vector<AnsiString>(29, "ABCDEFGH")).size(), 9u + 232u);
}

TEST(StaticFileListEntries, SizesAndCreationTimesShowAsTheColumnsDo)
{
    // Bytes divided by 1024 and floored, shown as at least 1k: 0 and 1023 give 1k, 5000 gives 4k.
    const std::pair<std::uint32_t, const char*> sizes[] = {
        {0, "1k"}, {1023, "1k"}, {1024, "1k"}, {5000, "4k"}, {0xFFFFFFFF, "4194303k"}};
    for (const auto& [size, text] : sizes)
        EXPECT_EQ(SizeText(size), text) << size;
    // 0x4A65 has 37 in bits 9 to 15 (year 1980 + 37 = 2017), 3 in bits 5 to 8 and 5 in bits 0 to
    // 4. 0x71C0 has 14 in bits 11 to 15 and 14 in bits 5 to 10. The seconds field is not shown.
    EXPECT_EQ(CreationText(0x4A65, 0x71C0), "2017年3月5日14时14分");
    EXPECT_EQ(CreationText((32 << 9) | (5 << 5) | 3, (14 << 11) | (7 << 5) | 29), "2012年5月3日14时7分");
}

// Each field at its widest number within the field's bits: with a narrow "1",
// the month field (4 bits, up to 15) is widest at 10, the others at 20.
TEST(StaticFileListEntries, TheWidestCreationTextTakesEachFieldAtItsWidest)
{
    // Counts a '1' as width 1 and any other character as width 2.
    const auto narrowOnes = [](const std::string& text) {
        int width = 0;
        for (const char c : text)
            width += c == '1' ? 1 : 2;
        return width;
    };
    EXPECT_EQ(WidestCreationText(narrowOnes), "2000年10月20日20时20分");
    // Under the plain length measure all two-digit values tie, and the lowest wins: 1980 and 10.
    EXPECT_EQ(WidestCreationText([](const std::string& text) { return int(text.size()); }), "1980年10月10日10时10分");
}

TEST(StaticFileListEntries, OnlyWholeEntriesAreRead)
{
    // The cuts are whole, one byte short, exactly one entry, one byte short of it, and nothing.
    // Each yields cut / kEntrySize entries, dropping a partial tail.
    const std::string two = entry("PX050123", "DAT", 5000) + entry("A", "", 7);
    for (std::size_t cut : {two.size(), two.size() - 1, kEntrySize, kEntrySize - 1, std::size_t{0}}) {
        SCOPED_TRACE(cut);
        const auto entries = ReadEntries(std::string_view(two).substr(0, cut));
        ASSERT_EQ(entries.size(), cut / kEntrySize);
        if (!entries.empty()) {
            EXPECT_EQ(entries[0].name, "PX050123.DAT");
            EXPECT_EQ(entries[0].size, 5000u);
            EXPECT_EQ(entries[0].date, 0x4A65);
            EXPECT_EQ(entries[0].time, 0x71C0);
        }
        if (entries.size() > 1) {
            EXPECT_EQ(entries[1].name, "A       .   ") << "always 12 bytes, trailing spaces kept";
        }
    }
}

TEST(StaticFileListReplies, FramesAreReadAtTheirOffsetAndNeverPastThePackage)
{
    // The page follows a 13-byte line of other traffic, so it is read at offset 13. Two entries
    // give a length of 64.
    const std::string page = frame("FM", entry("ONE", "DAT", 10) + entry("TWO", "DAT", 20));
    const std::string package = "$GPGGA,1*00\r\n" + page;
    const auto read = ReadListPage(package, 13);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->length, 64);
    ASSERT_EQ(read->entries.size(), 2u);
    EXPECT_EQ(read->entries[1].name, "TWO     .DAT");

    // Dropping 20 bytes removes the three closing bytes and 17 bytes of the second entry.
    const auto cut = ReadListPage(std::string_view(package).substr(0, package.size() - 20), 13);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->length, 64) << "the length as sent";
    EXPECT_EQ(cut->entries.size(), 1u) << "the entry that arrived whole";

    // A 300-byte body holds 9 whole 32-byte entries (288 bytes).
    const std::string longer = frame("FM", std::string(300, 'x'));
    EXPECT_EQ(ReadListPage(longer, 0)->entries.size(), 9u) << "as many whole entries as the length and bytes allow";

    // A frame cut inside its length field, an offset that does not point at "$$", and an offset
    // past the package all read as nothing.
    EXPECT_FALSE(ReadListPage("$$FM\x40", 0));
    EXPECT_FALSE(ReadListPage(package, 0));
    EXPECT_FALSE(ReadListPage(package, 999));

    // The reply is found at offset 2, and its status is the byte after the length.
    EXPECT_EQ(ReadDeleteReply(std::string("xx$$FD\x01\x00\x02", 9), 2)->status, 2);
    EXPECT_FALSE(ReadDeleteReply(std::string("$$FD\x01\x00", 6), 0)) << "no status byte";
}

}  // namespace
