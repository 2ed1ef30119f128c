#pragma once
// Base64 with a replaceable alphabet: 64 digit characters in value order
// 0-63, then the pad character. No line breaks and no terminating NUL are
// written.
namespace TKestrumFuncs {

class TBASE64 {
public:
    // The RFC 4648 alphabet followed by its pad "=".
    static constexpr char DefBase64Tbl[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/=";
    static constexpr int AlphabetLength = 65;

    char Alphabet[AlphabetLength];

    // Copies the first 65 characters of alphabet; a null alphabet, or one
    // shorter than 65 characters, gives DefBase64Tbl.
    explicit TBASE64(const char* alphabet = nullptr);

    // Writes the text of len bytes of src to dst, which must hold
    // 4 * ceil(len / 3) characters, and returns that count. Nothing is
    // written, and 0 returned, for len <= 0, a null pointer, or a text
    // longer than an int can count.
    int Encode(void* dst, const void* src, int len);

    // Decodes len characters of src into dst, which must hold
    // 3 * ceil(len / 4) bytes, and returns the number of bytes decoded.
    // Characters outside the alphabet count as digit 0; decoding stops at the
    // first pad; a last group of 1 to 3 characters without pad gives nothing.
    // Only the counted bytes are written. 0 for len <= 0 or a null pointer.
    int Decode(void* dst, const void* src, int len);

private:
    char pad() const { return Alphabet[64]; }
    char digit(unsigned value) const { return Alphabet[value & 63]; }
    void encodeGroup(char* out, const unsigned char* in, int bytes) const;
};

}  // namespace TKestrumFuncs
