#pragma once
// A named block of memory shared between processes, mapped for the object's
// whole life, with two services: whether the block already existed before
// this object (another instance of the program runs), and bringing to the
// front the window whose number the block's first 4 bytes hold (that
// instance's main window, written there by the instance itself).
#include "base/system/TFileMapping.h"
#include "base/system/TMapView.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace TKestrumFuncs {

class TSharedMemory {
public:
    std::unique_ptr<TFileMapping> Mapping;
    // Null when the mapping failed.
    std::unique_ptr<TMapView> View;
    // Null when the block could not be opened or mapped.
    void* Buffer = nullptr;
    // True when another user had created the block and still holds it.
    bool Existed = false;
    std::uint32_t Size;

    // Opens the block and maps all of it for writing. Never throws: a
    // failure leaves Buffer null.
    TSharedMemory(const char* name, unsigned int size, unsigned long protect);
    virtual ~TSharedMemory();
    TSharedMemory(const TSharedMemory&) = delete;
    TSharedMemory& operator=(const TSharedMemory&) = delete;

    // Asks the instance that created the block to raise and activate the
    // window whose number the block's first 4 bytes hold (native byte
    // order). An instance that starts at the same moment as that one may
    // find the block before its number is stored or its channel listened
    // on: when the block existed before this object, it waits up to two
    // seconds for both. False without a block, with number 0, when the
    // block is smaller than 4 bytes, or when that instance did not raise it.
    bool ActiveAppWnd();

    // Zeroes Size bytes of the block; nothing without a block.
    void ClearBuffer();

    // Raises and activates a window of this process by its number.
    static bool SetForegroundWindow(std::uint32_t window);

private:
    // Whether the instance that created the block raised its window; nothing
    // while it is not ready: no number stored, or nobody listening.
    std::optional<bool> askCreatorToRaise() const;
};

}  // namespace TKestrumFuncs
