#pragma once
// A ring of fixed-size package records. Safe for one producer thread and one
// consumer thread at a time; SetQueue and Clear need both sides idle.
#include <atomic>
#include <cstdint>
#include <memory>

namespace KestrumComm32 {

class TCommPackageQueue {
public:
    static constexpr std::int32_t MinSlotCount = 2;
    static constexpr std::int32_t MinRecordSize = 32;

    TCommPackageQueue(std::uint32_t count, std::uint32_t size);
    virtual ~TCommPackageQueue();
    TCommPackageQueue(const TCommPackageQueue&) = delete;
    TCommPackageQueue& operator=(const TCommPackageQueue&) = delete;

    // At least 2 slots of at least 32 bytes; the contents are discarded.
    // Throws std::bad_alloc, leaving the ring as it was.
    void SetQueue(std::int32_t count, std::int32_t size);
    void fRemoveQueue();

    // Each moves one whole record of RecordSize() bytes and returns 1, or 0
    // when the ring is full (In), empty (Out) or without buffer.
    int In(const void* record);
    int Out(void* record);
    // Copies the i-th waiting record without taking it; 0 when there is none.
    int Read(void* record, std::uint32_t i) const;

    std::uint32_t Used() const;
    bool Empty() const { return Used() == 0; }
    void Clear();

    std::int32_t SlotCount() const { return slotCount_; }
    std::int32_t RecordSize() const { return recordSize_; }

private:
    std::uint8_t* slot(std::int32_t index) const;

    std::unique_ptr<std::uint8_t[]> buffer_;
    std::atomic<std::int32_t> readIndex_{0};
    std::atomic<std::int32_t> writeIndex_{0};
    std::int32_t slotCount_ = 2;
    std::int32_t recordSize_ = 32;
};

}  // namespace KestrumComm32
