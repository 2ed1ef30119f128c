#pragma once
// The device component as programs place it: all behaviour is in
// TZelCustomCommDevice.
#include "comm/TZelCustomCommDevice.h"

class TZelCommDevice : public TZelCustomCommDevice {
public:
    TZelCommDevice() = default;
    ~TZelCommDevice() override = default;
};
