/*
 * Encodes bytes as Base64 by pulling whole bytes into a bit buffer and taking 6-bit groups from
 * its top, and decodes by feeding 6-bit values to PushSixBits. Decode rebuilds its lookup table
 * from alphabet_ on every call. The writer's bit buffer and count stay in the object between
 * calls, so bits left over from one decode carry into the next.
 */
#include "app/link/Base64Codec.h"

#include "platform/text/Exception.h"

#include <array>
#include <cstring>

namespace {

constexpr int kNotInAlphabet = -2;
constexpr int kPad = -1;

void require(bool condition, const char* text)
{
    if (!condition)
        throw Exception(text);
}

}  // namespace

Base64Codec::Base64Codec()
    : alphabet_("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/")
{
    for (int n = 0; n <= 8; ++n)
        masks_[n] = (1u << n) - 1;
}

AnsiString Base64Codec::Encode(const unsigned char* szEncoding, int length)
{
    require(szEncoding != nullptr, "szEncoding != NULL");
    AnsiString text;
    std::uint32_t buffer = 0;
    int bitsHeld = 0;
    int position = 0;
    for (;;) {
        // Tops up to at least 6 bits; with under 6 held, one more byte brings the count to at most
        // 13.
        while (bitsHeld < 6 && position < length) {
            buffer = buffer * 256 + szEncoding[position++];
            bitsHeld += 8;
        }
        int group;
        if (bitsHeld >= 6) {
            bitsHeld -= 6;
            group = static_cast<int>(buffer >> bitsHeld);
            buffer &= masks_[bitsHeld];
        } else if (bitsHeld > 0) {
            // Leftover bits, 2 or 4 of them, are shifted left and zero-filled into a last group:
            // one input byte gives a full group, then 2 bits followed by four zeros.
            group = static_cast<int>(buffer << (6 - bitsHeld));
            bitsHeld = 0;
        } else {
            break;
        }
        text += alphabet_[group & 63];
    }
    // Pads to a multiple of 4 characters: 1 input byte gives 2 characters plus "==", and 2 bytes
    // give 3 characters plus "=".
    while (text.size() % 4 != 0)
        text += '=';
    return text;
}

int Base64Codec::Decode(const char* szDecoding, unsigned char* szOutput)
{
    require(szDecoding != nullptr, "szDecoding != NULL");
    require(szOutput != nullptr, "szOutput != NULL");

    std::array<int, 256> values;
    values.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < alphabet_.size(); ++i) {
        const auto c = static_cast<unsigned char>(alphabet_[i]);
        // A character with its high bit set maps like its 7-bit form; the lookup below also masks
        // to 7 bits.
        values[c] = values[c | 0x80] = static_cast<int>(i);
    }
    values['='] = values['=' | 0x80] = kPad;

    const std::size_t textLength = std::strlen(szDecoding);
    // Clears textLength + 1 bytes, so the caller's buffer must be that large even though fewer
    // bytes are written.
    std::memset(szOutput, 0, textLength + 1);
    int written = 0;
    for (std::size_t i = 0; i < textLength; ++i) {
        const int value = values[static_cast<unsigned char>(szDecoding[i]) & 0x7F];
        // Any character outside the alphabet returns 0 at once, even when bytes were already
        // written.
        if (value < kPad)
            return 0;
        if (value != kPad)
            PushSixBits(value, szOutput, written);
    }
    return written;
}

void Base64Codec::PushSixBits(int value, unsigned char* output, int& written)
{
    writerBuffer_ = (writerBuffer_ << 6) | value;
    writerBits_ += 6;
    // When 8 or more bits are held, one byte goes out and only the remaining bits are kept, so
    // four characters yield three bytes.
    if (writerBits_ > 7) {
        writerBits_ -= 8;
        output[written++] = static_cast<unsigned char>(writerBuffer_ >> writerBits_);
        writerBuffer_ &= static_cast<std::int32_t>(masks_[writerBits_]);
    }
}
