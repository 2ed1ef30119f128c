#pragma once
// An open serial port as the serial engine drives it: line settings, an event
// wait that a stop event can end, reads, writes, purges and modem lines.
// PosixSerialDevice is the real one; tests put fakes behind this interface
// for what a pseudo-terminal cannot show.
#include "platform/events/Event.h"
#include "platform/serial/SerialTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace platform {

enum class WaitOutcome {
    Events,   // mask holds the events that happened (0 when the wait was ended by setEventMask)
    Stopped,  // the stop event was set
    Woken,    // the wake event was set
    Failed,   // the port is gone or broken (mask holds EV_ERR, and EV_RXCHAR when bytes remain)
};

struct WaitResult {
    WaitOutcome outcome;
    std::uint32_t mask;
};

// The outcome of a setup call: success, or the system's own error.
class DeviceStatus {
public:
    DeviceStatus() = default;
    DeviceStatus(std::error_code error) : error_(error) {}
    explicit operator bool() const { return !error_; }
    const std::error_code& error() const { return error_; }

private:
    std::error_code error_;
};

struct WriteResult {
    long written;   // bytes handed to the driver, or -1 when the write failed
    bool stopped;   // the stop event ended the write before all bytes went
};

class SerialDevice {
public:
    virtual ~SerialDevice() = default;

    // Which EV_ events waitEvent reports; a wait in progress returns with mask 0.
    virtual DeviceStatus setEventMask(std::uint32_t mask) = 0;
    // Driver queue sizes wanted; a hint only.
    virtual DeviceStatus setBufferSizes(std::uint32_t inSize, std::uint32_t outSize) = 0;
    virtual DeviceStatus setState(const DCB& dcb) = 0;

    // Blocks until an event of the mask happens, the stop event is set or the
    // port fails. With a wake event given, received bytes are not reported
    // (the caller has no room for them) and setting that event ends the wait.
    virtual WaitResult waitEvent(Event& stop, Event* wake = nullptr) = 0;

    // Bytes received and waiting in the driver; -1 when that cannot be read.
    virtual long bytesWaiting() = 0;
    // Takes waiting bytes in one call without blocking: into buf, and into
    // more once buf is full. 0 when none wait, -1 on failure.
    virtual long read(void* buf, long len, void* more = nullptr, long moreLen = 0) = 0;
    // Writes all len bytes unless the stop event comes first or the port
    // fails. With moreFollows the caller is about to write again, so
    // transmit-empty waits for that write.
    virtual WriteResult write(const void* buf, long len, Event& stop, bool moreFollows = false) = 0;
    // Clears the port's error state.
    virtual bool clearError() = 0;

    virtual bool purge(std::uint32_t purgeFlags) = 0;
    // SETRTS, CLRRTS, SETDTR, CLRDTR.
    virtual bool escape(std::uint32_t function) = 0;
    // MS_ bits of the four input lines.
    virtual bool modemStatus(std::uint32_t& status) = 0;
};

// Opens a port by device path; null when it cannot be opened, with the
// system's reason in error.
using SerialDeviceOpener =
    std::function<std::unique_ptr<SerialDevice>(const std::string& devicePath, std::error_code& error)>;

}  // namespace platform
