/*
 * Keeps a record as a byte vector with the length word at its start, read and written with memcpy
 * so that no aligned uint32 is needed, and appends bytes only while the length stays within the
 * capacity.
 */
#include "comm/TPackageRecord.h"

#include "comm/TCommPackageQueue.h"

#include <algorithm>
#include <cstring>

namespace KestrumComm32 {

void TPackageRecord::Allocate(std::uint32_t capacity)
{
    capacity_ = capacity;
    // Zero-filled so a fresh record has length 0; with capacity 0 the vector still holds
    // MinRecordSize bytes.
    bytes_.assign(std::max<std::size_t>(static_cast<std::size_t>(capacity) + HeadSize,
                                        TCommPackageQueue::MinRecordSize),
                  0);
}

std::uint32_t TPackageRecord::Length() const
{
    std::uint32_t length;
    std::memcpy(&length, bytes_.data(), HeadSize);
    return length;
}

void TPackageRecord::SetLength(std::uint32_t length)
{
    std::memcpy(bytes_.data(), &length, HeadSize);
}

std::uint32_t TPackageRecord::Append(const std::uint8_t* data, std::uint32_t count)
{
    std::uint32_t length = Length();
    // The inner min stops the unsigned subtraction from wrapping when SetLength stored a length
    // above the capacity. Example: capacity 10, length 7 and count 5 store 3 bytes and set the
    // length to 10.
    std::uint32_t taken = std::min(count, capacity_ - std::min(length, capacity_));
    if (taken == 0)
        return 0;
    std::memcpy(Data() + length, data, taken);
    SetLength(length + taken);
    return taken;
}

}  // namespace KestrumComm32
