/*
 * Keeps package records of one fixed size in a single flat buffer, slot i starting at i *
 * recordSize. One slot is always left empty to tell full from empty, so a ring of n slots holds n
 * - 1 records. In copies into the write slot before publishing the new index with release; Out
 * reads the index with acquire before copying.
 */
#include "comm/TCommPackageQueue.h"

#include <cstring>

namespace KestrumComm32 {

TCommPackageQueue::TCommPackageQueue(std::uint32_t count, std::uint32_t size)
{
    SetQueue(static_cast<std::int32_t>(count), static_cast<std::int32_t>(size));
}

TCommPackageQueue::~TCommPackageQueue()
{
    fRemoveQueue();
}

void TCommPackageQueue::SetQueue(std::int32_t count, std::int32_t size)
{
    // For example, a count of 16 gives 16 slots and room for 15 records.
    std::int32_t slots = count <= MinSlotCount ? MinSlotCount : count;
    std::int32_t recordSize = size <= MinRecordSize ? MinRecordSize : size;
    // Allocated first, so a failure leaves the ring as it was.
    auto buffer = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(slots) * static_cast<std::size_t>(recordSize));
    // Replacing the buffer also resets both indices, so the old contents are gone.
    fRemoveQueue();
    buffer_ = std::move(buffer);
    slotCount_ = slots;
    recordSize_ = recordSize;
}

void TCommPackageQueue::fRemoveQueue()
{
    buffer_.reset();
    Clear();
}

void TCommPackageQueue::Clear()
{
    readIndex_.store(0, std::memory_order_release);
    writeIndex_.store(0, std::memory_order_release);
}

std::uint8_t* TCommPackageQueue::slot(std::int32_t index) const
{
    return buffer_.get() + static_cast<std::size_t>(index) * static_cast<std::size_t>(recordSize_);
}

std::uint32_t TCommPackageQueue::Used() const
{
    std::int32_t write = writeIndex_.load(std::memory_order_acquire);
    std::int32_t read = readIndex_.load(std::memory_order_acquire);
    // For example, with 16 slots, write 3 and read 14 give (3 + 16 - 14) % 16 = 5 records.
    return static_cast<std::uint32_t>((write + slotCount_ - read) % slotCount_);
}

int TCommPackageQueue::In(const void* record)
{
    if (!buffer_ || !record)
        return 0;
    std::int32_t write = writeIndex_.load(std::memory_order_relaxed);
    std::int32_t next = (write + 1) % slotCount_;
    // The ring is full when the next write slot would be the read slot.
    if (next == readIndex_.load(std::memory_order_acquire))
        return 0;
    std::memcpy(slot(write), record, static_cast<std::size_t>(recordSize_));
    // The index is published after the copy, so the consumer never sees a half-written record.
    writeIndex_.store(next, std::memory_order_release);
    return 1;
}

int TCommPackageQueue::Out(void* record)
{
    if (!buffer_ || !record)
        return 0;
    std::int32_t read = readIndex_.load(std::memory_order_relaxed);
    if (read == writeIndex_.load(std::memory_order_acquire))
        return 0;
    std::memcpy(record, slot(read), static_cast<std::size_t>(recordSize_));
    readIndex_.store((read + 1) % slotCount_, std::memory_order_release);
    return 1;
}

int TCommPackageQueue::Read(void* record, std::uint32_t i) const
{
    if (!buffer_ || !record || i >= Used())
        return 0;
    // The sum is unsigned so it cannot overflow; since i < Used, the slot lies before the write
    // index.
    std::int32_t index = static_cast<std::int32_t>(
        (static_cast<std::uint32_t>(readIndex_.load(std::memory_order_acquire)) + i) %
        static_cast<std::uint32_t>(slotCount_));
    std::memcpy(record, slot(index), static_cast<std::size_t>(recordSize_));
    return 1;
}

}  // namespace KestrumComm32
