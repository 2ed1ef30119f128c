#pragma once
// The device component as programs place it: all behaviour is in
// TZelCustomCommDevice. Its destructor stops the threads before the object
// stops being a TZelCommDevice, since they call the virtual event methods.
#include "comm/TZelCustomCommDevice.h"

class TZelCommDevice : public TZelCustomCommDevice {
public:
    TZelCommDevice() = default;
    ~TZelCommDevice() override { _Shutdown(); }
};
