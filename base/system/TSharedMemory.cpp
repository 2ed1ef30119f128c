#include "base/system/TSharedMemory.h"

#include "platform/events/WindowActivation.h"

#include <cstring>

namespace TKestrumFuncs {

TSharedMemory::TSharedMemory(const char* name, unsigned int size, unsigned long protect)
    : Mapping(std::make_unique<TFileMapping>(name, size, protect)), Size(size)
{
    if (!Mapping->Open())
        return;
    View = std::make_unique<TMapView>(Mapping->Handle, 0, 0, platform::FILE_MAP_WRITE);
    if (!View->Open())
        return;
    Existed = Mapping->LastError == platform::ERROR_ALREADY_EXISTS;
    Buffer = View->Base;
}

TSharedMemory::~TSharedMemory()
{
    Buffer = nullptr;
    View.reset();
    Mapping.reset();
}

bool TSharedMemory::ActiveAppWnd()
{
    if (Buffer == nullptr || View->Length < sizeof(std::uint32_t))
        return false;
    std::uint32_t window;
    std::memcpy(&window, Buffer, sizeof window);
    return window != 0 && platform::requestWindowActivation(Mapping->Name, window);
}

void TSharedMemory::ClearBuffer()
{
    if (Buffer != nullptr)
        std::memset(Buffer, 0, Size);
}

bool TSharedMemory::SetForegroundWindow(std::uint32_t window)
{
    return platform::raiseWindow(window);
}

}  // namespace TKestrumFuncs
