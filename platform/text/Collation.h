#pragma once
// Order of two UTF-16 texts by the collation of the environment's locale
// (Locale.h; the root collation when none is set). The system's and the
// user's default locale are both that locale here.
namespace platform {

// -1, 0 or 1 as a sorts before, with or after b; -2 when no collator can be
// opened. Ignoring case still tells accents apart. A null text counts as
// empty. Each thread keeps its own collators and reopens them only when the
// environment's locale changes.
int collate(const char16_t* a, int aLength, const char16_t* b, int bLength, bool ignoreCase);

}  // namespace platform
