#pragma once
// A serial port of this machine (a UART, a USB or ACM adapter, or a
// pseudo-terminal) opened exclusively by its COM name.
#include "platform/serial/SerialDevice.h"

#include <atomic>

namespace platform {

class PosixSerialDevice final : public SerialDevice {
public:
    // Opens "\\.\COMn" (see ComPorts.h); null when the port does not exist
    // (no_such_device), is held by anyone else (device_or_resource_busy), is
    // not a terminal or may not be opened (permission_denied), with that
    // reason in error.
    static std::unique_ptr<SerialDevice> open(const std::string& devicePath, std::error_code& error);

    ~PosixSerialDevice() override;

    DeviceStatus setEventMask(std::uint32_t mask) override;
    DeviceStatus setBufferSizes(std::uint32_t inSize, std::uint32_t outSize) override;
    DeviceStatus setState(const DCB& dcb) override;
    WaitResult waitEvent(Event& stop, Event* wake = nullptr) override;
    long bytesWaiting() override;
    long read(void* buf, long len, void* more = nullptr, long moreLen = 0) override;
    WriteResult write(const void* buf, long len, Event& stop, bool moreFollows = false) override;
    bool clearError() override;
    bool purge(std::uint32_t purgeFlags) override;
    bool escape(std::uint32_t function) override;
    bool modemStatus(std::uint32_t& status) override;

private:
    PosixSerialDevice(int fd, bool hasModemLines);

    bool transmitEmpty(int& waitMs);
    std::uint32_t lineChanges();
    int watchPeriodMs(std::uint32_t mask) const;
    bool setLine(int line, bool on);

    const int fd_;
    // Pseudo-terminals have no modem lines: they read as off and cannot be set.
    const bool hasModemLines_;
    std::atomic<std::uint32_t> eventMask_{0};
    std::atomic<std::uint32_t> baudRate_{115200};
    // Wakes a wait for a new mask or for bytes just written.
    Event wake_{false};
    // Counts mask changes, so a wait knows whether one came while it waited.
    std::atomic<std::uint32_t> maskGeneration_{0};
    std::atomic<bool> transmitPending_{false};
    // Seen by the waiting thread only.
    std::uint32_t lastLines_ = 0;
    long lastErrorCount_ = -1;
};

}  // namespace platform
