// CRC-32 and Base64 throughput on one 64 MiB block: the library's TCRC32
// beside zlib's crc32 and a plain one-table loop, the other CRC classes and
// the bit-by-bit CRC-32 for scale, and TBASE64 encoding and decoding.
// Each measure is the median of several rounds; zlib, the plain loop and
// TCRC32 take turns within each round.
//
//   codecs_bench [rounds=5]
#include "base/codecs/BitwiseCrc.h"
#include "base/codecs/TBASE64.h"
#include "base/codecs/TCRC16.h"
#include "base/codecs/TCRC32.h"
#include "base/codecs/TCRC8.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

constexpr std::size_t BlockBytes = 64u << 20;
constexpr double BlockMiB = double(BlockBytes) / (1u << 20);

// The textbook loop: one lookup in a 256-entry table per byte.
std::uint32_t plainTableCrc32(const std::uint8_t* data, std::size_t size)
{
    static const auto table = [] {
        std::vector<std::uint32_t> t(256);
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit)
                c = (c & 1) ? (c >> 1) ^ 0xEDB88320 : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFF;
    for (std::size_t i = 0; i < size; ++i)
        crc = (crc >> 8) ^ table[(crc ^ data[i]) & 0xFF];
    return crc ^ 0xFFFFFFFF;
}

// MiB/s of one run; run returns a value that is checked, so the work cannot
// be left out.
double rateMiBps(const std::function<std::uint64_t()>& run, std::uint64_t expected, const char* what)
{
    const auto start = std::chrono::steady_clock::now();
    const std::uint64_t result = run();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (result != expected) {
        std::fprintf(stderr, "%s: wrong result %llx, expected %llx\n", what, (unsigned long long)result,
                     (unsigned long long)expected);
        std::exit(1);
    }
    return BlockMiB / seconds;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Median MiB/s of run over the rounds.
double medianMiBps(int rounds, const std::function<std::uint64_t()>& run, std::uint64_t expected, const char* what)
{
    std::vector<double> rates;
    for (int round = 0; round < rounds; ++round)
        rates.push_back(rateMiBps(run, expected, what));
    return median(rates);
}

}  // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::vector<std::uint8_t> block(BlockBytes);
    std::mt19937_64 random(64);
    for (std::size_t i = 0; i < block.size(); i += 8) {
        const std::uint64_t r = random();
        for (int k = 0; k < 8; ++k)
            block[i + k] = std::uint8_t(r >> (8 * k));
    }
    const std::uint8_t* data = block.data();
    const std::uint64_t crc32Expected = crc32(0, data, BlockBytes);

    // zlib, the plain loop and TCRC32 take turns round by round, so a change
    // in the machine's load falls on all three alike; the ratios are medians
    // of each round's own.
    std::vector<double> zlibRates, plainRates, classRates, classToZlib, classToPlain;
    for (int round = 0; round < rounds; ++round) {
        zlibRates.push_back(rateMiBps([&] { return crc32(0, data, BlockBytes); }, crc32Expected, "zlib"));
        plainRates.push_back(rateMiBps([&] { return plainTableCrc32(data, BlockBytes); }, crc32Expected, "plain"));
        classRates.push_back(rateMiBps(
            [&] { return TKestrumFuncs::TCRC32(0xFFFFFFFF).Check(data, BlockBytes) ^ 0xFFFFFFFF; }, crc32Expected,
            "TCRC32"));
        classToZlib.push_back(classRates.back() / zlibRates.back());
        classToPlain.push_back(classRates.back() / plainRates.back());
    }
    const double zlibRate = median(zlibRates), plainRate = median(plainRates), classRate = median(classRates);
    const double classRatio = median(classToZlib);
    const double bitwiseRate = medianMiBps(
        1,
        [&] {
            std::uint32_t crc = 0xFFFFFFFF;
            TBinFileFuncs::_CrcCcitt32(crc, data, int(BlockBytes));
            return std::uint64_t(crc ^ 0xFFFFFFFF);
        },
        crc32Expected, "_CrcCcitt32");

    std::uint16_t crc16Expected = 0xFFFF;
    TBinFileFuncs::_CrcCcitt16(crc16Expected, data, int(BlockBytes));
    const double crc16Rate = medianMiBps(
        rounds, [&] { return TKestrumFuncs::TCRC16(0xFFFF).Check(data, BlockBytes); }, crc16Expected, "TCRC16");
    std::uint8_t crc8Expected = 0;
    TBinFileFuncs::_Crc8(crc8Expected, data, int(BlockBytes));
    const double crc8Rate =
        medianMiBps(rounds, [&] { return TKestrumFuncs::TCRC8(0).Check(data, BlockBytes); }, crc8Expected, "TCRC8");

    TKestrumFuncs::TBASE64 base64(nullptr);
    std::vector<char> text((BlockBytes + 2) / 3 * 4);
    std::vector<std::uint8_t> decoded(text.size() / 4 * 3);
    const double encodeRate = medianMiBps(
        rounds, [&] { return std::uint64_t(base64.Encode(text.data(), data, int(BlockBytes))); }, text.size(),
        "Encode");
    const double decodeRate = medianMiBps(
        rounds, [&] { return std::uint64_t(base64.Decode(decoded.data(), text.data(), int(text.size()))); },
        BlockBytes, "Decode");
    if (!std::equal(block.begin(), block.end(), decoded.begin())) {
        std::fprintf(stderr, "Decode: bytes differ\n");
        return 1;
    }

    std::printf("64 MiB, median of %d rounds (MiB/s of input bytes; Base64 decode: of decoded bytes)\n", rounds);
    std::printf("%-32s %10.1f\n", "zlib crc32", zlibRate);
    std::printf("%-32s %10.1f  (%.2fx zlib)\n", "plain one-table loop", plainRate, plainRate / zlibRate);
    std::printf("%-32s %10.1f  (%.2fx zlib, %.2fx plain, medians of the rounds' ratios) %s\n", "TCRC32::Check",
                classRate, classRatio, median(classToPlain), classRatio >= 0.5 ? "target met" : "TARGET MISSED");
    std::printf("%-32s %10.1f\n", "TCRC16::Check", crc16Rate);
    std::printf("%-32s %10.1f\n", "TCRC8::Check", crc8Rate);
    std::printf("%-32s %10.1f  (1 round)\n", "_CrcCcitt32 (bit by bit)", bitwiseRate);
    std::printf("%-32s %10.1f\n", "TBASE64::Encode", encodeRate);
    std::printf("%-32s %10.1f\n", "TBASE64::Decode", decodeRate);
    return 0;
}
