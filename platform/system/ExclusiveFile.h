#pragma once
// A new file that stands under a visible name of its folder from the moment
// it is created. It is created exclusively and without following any link,
// so nothing planted at that name is ever opened or written through; and
// since it never has a hidden name, whatever was written stays in sight when
// the program dies.
#include <string>
#include <string_view>

namespace platform {

class ExclusiveFile {
public:
    ExclusiveFile() = default;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;
    // Closes the file; it stays where it stands.
    ~ExclusiveFile();

    // Creates the name in the folder (new files' usual permissions). Fails
    // with EEXIST when anything stands there, a link too. A file open before
    // is closed first. false and errno.
    bool Create(const std::string& folder, const std::string& name);
    bool IsOpen() const { return fd_ >= 0; }
    // Appends all bytes; false and errno (EBADF when the file is closed).
    bool Append(std::string_view bytes);
    // Puts what was written on the disk and closes the file. false and errno.
    bool Close();
    // Gives the file another name in its folder, also once closed. Whatever
    // stood at the name is replaced: a link itself, never the file it points
    // to. On failure the file keeps its name. false and errno.
    bool Rename(const std::string& name);
    // The file's name in its folder; empty before the first Create.
    const std::string& Name() const { return name_; }

private:
    void release();

    int dir_ = -1;
    int fd_ = -1;
    std::string name_;
};

}  // namespace platform
