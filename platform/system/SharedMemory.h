#pragma once
// Named blocks of memory shared between processes, on POSIX shared memory
// objects. Any number of processes may hold one block; the first to open a
// name creates it, later ones join it, and the last to close it removes it.
// A block whose users all died without closing counts as gone: the next
// opener starts it afresh (zeroed), as its creator. Blocks are private to
// their user: an object of the name that another user owns, or that others
// may open, is refused rather than joined.
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Page protections of a block.
inline constexpr std::uint32_t PAGE_READONLY = 0x02;
inline constexpr std::uint32_t PAGE_READWRITE = 0x04;
inline constexpr std::uint32_t PAGE_WRITECOPY = 0x08;

// Access of a view.
inline constexpr std::uint32_t FILE_MAP_COPY = 0x01;
inline constexpr std::uint32_t FILE_MAP_WRITE = 0x02;
inline constexpr std::uint32_t FILE_MAP_READ = 0x04;

// Last error of an open that joined a block another user had created.
inline constexpr std::uint32_t ERROR_ALREADY_EXISTS = 183;

// One process's hold on a block; owned by whoever opened it.
struct SharedMemoryObject;
using SharedMemoryHandle = SharedMemoryObject*;

struct SharedMemoryOpening {
    // Null when the block could not be opened.
    SharedMemoryHandle handle;
    // 0 for a new block, ERROR_ALREADY_EXISTS when joining one, or the
    // errno of the failure (EINVAL for a name that cannot be an object's,
    // a size of 0 or an unknown protection; EACCES for an object of the
    // name that is not private to this user).
    std::uint32_t lastError;
};

// Opens the named block, creating it with size bytes when no other user
// holds it. A joined block smaller than size is grown to size, so every
// holder can use the size it asked for.
SharedMemoryOpening openSharedMemory(const char* name, std::uint64_t size, std::uint32_t protect);

// Ends this hold (removing the block when it was the last) and frees the
// handle. False for a null handle or when the system reported an error.
bool closeSharedMemory(SharedMemoryHandle handle);

struct SharedView {
    // Null when the view could not be mapped.
    void* base;
    std::size_t length;
};

// Maps bytes of the block from offset (a multiple of the page size); bytes 0
// means up to the end of the block. Fails for a range outside the block, an
// unknown access or one the block's protection forbids (writing to a
// read-only block).
SharedView mapSharedMemory(SharedMemoryHandle handle, std::uint64_t offset, std::uint32_t bytes, std::uint32_t access);

// False when the system refused the unmap.
bool unmapSharedView(const SharedView& view);

// The POSIX object name for a block name: "/" followed by the name with "%",
// "/" and a leading "." written as %25, %2F and %2E, so any name maps to one
// valid object of its own. Empty for a null or empty name, or one too long
// for an object name.
std::string sharedMemoryObjectName(const char* name);

}  // namespace platform
