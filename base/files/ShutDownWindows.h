#pragma once
namespace TBinFileFuncs {

// Asks the system to log the user off, shut down or restart as the flags
// say (platform/system/PowerService.h: ewxLogOff, ewxShutdown, ewxReboot,
// ewxPowerOff, ewxForce); non-zero when the request was accepted. The real
// service refuses unless the program was started opted in.
int ShutDownWindows(unsigned flags);

}  // namespace TBinFileFuncs
