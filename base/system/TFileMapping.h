#pragma once
// A named mapping object: the hold of this process on a block of memory that
// processes share by name (see platform/system/SharedMemory.h for how users of one
// name meet). Nothing is created until Open.
#include "platform/system/SharedMemory.h"

#include <cstdint>

namespace TKestrumFuncs {

class TFileMapping {
public:
    static constexpr int NameBufferSize = 260;

    // Null while closed.
    platform::SharedMemoryHandle Handle = nullptr;
    // NUL-terminated; empty when the given name did not fit (Open then fails).
    char Name[NameBufferSize] = {};
    std::uint32_t Protect;
    std::uint32_t SizeLow;
    std::uint32_t SizeHigh;
    // After Open: 0 for a new block, platform::ERROR_ALREADY_EXISTS when
    // another user had created it, else the error of the failure. 0 after
    // Close.
    std::uint32_t LastError = 0;

    TFileMapping(const char* name, std::uint64_t size, unsigned long protect);
    ~TFileMapping();
    TFileMapping(const TFileMapping&) = delete;
    TFileMapping& operator=(const TFileMapping&) = delete;

    // Closes, then creates the block or joins it; true when it is held.
    bool Open();
    // False, changing nothing, when not open.
    bool Close();
};

}  // namespace TKestrumFuncs
