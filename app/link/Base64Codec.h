#pragma once
// The application's Base64 coder (standard alphabet, "=" padding). It turns
// the modem's login text into the form the receiver stores and back. One
// object per use: the decoder's bit writer keeps its state between calls.
#include "platform/text/AnsiString.h"

#include <cstdint>

class Base64Codec {
public:
    Base64Codec();
    virtual ~Base64Codec() = default;

    // The Base64 text of length bytes at szEncoding. A null pointer throws
    // Exception("szEncoding != NULL") instead of ending the program.
    AnsiString Encode(const unsigned char* szEncoding, int length);

    // Decodes the zero-terminated text szDecoding into szOutput, which must
    // hold at least strlen(szDecoding) + 1 bytes, and returns the number of
    // bytes written; 0 for an empty text or one with a character outside the
    // alphabet. "=" is skipped wherever it stands. A null argument throws
    // Exception with the failed condition as its message.
    int Decode(const char* szDecoding, unsigned char* szOutput);

private:
    void PushSixBits(int value, unsigned char* output, int& written);

    AnsiString alphabet_;
    std::uint32_t masks_[9];
    std::int32_t writerBits_ = 0;
    std::int32_t writerBuffer_ = 0;
};
