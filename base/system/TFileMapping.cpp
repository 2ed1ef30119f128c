/*
 * Holds the settings of a named shared block and opens or closes this process's handle on it
 * through the platform layer. The name is copied at construction, and the size is kept as two
 * 32-bit halves.
 */
#include "base/system/TFileMapping.h"

#include <cstring>

namespace TKestrumFuncs {

TFileMapping::TFileMapping(const char* name, std::uint64_t size, unsigned long protect)
    : Protect(std::uint32_t(protect)), SizeLow(std::uint32_t(size)), SizeHigh(std::uint32_t(size >> 32))
{
    // A name that does not fit the 260 bytes with its terminator leaves Name empty rather than
    // cut.
    if (name != nullptr && ::strnlen(name, NameBufferSize) < NameBufferSize)
        std::strcpy(Name, name);
}

TFileMapping::~TFileMapping()
{
    Close();
}

bool TFileMapping::Open()
{
    Close();
    // Joins the halves back into the 64-bit size.
    const std::uint64_t size = std::uint64_t(SizeHigh) << 32 | SizeLow;
    const platform::SharedMemoryOpening opening = platform::openSharedMemory(Name, size, Protect);
    Handle = opening.handle;
    LastError = opening.lastError;
    return Handle != nullptr;
}

bool TFileMapping::Close()
{
    if (Handle == nullptr)
        return false;
    const bool closed = platform::closeSharedMemory(Handle);
    // Cleared even when closing fails, so a second Close returns false.
    Handle = nullptr;
    LastError = 0;
    return closed;
}

}  // namespace TKestrumFuncs
