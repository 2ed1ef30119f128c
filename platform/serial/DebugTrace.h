#pragma once
// Traces for finding out why a port misbehaves: with the environment
// variable ROVANTA_DEBUG set, every failed system call of the serial device,
// every failed opening of a port (with what it means: no device, in use by
// another program, not yours to open, no serial device), every exception the
// engine swallowed from a handler and every COM link left out is written to
// stderr, one line each, headed by the program's name as started (see
// programName). Without it nothing is written.
#include <string>
#include <system_error>

namespace platform {

inline constexpr const char* DebugVariable = "ROVANTA_DEBUG";

bool debugTracing();

// "<call> failed: <the system's message> (<its number>)", the tail of every
// traced failure.
std::string failureText(const std::string& call, const std::error_code& error);

// The calling thread's errno as an error code, after a system call that
// failed; errno is kept. Traced as "<program>: " and the failure's text.
std::error_code failedCall(const char* call);

// For a catch block that swallows what a handler threw: traced as
// "<program>: <where> swallowed an exception: <what>".
void traceSwallowedException(const char* where);

// Traced as "<program>: <note>".
void traceNote(const std::string& note);

}  // namespace platform
