#pragma once
// The class library's 8-bit string. Texts that leave the program (the serial
// line, recvcfg.ini) and the libraries' message texts hold GBK bytes in it.
#include <string>

using AnsiString = std::string;
