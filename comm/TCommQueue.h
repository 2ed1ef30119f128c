#pragma once
// A fixed-capacity first-in-first-out ring of bytes for one producer thread
// and one consumer thread. A ring of size n holds at most n - 1 bytes; a ring
// without a buffer moves nothing.
#include <atomic>
#include <cstdint>

namespace KestrumComm32 {

class TCommQueue {
public:
    // A ring whose buffer cannot be allocated is left without one.
    explicit TCommQueue(long size);
    virtual ~TCommQueue();
    TCommQueue(const TCommQueue&) = delete;
    TCommQueue& operator=(const TCommQueue&) = delete;

    // Discards the contents. n > 0 reallocates to n bytes (EComm32Error 1 when
    // that fails, leaving buffer and size as they were); n <= 0 frees the
    // buffer and keeps the size.
    void fSetBufSize(long n);
    long fGetSize() const { return size_; }
    bool fHasBuffer() const { return buffer_ != nullptr; }
    long fGetUsed() const;
    long fGetFree() const;

    // Each returns the bytes moved: short when the ring fills or empties.
    long In(const char* p);
    long In(const char* data, long len);
    long Out(char* p);
    long Out(char* buf, long len);

    // The free space as up to two pieces (the second at the start of the
    // buffer, after a wrap), for the producer to fill in place; Commit then
    // stores the first n bytes of it. Producer side only.
    struct TFreeSpace {
        char* first = nullptr;
        long firstLength = 0;
        char* second = nullptr;
        long secondLength = 0;
    };
    TFreeSpace fGetFreeSpace() const;
    void Commit(long n);

    // Empties the ring from the consumer's side: the read index catches up
    // with the write index. Safe while the producer works on the ring (what
    // it is storing stays); the consumer must not be working on it.
    void Discard();

private:
    std::int32_t size_ = 0;
    std::atomic<std::int32_t> readIndex_{0};
    std::atomic<std::int32_t> writeIndex_{0};
    char* buffer_ = nullptr;
};

}  // namespace KestrumComm32
