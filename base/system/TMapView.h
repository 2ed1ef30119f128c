#pragma once
// A view of a named mapping in this process's memory. It does not own the
// mapping; a view stays readable after the mapping is closed.
#include "platform/system/SharedMemory.h"

#include <cstddef>
#include <cstdint>

namespace TKestrumFuncs {

class TMapView {
public:
    platform::SharedMemoryHandle MapHandle;
    std::uint32_t OffsetLow;
    std::uint32_t OffsetHigh;
    // 0: up to the end of the mapping.
    std::uint32_t Bytes;
    // platform::FILE_MAP_WRITE, FILE_MAP_READ or FILE_MAP_COPY.
    std::uint32_t Access;
    // Null while closed.
    void* Base = nullptr;
    // The bytes mapped at Base.
    std::size_t Length = 0;

    TMapView(platform::SharedMemoryHandle mapping, std::uint64_t offset, unsigned long bytes, unsigned long access);
    ~TMapView();
    TMapView(const TMapView&) = delete;
    TMapView& operator=(const TMapView&) = delete;

    // Closes, then maps; true when Base is set.
    bool Open();
    // False, changing nothing, when not open.
    bool Close();
};

}  // namespace TKestrumFuncs
