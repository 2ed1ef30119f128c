/*
 * Computes an MD5 digest in three steps that must come in order. MD5Init sets the starting state.
 * MD5Update may be called any number of times with more bytes. MD5Final pads the input, appends
 * the bit count and writes the 16-byte digest. Between updates the context buffers a partial
 * 64-byte block and counts the input in bits across two 32-bit words. MD5Final wipes the context,
 * so another digest needs a fresh MD5Init.
 */
#include "app/link/Md5.h"

#include <cstring>

namespace {

constexpr unsigned kBlockSize = 64;

// Shift amounts of each round's four operations.
constexpr int kShifts[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// The sines table: floor(abs(sin(i + 1)) * 2^32).
constexpr std::uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

std::uint32_t rotateLeft(std::uint32_t x, int n)
{
    // n is always between 4 and 23 here, so a shift by 32 never happens.
    return (x << n) | (x >> (32 - n));
}

// Words to little-endian bytes and back.
void encode(unsigned char* output, const std::uint32_t* input, unsigned words)
{
    for (unsigned i = 0; i < words; ++i)
        for (unsigned b = 0; b < 4; ++b)
            output[4 * i + b] = static_cast<unsigned char>(input[i] >> (8 * b));
}

void decode(std::uint32_t* output, const unsigned char* input, unsigned words)
{
    for (unsigned i = 0; i < words; ++i)
        output[i] = std::uint32_t{input[4 * i]} | std::uint32_t{input[4 * i + 1]} << 8
                    | std::uint32_t{input[4 * i + 2]} << 16 | std::uint32_t{input[4 * i + 3]} << 24;
}

// The four rounds of sixteen operations over one 64-byte block.
void transform(std::uint32_t state[4], const unsigned char block[kBlockSize])
{
    std::uint32_t x[16];
    decode(x, block, 16);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        const int round = i / 16;
        std::uint32_t mixed;
        int word;
        switch (round) {
        // Each round has its own mixing function and its own order of message words; round 1 reads
        // words 1, 6, 11 and so on from (5i + 1) mod 16.
        case 0: mixed = (b & c) | (~b & d); word = i; break;
        case 1: mixed = (b & d) | (c & ~d); word = (5 * i + 1) % 16; break;
        case 2: mixed = b ^ c ^ d; word = (3 * i + 5) % 16; break;
        default: mixed = c ^ (b | ~d); word = (7 * i) % 16; break;
        }
        const std::uint32_t rotated = b + rotateLeft(a + mixed + x[word] + kSines[i], kShifts[round][i % 4]);
        // The four registers shift by one place each step, and the new value goes into b.
        a = d;
        d = c;
        c = b;
        b = rotated;
    }
    // Adds the block's result onto the running state, wrapping at 32 bits.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void MD5Init(MD5Context* context)
{
    context->count[0] = context->count[1] = 0;
    context->state[0] = 0x67452301;
    context->state[1] = 0xefcdab89;
    context->state[2] = 0x98badcfe;
    context->state[3] = 0x10325476;
}

void MD5Update(MD5Context* context, const unsigned char* input, unsigned int length)
{
    // Bytes already waiting in buffer, from the bit count: 70 bytes hashed so far leave 6.
    unsigned index = (context->count[0] >> 3) % kBlockSize;
    const std::uint32_t bits = static_cast<std::uint32_t>(length) << 3;
    context->count[0] += bits;
    // Carries into the high word when the low bit count wraps; length >> 29 then adds the bits
    // that length << 3 pushed out.
    if (context->count[0] < bits)
        ++context->count[1];
    context->count[1] += static_cast<std::uint32_t>(length) >> 29;

    const unsigned room = kBlockSize - index;
    unsigned taken = 0;
    // When there is enough input to fill the buffered block, that block is completed and hashed,
    // then each whole 64-byte block is hashed straight from input, and what is left is buffered.
    if (length >= room) {
        std::memcpy(&context->buffer[index], input, room);
        transform(context->state, context->buffer);
        // taken + 63 < length means at least 64 more bytes remain from taken.
        for (taken = room; taken + kBlockSize - 1 < length; taken += kBlockSize)
            transform(context->state, &input[taken]);
        index = 0;
    }
    if (length > taken)
        std::memcpy(&context->buffer[index], &input[taken], length - taken);
}

void MD5Final(unsigned char digest[16], MD5Context* context)
{
    // 0x80 followed by zeros; MD5Final uses only its first 1 to 64 bytes.
    static const unsigned char padding[kBlockSize] = {0x80};
    unsigned char bitCount[8];
    // The bit count is taken before padding changes it.
    encode(bitCount, context->count, 2);
    const unsigned index = (context->count[0] >> 3) % kBlockSize;
    // Padding brings the length to 56 mod 64, leaving room for the 8-byte count: 10 bytes held
    // need 46, and 60 bytes held need 60.
    const unsigned padLength = index < 56 ? 56 - index : 120 - index;
    MD5Update(context, padding, padLength);
    MD5Update(context, bitCount, 8);
    encode(digest, context->state, 4);
    // Clears the whole context, state included, once the digest has been written.
    std::memset(context, 0, sizeof *context);
}
