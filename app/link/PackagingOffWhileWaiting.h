#pragma once
// Packaging switched off for as long as a reply is awaited by other means
// than the reply dispatcher: raw reads need the packet layer out of the way,
// and a reply taken must not be overwritten by the next package. The
// dispatcher needs packaging back whichever way the wait ends.
class TZelCustomCommDevice;

class PackagingOffWhileWaiting {
public:
    explicit PackagingOffWhileWaiting(TZelCustomCommDevice& device);
    ~PackagingOffWhileWaiting();
    PackagingOffWhileWaiting(const PackagingOffWhileWaiting&) = delete;
    PackagingOffWhileWaiting& operator=(const PackagingOffWhileWaiting&) = delete;

private:
    TZelCustomCommDevice& device_;
};
