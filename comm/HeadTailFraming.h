#pragma once
// Head/tail framing of packages: a head mark, the data with every mark byte
// escaped by the control byte, a tail mark.
#include "comm/TCommPackageQueue.h"
#include "comm/TPackageRecord.h"

#include <cstddef>
#include <cstdint>

namespace KestrumComm32 {

struct TFrameMarks {
    std::uint8_t Head;
    std::uint8_t Tail;
    std::uint8_t Ctrl;
    bool Doubled;  // head and tail are sent twice
};

// Writes the frame of `count` data bytes to out, which must hold 2 * count + 4
// bytes; returns the frame's length.
std::uint32_t EncodeFrame(const TFrameMarks& marks, const std::uint8_t* data, std::uint32_t count,
                          std::uint8_t* out);

class THeadTailParser {
public:
    void Reset();

    // A head always starts a new package in `current` (dropping a half-received
    // one); a tail moves it into `packages`, lost when that ring is full. Bytes
    // beyond the current package's capacity are dropped.
    void Feed(const TFrameMarks& marks, const std::uint8_t* bytes, std::size_t count,
              TPackageRecord& current, TCommPackageQueue& packages);

private:
    void feedInFrame(const TFrameMarks& marks, std::uint8_t byte, TPackageRecord& current,
                     TCommPackageQueue& packages);

    bool inFrame_ = false;
    bool escapePending_ = false;
};

}  // namespace KestrumComm32
