#pragma once
// Setting the machine's clock and ending the session (log off, restart,
// shut down) act on the whole machine, so the real services refuse unless
// the program was started with ROVANTA_ALLOW_SYSTEM_CONTROL=1. Tests never
// set it: they install a clock or power service of their own.
namespace platform {

inline constexpr const char SystemControlOptInVariable[] = "ROVANTA_ALLOW_SYSTEM_CONTROL";

// Whether a value of that variable opts in: exactly "1" (null: unset).
bool systemControlOptInValue(const char* value);

// Whether this process was started opted in (read once, at the first call).
bool systemControlOptedIn();

}  // namespace platform
