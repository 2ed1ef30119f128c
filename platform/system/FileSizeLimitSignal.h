#pragma once
// A write past the process's file-size limit (ulimit -f) raises SIGXFSZ,
// whose default action ends the process without a word. Ignored, the signal
// leaves the write to fail with EFBIG, as on a full disk, so the program
// reports it and keeps what it wrote.
namespace platform {

// Call once at the start of the program, before any file is written.
void failWritesPastFileSizeLimit();

}  // namespace platform
