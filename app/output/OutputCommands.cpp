/*
 * Builds the output page's two frames from fixed data: GQ carries one byte (3 or 0), and SI
 * carries four bytes with the state in the third.
 */
#include "app/output/OutputCommands.h"

#include "app/link/ReceiverFrames.h"

namespace OutputCommands {

AnsiString SignalTestFrame(bool start)
{
    const char data = start ? 3 : 0;
    return ReceiverFrames::BuildFrame("GQ", std::string_view(&data, 1));
}

AnsiString SoundFrame(std::uint8_t state)
{
    const char data[4] = {'\xFF', '\xFF', static_cast<char>(state), '\xFF'};
    return ReceiverFrames::BuildFrame("SI", std::string_view(data, 4));
}

}  // namespace OutputCommands
