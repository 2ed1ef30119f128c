#pragma once
// The "$$" frames of the output page: the GPRS signal test and the sound
// switch. The board frames and text commands it sends are the link's.
#include "platform/text/AnsiString.h"

#include <cstdint>

namespace OutputCommands {

// Type GQ with one data byte: 3 starts the test, 0 stops it.
AnsiString SignalTestFrame(bool start);

// Type SI with four data bytes FF FF state FF.
inline constexpr std::uint8_t kSoundOn = 0xAA;
AnsiString SoundFrame(std::uint8_t state);

}  // namespace OutputCommands
