// Holds a named shared block for the tests of another process. Usage:
//   shared_memory_peer NAME SIZE TEXT
// Opens the block, prints "existed=0" or "existed=1", writes TEXT at the
// block's start, then answers commands on its input: "show" prints the
// block's text, "clear" zeroes the block; end of input closes and exits.
#include "base/system/TSharedMemory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const unsigned size = unsigned(std::strtoul(argv[2], nullptr, 10));
    TKestrumFuncs::TSharedMemory memory(argv[1], size, platform::PAGE_READWRITE);
    if (memory.Buffer == nullptr) {
        std::printf("failed\n");
        return 1;
    }
    std::printf("existed=%d\n", memory.Existed ? 1 : 0);
    std::fflush(stdout);
    std::strncpy(static_cast<char*>(memory.Buffer), argv[3], size - 1);
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "show")
            std::printf("%.*s\n", int(size), static_cast<const char*>(memory.Buffer));
        else if (command == "clear")
            memory.ClearBuffer();
        std::fflush(stdout);
    }
    return 0;
}
