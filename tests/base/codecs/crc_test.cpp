/*
 * Checks the table-driven CRC classes and the bit-by-bit TBinFileFuncs functions against known
 * check values over "123456789". It also checks that feeding bytes one at a time matches feeding a
 * block, and that empty, negative-length or null input leaves the running value unchanged.
 * Finally, each table class is fed random data in randomly cut pieces and must reach the same
 * Value as its bitwise twin run over the whole block. The pairs are TCRC32 with _CrcCcitt32,
 * TCRC16 with _CrcCcitt16, and TCRC8 with _Crc8.
 */
#include "base/codecs/BitwiseCrc.h"
#include "base/codecs/TCRC16.h"
#include "base/codecs/TCRC32.h"
#include "base/codecs/TCRC8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace {

using TKestrumFuncs::TCRC16;
using TKestrumFuncs::TCRC32;
using TKestrumFuncs::TCRC8;

const char CheckText[] = "123456789";
// This is the length without the terminating NUL: 9 bytes.
constexpr unsigned long CheckLength = sizeof(CheckText) - 1;

TEST(Crc, TableClassesGiveThePublishedCheckValues)
{
    // The constructor argument is the starting register value. Check folds bytes into Value and
    // returns it.
    TCRC32 crc32(0xFFFFFFFF);
    EXPECT_EQ(crc32.Check(CheckText, CheckLength), 0x340BC6D9u);
    // Value holds the register without a final inversion, so XOR with all ones gives the other
    // common check value.
    EXPECT_EQ(crc32.Value ^ 0xFFFFFFFF, 0xCBF43926u);
    // InitValue keeps the starting value after data has been checked.
    EXPECT_EQ(crc32.InitValue, 0xFFFFFFFFu);

    EXPECT_EQ(TCRC16(0xFFFF).Check(CheckText, CheckLength), 0x29B1);
    EXPECT_EQ(TCRC16(0).Check(CheckText, CheckLength), 0x31C3);
    EXPECT_EQ(TCRC8(0).Check(CheckText, CheckLength), 0x37);
}

// start is taken by value, updated in place by the function, and returned.
template <typename T>
T bitwiseOverCheckText(void (*bitwise)(T&, const void*, int), T start)
{
    bitwise(start, CheckText, int(CheckLength));
    return start;
}

TEST(Crc, BitwiseFunctionsGiveThePublishedCheckValues)
{
    using namespace TBinFileFuncs;
    EXPECT_EQ(bitwiseOverCheckText<std::uint8_t>(_Crc8, 0), 0x37);
    // Started from 0, _Crc16 gives 0xFEE8, while TCRC16(0) gave 0x31C3, so _Crc16 is a different
    // variant from TCRC16; the table class's twin is _CrcCcitt16.
    EXPECT_EQ(bitwiseOverCheckText<std::uint16_t>(_Crc16, 0), 0xFEE8);
    EXPECT_EQ(bitwiseOverCheckText<std::uint32_t>(_Crc32, 0xFFFFFFFF), 0x0376E6E7u);
    EXPECT_EQ(bitwiseOverCheckText<std::uint16_t>(_CrcCcitt16, 0xFFFF), 0x29B1);
    EXPECT_EQ(bitwiseOverCheckText<std::uint32_t>(_CrcCcitt32, 0xFFFFFFFF), 0x340BC6D9u);
}

TEST(Crc, ByteFormEqualsBlockForm)
{
    // A non-zero start shows that the starting value carries through both forms in the same way.
    std::uint16_t byByte = 0x1234;
    for (char c : std::string(CheckText))
        TBinFileFuncs::_Crc16(byByte, static_cast<unsigned char>(c));
    std::uint16_t byBlock = 0x1234;
    TBinFileFuncs::_Crc16(byBlock, CheckText, CheckLength);
    EXPECT_EQ(byByte, byBlock);
}

TEST(Crc, EmptyNegativeAndNullInputLeaveTheValueAlone)
{
    // A distinctive start value makes any change visible.
    std::uint32_t crc = 0xDEADBEEF;
    TBinFileFuncs::_Crc32(crc, CheckText, 0);
    TBinFileFuncs::_Crc32(crc, CheckText, -5);
    TBinFileFuncs::_Crc32(crc, nullptr, 9);
    EXPECT_EQ(crc, 0xDEADBEEFu);

    TCRC32 table(0xDEADBEEF);
    EXPECT_EQ(table.Check(nullptr, 9), 0xDEADBEEFu);
    EXPECT_EQ(table.Check(CheckText, 0), 0xDEADBEEFu);
}

// Feeds data to a table class in pieces cut at random places, and to its
// bit-by-bit twin in one block, from a random starting value.
template <typename Table, typename T>
void expectTableEqualsBitwise(void (*bitwise)(T&, const void*, int), std::mt19937& random)
{
    // Lengths run from 0 to 3000, so the empty case comes up too.
    std::vector<std::uint8_t> data(std::uniform_int_distribution<int>(0, 3000)(random));
    for (std::uint8_t& b : data)
        b = std::uint8_t(random());
    // The conversion keeps only the low bits that fit in T.
    const T start = T(random());

    Table table(start);
    std::size_t done = 0;
    while (done < data.size()) {
        // A piece may be 0 bytes long, which exercises empty calls. The loop ends once the pieces
        // cover all the data.
        const std::size_t piece = std::uniform_int_distribution<std::size_t>(0, data.size() - done)(random);
        table.Check(data.data() + done, piece);
        done += piece;
    }
    T expected = start;
    bitwise(expected, data.data(), int(data.size()));
    EXPECT_EQ(table.Value, expected) << "length " << data.size() << ", start " << std::uint64_t(start);
}

TEST(Crc, TableClassesEqualTheirBitwiseTwinsOnRandomDataAndSplits)
{
    std::mt19937 random(20240518);
    for (int round = 0; round < 200; ++round) {
        expectTableEqualsBitwise<TCRC32, std::uint32_t>(TBinFileFuncs::_CrcCcitt32, random);
        expectTableEqualsBitwise<TCRC16, std::uint16_t>(TBinFileFuncs::_CrcCcitt16, random);
        expectTableEqualsBitwise<TCRC8, std::uint8_t>(TBinFileFuncs::_Crc8, random);
    }
}

}  // namespace
