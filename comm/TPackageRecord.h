#pragma once
// One package record as the package rings hold it: a 32-bit length word, then
// room for Capacity() data bytes, whatever the length word says. The storage
// is never smaller than a ring slot, so a ring can always copy a whole slot
// in or out of it.
#include <cstdint>
#include <vector>

namespace KestrumComm32 {

struct TCommPackageHead {
    std::uint32_t Length;  // count of data bytes that follow
};

class TPackageRecord {
public:
    static constexpr std::uint32_t HeadSize = sizeof(TCommPackageHead);

    explicit TPackageRecord(std::uint32_t capacity = 0) { Allocate(capacity); }

    // Discards the contents: room for `capacity` data bytes, length 0.
    void Allocate(std::uint32_t capacity);

    std::uint32_t Capacity() const { return capacity_; }
    std::uint32_t Length() const;
    void SetLength(std::uint32_t length);
    bool Empty() const { return Length() == 0; }

    std::uint8_t* Data() { return bytes_.data() + HeadSize; }
    const std::uint8_t* Data() const { return bytes_.data() + HeadSize; }

    // Stores what fits below the capacity and drops the rest; returns the
    // count stored.
    std::uint32_t Append(const std::uint8_t* data, std::uint32_t count);
    void Append(std::uint8_t byte) { Append(&byte, 1); }

    // The whole record, length word first, HeadSize + Capacity() bytes.
    void* Bytes() { return bytes_.data(); }
    const void* Bytes() const { return bytes_.data(); }

private:
    std::uint32_t capacity_ = 0;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace KestrumComm32
