#pragma once
// Cuts head/tail framed bytes into packages with the layer's own parser, so a
// test reads frames as text without an engine or a layer around it.
#include "comm/HeadTailFraming.h"

#include <cstdint>
#include <string>
#include <vector>

class FrameDecoder {
public:
    static constexpr KestrumComm32::TFrameMarks StandardMarks{0xEB, 0xEE, 0xEC, true};

    // Packages longer than `capacity` are cut; the ring between the parser and
    // `packages` holds slotCount - 1 of them, the rest are lost.
    explicit FrameDecoder(KestrumComm32::TFrameMarks marks = StandardMarks, std::uint32_t capacity = 64,
                          std::uint32_t slotCount = 16)
        : marks_(marks), current_(capacity), ring_(slotCount, capacity + KestrumComm32::TPackageRecord::HeadSize),
          taken_(capacity)
    {
    }

    // Parses the bytes, then moves every package the ring holds to `packages`.
    void feed(const std::string& bytes)
    {
        parser_.Feed(marks_, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), current_, ring_);
        while (ring_.Out(taken_.Bytes()))
            packages.emplace_back(reinterpret_cast<const char*>(taken_.Data()), taken_.Length());
    }

    void reset() { parser_.Reset(); }

    std::vector<std::string> packages;

private:
    KestrumComm32::TFrameMarks marks_;
    KestrumComm32::THeadTailParser parser_;
    KestrumComm32::TPackageRecord current_;
    KestrumComm32::TCommPackageQueue ring_;
    KestrumComm32::TPackageRecord taken_;
};
