#include "platform/text/CharacterTypes.h"

#include <unicode/uchar.h>

#include <cstdint>

namespace platform {

// Tests one UTF-16 unit against ICU's white space and against the separator, punctuation and
// symbol general categories.
bool isSpaceOrPunctuation(char16_t unit)
{
    constexpr std::uint32_t marks = U_GC_Z_MASK | U_GC_P_MASK | U_GC_S_MASK;
    return u_isspace(unit) || (U_GET_GC_MASK(unit) & marks) != 0;
}

}  // namespace platform
