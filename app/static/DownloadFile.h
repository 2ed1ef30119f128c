#pragma once
// The file a static data download writes. From its first byte it stands in
// the target's folder as the target's name followed by ".part"
// (PX050123.DAT.part), so that what arrived is in sight even when the
// program dies, and can never pass for the whole file; it takes the target's
// name only when the download is complete.
//
// Nothing received is ever removed. Where the partial name is taken by what
// cannot be replaced (a folder, another user's file in a shared folder), the
// file stands under the first free name NAME.1.part, NAME.2.part, ...; a
// whole file that cannot take the target's name stays where it stands. No
// name is ever opened through a link planted there.
#include "platform/system/ExclusiveFile.h"

#include <string>
#include <string_view>

class DownloadFile {
public:
    // Starts a new file for the target path (a folder and a name) under its
    // partial name. The target itself is not touched yet. True when it could
    // be created.
    bool Create(const std::string& target);
    bool IsOpen() const { return file_.IsOpen(); }
    // True from a successful Create on, also once the file is closed.
    bool Begun() const { return !file_.Name().empty(); }
    // True when all bytes were written.
    bool Append(std::string_view bytes);
    // Puts what was written on the disk and closes the file; it stays where
    // it stands. False when the disk did not take it all.
    bool Close();
    // The closed file takes the target's name, replacing what stood there. On
    // failure it stays where it stands.
    bool TakeTargetName();
    // Where the file stands now: its folder and name.
    std::string Path() const;

private:
    bool createFreeName(const std::string& name);
    std::string folderOrHere() const;
    static std::string PartialName(const std::string& name);

    platform::ExclusiveFile file_;
    std::string folder_;
    std::string name_;
};
