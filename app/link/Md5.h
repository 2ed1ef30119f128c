#pragma once
// MD5 message digests (RFC 1321) as a context and three steps: initialise,
// feed any number of times, finish. The remote-connection password goes to
// the receiver as its digest.
#include <cstdint>

struct MD5Context {
    std::uint32_t state[4];   // A, B, C, D
    std::uint32_t count[2];   // message bits modulo 2^64, low word first
    unsigned char buffer[64]; // input not yet transformed
};

void MD5Init(MD5Context* context);
// Adds length bytes at input to the message.
void MD5Update(MD5Context* context, const unsigned char* input, unsigned int length);
// Pads the message, writes the 16-byte digest and zeroes the whole context,
// which must be initialised again before it is used once more.
void MD5Final(unsigned char digest[16], MD5Context* context);
