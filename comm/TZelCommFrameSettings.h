#pragma once
// The framing bytes of a device component's packet layer, read and written
// straight through to the layer.
#include "comm/TCommPackage.h"

#include <cstdint>

class TZelCommFrameSettings {
public:
    explicit TZelCommFrameSettings(KestrumComm32::TCommPackage* package) : package_(package) {}

    std::uint8_t fGetFrameHead() const { return package_->FrameHead; }
    void fSetFrameHead(std::uint8_t value) { package_->FrameHead = value; }
    std::uint8_t fGetFrameTail() const { return package_->FrameTail; }
    void fSetFrameTail(std::uint8_t value) { package_->FrameTail = value; }
    std::uint8_t fGetFrameCtrl() const { return package_->FrameCtrl; }
    void fSetFrameCtrl(std::uint8_t value) { package_->FrameCtrl = value; }
    bool fGetDblFrMark() const { return package_->fGetDblFrameMark(); }
    void fSetDblFrMark(bool value) { package_->fSetDblFrameMark(value); }

private:
    KestrumComm32::TCommPackage* package_;
};
