#pragma once
// Traces for finding out why a port misbehaves: with the environment
// variable ROVANTA_DEBUG set, every failed system call of the serial device,
// every opening of a port without a device, every exception the engine
// swallowed from a handler and every COM link left out is written to stderr,
// one line each. Without it nothing is written.
#include <string>
#include <system_error>

namespace platform {

inline constexpr const char* DebugVariable = "ROVANTA_DEBUG";

bool debugTracing();

// The calling thread's errno as an error code, after a system call that
// failed; errno is kept. Traced as
// "rovanta: <call> failed: <the system's message> (<its number>)".
std::error_code failedCall(const char* call);

// A failure found without a system call, as the code of the reason; traced
// in the same form as failedCall: "rovanta: <what> failed: <message> (<number>)".
std::error_code failure(const std::string& what, std::errc reason);

// For a catch block that swallows what a handler threw: traced as
// "rovanta: <where> swallowed an exception: <what>".
void traceSwallowedException(const char* where);

// Traced as "rovanta: <note>".
void traceNote(const char* note);

}  // namespace platform
