/*
 * Checks the pure ODM record functions with no window or receiver involved. BuildWrite puts five
 * 0xFF bytes, an 8-byte model key, a 20-byte brand and, in the extended form, a 10-byte model code
 * into one checksummed frame. Read parses the record back by its length. SplitPreset divides a
 * settings value into brand and model code.
 */
#include "app/odm/OdmRecord.h"

#include "app/link/ReceiverFrames.h"

#include <gtest/gtest.h>

#include <string>

using namespace OdmRecord;

namespace {

TEST(OdmRecord, TheWriteCarriesTheShortOrExtendedRecord)
{
    const AnsiString shortFrame = BuildWrite("Kt7", "Orvane", "[KTR7A]", false);
    ASSERT_EQ(shortFrame.size(), 42u);
    EXPECT_EQ(shortFrame.substr(4, 2), std::string("\x21\x00", 2));
    EXPECT_TRUE(ReceiverFrames::ChecksumOk(shortFrame));
    const std::string data(*ReceiverFrames::HeldData(shortFrame));
    // The data is 33 bytes: 5 + 8 + 20. Each text is padded with zeros to its width, so "Orvane"
    // is followed by 14 zeros.
    EXPECT_EQ(data, std::string(5, '\xFF') + std::string("Kt7\0\0\0\0\0", 8) + "Orvane" + std::string(14, '\0'));

    const AnsiString extended = BuildWrite("Kt7 Pro", "Orvane", "[KTR7A]", true);
    ASSERT_EQ(extended.size(), 52u);
    EXPECT_EQ(extended.substr(4, 2), std::string("\x2B\x00", 2));
    EXPECT_TRUE(ReceiverFrames::ChecksumOk(extended));
    // The model code sits at data offset 33, which is frame offset 39 after the 6-byte head,
    // padded to ten bytes.
    EXPECT_EQ(extended.substr(6 + 33, 10), std::string("[KTR7A]\0\0\0", 10));
}

TEST(OdmRecord, TextsLongerThanTheirFieldAreCutAtItsWidth)
{
    // Each field is cut at its width with no terminator added: 10 characters give 8, 25 give 20
    // and 12 give 10.
    const AnsiString frame = BuildWrite("ABCDEFGHIJ", std::string(25, 'b'), "0123456789AB", true);
    const std::string data(*ReceiverFrames::HeldData(frame));
    EXPECT_EQ(data.substr(5, 8), "ABCDEFGH");
    EXPECT_EQ(data.substr(13, 20), std::string(20, 'b'));
    EXPECT_EQ(data.substr(33, 10), "0123456789");
}

TEST(OdmRecord, RepliesAreReadByLengthAndTextsEndAtZeroOrFF)
{
    std::string data = std::string(5, '\xFF') + std::string("Kt9\0\0\0\0\0", 8) + std::string(20, '\xFF');
    Record record = *Read(data, true);
    EXPECT_EQ(record.modelKey, "Kt9");
    // A text ends at its first zero or 0xFF byte, so a brand made only of 0xFF bytes reads as
    // empty.
    EXPECT_EQ(record.brand, "") << "an all-0xFF brand is empty";
    EXPECT_FALSE(record.modelCode);

    data += std::string("[KTR9B]\xFF\x00\x00", 10);
    record = *Read(data, true);
    EXPECT_EQ(record.modelCode, AnsiString("[KTR9B]"));
    // The 43-byte record is refused when the extended form is not allowed, which is how the
    // earlier release reads it.
    EXPECT_FALSE(Read(data, false)) << "only the short record in the earlier release";
    // Only 33 bytes, and 43 when extended, are records. The neighbours 32, 34, 42 and 44, and the
    // empty string, are refused.
    for (std::size_t length : {0u, 32u, 34u, 42u, 44u})
        EXPECT_FALSE(Read(std::string(length, 'x'), true)) << length;
}

TEST(OdmRecord, PresetsSplitAtTheirFirstComma)
{
    EXPECT_EQ(SplitPreset("Orvane,[KTR7A]"), std::make_pair(AnsiString("Orvane"), AnsiString("[KTR7A]")));
    // Only the first comma splits, so later commas stay inside the model code.
    EXPECT_EQ(SplitPreset("Dunmore Group,[A],[B]"), std::make_pair(AnsiString("Dunmore Group"), AnsiString("[A],[B]")));
    EXPECT_EQ(SplitPreset("[KTR7A]"), std::make_pair(AnsiString(), AnsiString("[KTR7A]")));
    // A lone comma gives two empty texts; without a comma the whole value is the model code.
    EXPECT_EQ(SplitPreset(","), std::make_pair(AnsiString(), AnsiString()));
}

}  // namespace
