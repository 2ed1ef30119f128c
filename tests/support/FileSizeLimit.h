#pragma once
// Files written while it lives may grow to a given size at most, as on a disk
// that is about to fill; a write beyond fails (EFBIG) instead of raising a
// signal. The limit is the whole process's.
#include <csignal>
#include <sys/resource.h>

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int);
};
