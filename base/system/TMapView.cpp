/*
 * Maps part of a named block into this process through the platform layer and unmaps it again. It
 * keeps the offset as two 32-bit halves, and keeps the address and length the platform reports.
 */
#include "base/system/TMapView.h"

namespace TKestrumFuncs {

TMapView::TMapView(platform::SharedMemoryHandle mapping, std::uint64_t offset, unsigned long bytes,
                   unsigned long access)
    : MapHandle(mapping),
      OffsetLow(std::uint32_t(offset)),
      OffsetHigh(std::uint32_t(offset >> 32)),
      Bytes(std::uint32_t(bytes)),
      Access(std::uint32_t(access))
{
}

TMapView::~TMapView()
{
    Close();
}

bool TMapView::Open()
{
    Close();
    const std::uint64_t offset = std::uint64_t(OffsetHigh) << 32 | OffsetLow;
    const platform::SharedView view = platform::mapSharedMemory(MapHandle, offset, Bytes, Access);
    Base = view.base;
    // Length is kept because unmapping needs the base and the length together.
    Length = view.length;
    return Base != nullptr;
}

bool TMapView::Close()
{
    if (Base == nullptr)
        return false;
    const bool unmapped = platform::unmapSharedView({Base, Length});
    Base = nullptr;
    Length = 0;
    return unmapped;
}

}  // namespace TKestrumFuncs
