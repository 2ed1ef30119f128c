/*
 * A byte ring in a buffer from realloc, whose size_ is kept even after the buffer is freed. The
 * producer side is In, or fGetFreeSpace followed by Commit; the consumer side is Out and Discard.
 * Each side copies its bytes first and only then publishes its own index with release, reading the
 * other index with acquire.
 */
#include "comm/TCommQueue.h"

#include "comm/EComm32Error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace KestrumComm32 {

TCommQueue::TCommQueue(long size)
{
    // size_ is set before allocating, so when the allocation fails the ring still has a valid size
    // and only moves nothing; an out-of-range size gives 0.
    size_ = size >= 0 && size <= std::numeric_limits<std::int32_t>::max() ? static_cast<std::int32_t>(size) : 0;
    try {
        fSetBufSize(size);
    } catch (const EComm32Error&) {
        fSetBufSize(0);
    }
}

TCommQueue::~TCommQueue()
{
    fSetBufSize(0);
}

void TCommQueue::fSetBufSize(long n)
{
    // The indices reset before the allocation, so even a failed call discards the contents;
    // realloc keeps the old buffer on failure.
    readIndex_.store(0);
    writeIndex_.store(0);
    if (n <= 0) {
        std::free(buffer_);
        buffer_ = nullptr;
        return;
    }
    // The size field is 32 bits wide: a larger ring cannot be had either.
    void* grown = n <= std::numeric_limits<std::int32_t>::max() ? std::realloc(buffer_, static_cast<std::size_t>(n)) : nullptr;
    if (!grown)
        throw EComm32Error(ecOutOfMemory);
    buffer_ = static_cast<char*>(grown);
    size_ = static_cast<std::int32_t>(n);
}

long TCommQueue::fGetUsed() const
{
    if (!buffer_)
        return 0;
    // For example, with size 8, write 2 and read 6 give (2 + 8 - 6) % 8 = 4 bytes.
    return (writeIndex_.load(std::memory_order_acquire) + size_ - readIndex_.load(std::memory_order_acquire)) % size_;
}

long TCommQueue::fGetFree() const
{
    if (!buffer_)
        return 0;
    // With the same indices, (6 + 8 - 2 - 1) % 8 = 3; used plus free is always size - 1.
    return (readIndex_.load(std::memory_order_acquire) + size_ - writeIndex_.load(std::memory_order_acquire) - 1) % size_;
}

long TCommQueue::In(const char* p)
{
    return In(p, 1);
}

long TCommQueue::Out(char* p)
{
    return Out(p, 1);
}

TCommQueue::TFreeSpace TCommQueue::fGetFreeSpace() const
{
    if (!buffer_)
        return {};
    const std::int32_t write = writeIndex_.load(std::memory_order_relaxed);
    const std::int32_t read = readIndex_.load(std::memory_order_acquire);
    const long free = (read + size_ - write - 1) % size_;
    // The first piece runs from write to the buffer's end. For example, size 8, write 6, read 3:
    // free is 4, the first piece is 2 bytes and the second is 2 at the start.
    const long first = std::min<long>(free, size_ - write);
    return {buffer_ + write, first, buffer_, free - first};
}

void TCommQueue::Commit(long n)
{
    const std::int32_t write = writeIndex_.load(std::memory_order_relaxed);
    // n must not exceed the free space fGetFreeSpace reported; the index wraps modulo size.
    writeIndex_.store(static_cast<std::int32_t>((write + n) % size_), std::memory_order_release);
}

long TCommQueue::In(const char* data, long len)
{
    if (!buffer_ || !data || len <= 0)
        return 0;
    const TFreeSpace space = fGetFreeSpace();
    // Copies only as much as fits; a second piece of length 0 makes the second memcpy a no-op.
    const long count = std::min(len, space.firstLength + space.secondLength);
    const long first = std::min(count, space.firstLength);
    std::memcpy(space.first, data, static_cast<std::size_t>(first));
    std::memcpy(space.second, data + first, static_cast<std::size_t>(count - first));
    Commit(count);
    return count;
}

long TCommQueue::Out(char* buf, long len)
{
    if (!buffer_ || !buf || len <= 0)
        return 0;
    const std::int32_t read = readIndex_.load(std::memory_order_relaxed);
    const std::int32_t write = writeIndex_.load(std::memory_order_acquire);
    const long count = std::min<long>(len, (write + size_ - read) % size_);
    // The first piece runs from read to the buffer's end; the rest wraps to the start.
    const long first = std::min<long>(count, size_ - read);
    std::memcpy(buf, buffer_ + read, static_cast<std::size_t>(first));
    std::memcpy(buf + first, buffer_, static_cast<std::size_t>(count - first));
    readIndex_.store(static_cast<std::int32_t>((read + count) % size_), std::memory_order_release);
    return count;
}

void TCommQueue::Discard()
{
    readIndex_.store(writeIndex_.load(std::memory_order_acquire), std::memory_order_release);
}

}  // namespace KestrumComm32
