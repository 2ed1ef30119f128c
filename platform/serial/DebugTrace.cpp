#include "platform/serial/DebugTrace.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace platform {

// Asked each time: traces are rare, and a test may set the variable late.
bool debugTracing()
{
    return std::getenv(DebugVariable) != nullptr;
}

namespace {

void traceFailure(const char* what, const std::error_code& error)
{
    if (debugTracing())
        std::fprintf(stderr, "rovanta: %s failed: %s (%d)\n", what, error.message().c_str(), error.value());
}

}  // namespace

std::error_code failedCall(const char* call)
{
    const int saved = errno;
    const std::error_code error(saved, std::system_category());
    traceFailure(call, error);
    errno = saved;
    return error;
}

std::error_code failure(const std::string& what, std::errc reason)
{
    const std::error_code error = std::make_error_code(reason);
    traceFailure(what.c_str(), error);
    return error;
}

void traceSwallowedException(const char* where)
{
    if (!debugTracing())
        return;
    try {
        throw;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "rovanta: %s swallowed an exception: %s\n", where, error.what());
    } catch (...) {
        std::fprintf(stderr, "rovanta: %s swallowed an exception: not a standard exception\n", where);
    }
}

void traceNote(const char* note)
{
    if (debugTracing())
        std::fprintf(stderr, "rovanta: %s\n", note);
}

}  // namespace platform
