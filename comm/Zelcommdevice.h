#pragma once
// The device component unit.
#include "comm/TZelCommDevice.h"
#include "comm/TZelCommFrameSettings.h"
#include "comm/TZelCustomCommDevice.h"
