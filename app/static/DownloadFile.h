#pragma once
// The file a static data download writes. It grows under a hidden name of
// its own in the target's folder and takes the target's name only when the
// download is complete; so a link planted at the target is replaced, never
// written through, and the target never holds part of a file.
//
// What arrived of a download that did not complete is kept as the target's
// name followed by ".part" (PX050123.DAT.part), so that it can never pass for
// the whole file. Every failure is reported.
#include "platform/system/PendingFile.h"

#include <optional>
#include <string>
#include <string_view>

class DownloadFile {
public:
    DownloadFile() = default;
    DownloadFile(const DownloadFile&) = delete;
    DownloadFile& operator=(const DownloadFile&) = delete;
    // A download cut off with its window keeps its part too.
    ~DownloadFile();

    // Starts a new file for the target path (a folder and a name). The
    // target itself is not touched yet. True when it could be created.
    bool Create(const std::string& target);
    bool IsOpen() const { return file_.IsPending(); }
    // True when all bytes were written.
    bool Append(std::string_view bytes);
    // The whole file takes the target's name, replacing what stood there.
    // On failure it stays open, to be kept as a part.
    bool Complete();
    // What arrived takes the partial name, replacing what stood there: that
    // path, or nothing when it could not be kept (it is then removed). Only
    // for an open file.
    std::optional<std::string> KeepPartial();

private:
    static std::string PartialName(const std::string& name);

    platform::PendingFile file_;
    std::string folder_;
    std::string name_;
};
