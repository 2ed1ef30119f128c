/*
 * Writes notes to stderr, prefixed with the program name, only while the debug variable is set,
 * and reports failed calls and swallowed exceptions that way.
 */
#include "platform/serial/DebugTrace.h"

#include "platform/system/ProgramFile.h"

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

std::string failureText(const std::string& call, const std::error_code& error)
{
    return call + " failed: " + error.message() + " (" + std::to_string(error.value()) + ")";
}

std::error_code failedCall(const char* call)
{
    // errno is saved and then restored, because building the note and fprintf may change it, and
    // the caller may still read it.
    const int saved = errno;
    const std::error_code error(saved, std::system_category());
    traceNote(failureText(call, error));
    errno = saved;
    return error;
}

void traceSwallowedException(const char* where)
{
    if (!debugTracing())
        return;
    try {
        // Rethrowing the exception in flight sorts it by type, so this must be called inside a
        // catch handler.
        throw;
    } catch (const std::exception& error) {
        traceNote(std::string(where) + " swallowed an exception: " + error.what());
    } catch (...) {
        traceNote(std::string(where) + " swallowed an exception: not a standard exception");
    }
}

void traceNote(const std::string& note)
{
    if (debugTracing())
        std::fprintf(stderr, "%s\n", (programName() + ": " + note).c_str());
}

}  // namespace platform
