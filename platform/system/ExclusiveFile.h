#pragma once
// A new file that is written in a folder before it has a name there. It
// starts under a hidden name no one can foresee, created exclusively and
// without following any link, and takes a real name only when given one:
// so nothing planted at that name is ever opened or written through, and no
// name shows a file that is still being written.
#include <string>
#include <string_view>

namespace platform {

class PendingFile {
public:
    PendingFile() = default;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;
    // A file that never got a name is removed.
    ~PendingFile();

    // Starts the file in the folder, beside the name it is meant to take
    // (new files' usual permissions). A file already pending is removed
    // first. false and errno.
    bool Create(const std::string& folder, const std::string& name);
    // Until it has a name, also after a failed Name.
    bool IsPending() const { return dir_ >= 0; }
    // Appends all bytes; false and errno (and when the file was closed).
    bool Append(std::string_view bytes);
    // Puts what was written on the disk, closes the file and gives it the
    // name in its folder. Whatever stood at the name is replaced: a link
    // itself, never the file it points to. On failure the file stays
    // pending, so it may be given another name. false and errno.
    bool Name(const std::string& name);
    // Closes and removes a pending file.
    void Discard();

private:
    bool closeFile();
    void forget();

    int dir_ = -1;
    int fd_ = -1;
    std::string temp_;
};

}  // namespace platform
