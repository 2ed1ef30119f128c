/*
 * Opens a named block, maps all of it for writing, and uses its first four bytes to reach the
 * instance that created it. The constructor stops at the first failing step, which leaves Buffer
 * null. ActiveAppWnd polls the stored window number until the creator answers or the wait runs
 * out.
 */
#include "base/system/TSharedMemory.h"

#include "platform/events/WindowActivation.h"
#include "platform/system/Tick.h"

#include <cstring>

namespace TKestrumFuncs {

namespace {

// How long a second instance waits for the first to store its window's
// number and listen, and how often it looks meanwhile.
constexpr std::uint32_t CreatorReadyWaitMs = 2000;
constexpr std::uint32_t CreatorReadyLookMs = 20;

}  // namespace

TSharedMemory::TSharedMemory(const char* name, unsigned int size, unsigned long protect)
    : Mapping(std::make_unique<TFileMapping>(name, size, protect)), Size(size)
{
    // Existed and Buffer are set only after both steps succeed, so any failure leaves them false
    // and null.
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
    // View goes before Mapping, the reverse of the order they were made.
    Mapping.reset();
}

bool TSharedMemory::ActiveAppWnd()
{
    if (Buffer == nullptr || View->Length < sizeof(std::uint32_t))
        return false;
    const std::uint32_t start = platform::tickCount();
    for (;;) {
        if (const std::optional<bool> raised = askCreatorToRaise())
            return *raised;
        // A block this object made has no other instance to wait for.
        if (!Existed || platform::tickCount() - start >= CreatorReadyWaitMs)
            return false;
        platform::sleepMs(CreatorReadyLookMs);
    }
}

std::optional<bool> TSharedMemory::askCreatorToRaise() const
{
    std::uint32_t window;
    // memcpy reads the four bytes as a number in native order without an aliasing cast.
    std::memcpy(&window, Buffer, sizeof window);
    // 0 means the creator has not stored its window yet.
    if (window == 0)
        return std::nullopt;
    switch (platform::requestWindowActivation(Mapping->Name, window)) {
    case platform::ActivationAnswer::Raised:
        return true;
    case platform::ActivationAnswer::Refused:
        return false;
    // Nobody listening yet counts as not ready, so the caller keeps waiting.
    case platform::ActivationAnswer::NobodyListens:
        break;
    }
    return std::nullopt;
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
