#pragma once
// Character classes of single UTF-16 code units.
namespace platform {

// White space, punctuation or a symbol (the marks between words: "," "(" "+"
// "$" and their full-width forms). A surrogate is neither.
bool isSpaceOrPunctuation(char16_t unit);

}  // namespace platform
