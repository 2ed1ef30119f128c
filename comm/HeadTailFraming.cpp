/*
 * Turns packages into head/tail frames, and turns a received byte stream back into packages.
 * THeadTailParser keeps its frame and escape state between Feed calls, so a frame or an escape may
 * span several reads.
 */
#include "comm/HeadTailFraming.h"

namespace KestrumComm32 {

// Example, not doubled: data {1, Head, 2} gives Head 1 Ctrl Head 2 Tail, returning 6; with Doubled
// set it returns 8.
std::uint32_t EncodeFrame(const TFrameMarks& marks, const std::uint8_t* data, std::uint32_t count,
                          std::uint8_t* out)
{
    std::uint8_t* p = out;
    *p++ = marks.Head;
    if (marks.Doubled)
        *p++ = marks.Head;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t b = data[i];
        if (b == marks.Head || b == marks.Tail || b == marks.Ctrl)
            *p++ = marks.Ctrl;
        *p++ = b;
    }
    *p++ = marks.Tail;
    if (marks.Doubled)
        *p++ = marks.Tail;
    return static_cast<std::uint32_t>(p - out);
}

void THeadTailParser::Reset()
{
    inFrame_ = false;
    escapePending_ = false;
}

void THeadTailParser::Feed(const TFrameMarks& marks, const std::uint8_t* bytes, std::size_t count,
                           TPackageRecord& current, TCommPackageQueue& packages)
{
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t b = bytes[i];
        // The escape test comes first, so an escaped head inside a frame is kept as data. An
        // unescaped head, even mid-frame, restarts the package, and a doubled head just restarts
        // it twice.
        if (!escapePending_ && b == marks.Head) {
            current.SetLength(0);
            inFrame_ = true;
        } else if (inFrame_) {
            feedInFrame(marks, b, current, packages);
        } else {
            // Outside a frame only the escape state is tracked, so an escaped
            // head does not open a frame and a doubled mark is harmless.
            escapePending_ = !escapePending_ && b == marks.Ctrl;
        }
    }
}

void THeadTailParser::feedInFrame(const TFrameMarks& marks, std::uint8_t b, TPackageRecord& current,
                                  TCommPackageQueue& packages)
{
    if (escapePending_) {
        current.Append(b);
        escapePending_ = false;
    } else if (b == marks.Ctrl) {
        escapePending_ = true;
    } else if (b == marks.Tail) {
        packages.In(current.Bytes());
        current.SetLength(0);
        inFrame_ = false;
    } else {
        current.Append(b);
    }
}

}  // namespace KestrumComm32
