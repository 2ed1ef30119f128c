#pragma once
// The class library's UTF-16 string.
#include <string>

using WideString = std::u16string;
