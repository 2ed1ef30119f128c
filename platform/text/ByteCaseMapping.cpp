/*
 * Maps single bytes to their other case and caches each of the 256 answers in mapped_, with known_
 * marking the filled entries. mapText skips double-byte characters by the code page's lead bytes.
 */
#include "platform/text/ByteCaseMapping.h"

#include "platform/text/SingleCharacter.h"

#include <unicode/uchar.h>

namespace platform {

ByteCaseMapping::ByteCaseMapping(std::uint32_t codePage, Direction direction)
    : direction_(direction), converter_(resolveCodePage(codePage))
{
    if (converter_.valid()) {
        // info_ is filled only from a valid converter; while hasInfo_ is false, isLeadByte is
        // false for every byte.
        info_ = codePageInfoOf(converter_);
        hasInfo_ = true;
    }
}

char ByteCaseMapping::map(char byte)
{
    const auto index = static_cast<unsigned char>(byte);
    if (!known_[index]) {
        mapped_[index] = lookUp(index);
        known_[index] = true;
    }
    return mapped_[index];
}

void ByteCaseMapping::mapText(char* text, int length)
{
    // After a lead byte, the extra ++i together with the loop's own step skips the trail byte; a
    // lead byte at the end simply ends the loop.
    for (int i = 0; text && i < length; ++i) {
        if (isLeadByte(static_cast<unsigned char>(text[i])))
            ++i;
        else
            text[i] = map(text[i]);
    }
}

// Without a converter only ASCII letters change; otherwise the byte's
// character of the other case, when the code page holds it as one byte.
char ByteCaseMapping::lookUp(unsigned char byte) const
{
    const auto caseOf = [this](UChar32 c) { return direction_ == Direction::Upper ? u_toupper(c) : u_tolower(c); };
    const char self = static_cast<char>(byte);
    if (!converter_.valid())
        return byte < 0x80 ? static_cast<char>(caseOf(byte)) : self;
    const std::optional<std::int32_t> codePoint = decodeCharacter(converter_.get(), &self, 1);
    if (!codePoint)
        return self;
    const std::optional<std::string> other = encodeCharacter(converter_.get(), caseOf(*codePoint));
    // If the other case needs two bytes or cannot be encoded, the byte stays as it is.
    return other && other->size() == 1 ? (*other)[0] : self;
}

}  // namespace platform
