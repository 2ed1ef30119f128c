#pragma once
// Packaging switched off for as long as a reply is awaited by raw reads,
// which need the packet layer out of the way. The dispatcher needs packaging
// back whichever way the wait ends.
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
