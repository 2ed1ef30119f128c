/*
 * Encoding turns each group of up to three bytes into four characters through encodeGroup.
 * Decoding builds a reverse lookup of the alphabet on every call. It then packs six bits per
 * character into a word, which writeGroup unpacks one group at a time.
 */
#include "base/codecs/TBASE64.h"

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>

namespace TKestrumFuncs {

namespace {

// Marks bytes outside the alphabet. Because it is masked off with 0x3F where it is used, such a
// character counts as digit 0.
constexpr std::uint8_t NotADigit = 0x80;

// Writes the top `count` of the three bytes held in bits 0-23.
void writeGroup(unsigned char* out, std::uint32_t bits, int count)
{
    const unsigned char group[3] = {std::uint8_t(bits >> 16), std::uint8_t(bits >> 8), std::uint8_t(bits)};
    std::memcpy(out, group, count);
}

}  // namespace

TBASE64::TBASE64(const char* alphabet)
{
    // strnlen stops at 65, so a longer alphabet is still accepted and only its first 65 characters
    // are copied.
    const bool usable = alphabet != nullptr && ::strnlen(alphabet, AlphabetLength) == AlphabetLength;
    std::memcpy(Alphabet, usable ? alphabet : DefBase64Tbl, AlphabetLength);
}

// One to three bytes give four characters, padded after the last byte.
void TBASE64::encodeGroup(char* out, const unsigned char* in, int bytes) const
{
    const unsigned a = in[0];
    const unsigned b = bytes > 1 ? in[1] : 0;
    const unsigned c = bytes > 2 ? in[2] : 0;
    out[0] = digit(a >> 2);
    out[1] = digit((a & 3) << 4 | b >> 4);
    out[2] = bytes > 1 ? digit((b & 15) << 2 | c >> 6) : pad();
    out[3] = bytes > 2 ? digit(c) : pad();
}

int TBASE64::Encode(void* dst, const void* src, int len)
{
    // The limit keeps the output countable in an int: 1610612733 bytes give 2147483644 characters,
    // just under INT_MAX.
    if (dst == nullptr || src == nullptr || len <= 0 || len > INT_MAX / 4 * 3)
        return 0;
    auto* out = static_cast<char*>(dst);
    const auto* in = static_cast<const unsigned char*>(src);
    int written = 0;
    for (int done = 0; done < len; done += 3, written += 4)
        encodeGroup(out + written, in + done, len - done < 3 ? len - done : 3);
    return written;
}

int TBASE64::Decode(void* dst, const void* src, int len)
{
    if (dst == nullptr || src == nullptr || len <= 0)
        return 0;
    std::array<std::uint8_t, 256> values;
    values.fill(NotADigit);
    // If a character appears twice in the alphabet, its later position wins.
    for (int i = 0; i < 64; ++i)
        values[static_cast<unsigned char>(Alphabet[i])] = std::uint8_t(i);

    auto* out = static_cast<unsigned char*>(dst);
    const auto* in = static_cast<const unsigned char*>(src);
    std::uint32_t bits = 0;
    int count = 0;
    for (int i = 0; i < len; ++i) {
        const int place = i % 4;
        bits <<= 6;
        // The pad is tested before the lookup, so it is never read as a digit.
        if (in[i] == static_cast<unsigned char>(pad())) {
            // "xx=" holds one byte, "xxx=" two; a pad earlier holds none.
            const int held = place >= 2 ? place - 1 : 0;
            // Moves the held digits to the top of 24 bits. For "xx=", the word holds two digits
            // that the shift at the loop's top has already moved up by 6; 6 more bits align them,
            // and one byte is written.
            writeGroup(out + count, bits << (3 - place) * 6, held);
            return count + held;
        }
        bits |= values[in[i]] & 0x3F;
        if (place == 3) {
            writeGroup(out + count, bits, 3);
            count += 3;
        }
    }
    return count;
}

}  // namespace TKestrumFuncs
