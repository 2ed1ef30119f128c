#pragma once
// A temporary directory of COM links (COM1, COM2, ...) named by
// ROVANTA_COM_DIR while the object lives, so tests pin port names to the
// devices they choose. Port numbering starts afresh with it, as in a new
// process, whatever tests ran before in this one.
#include "tests/support/TestFolder.h"

#include <string>

namespace testsupport {

class TemporaryComDir {
public:
    TemporaryComDir();
    ~TemporaryComDir();
    TemporaryComDir(const TemporaryComDir&) = delete;
    TemporaryComDir& operator=(const TemporaryComDir&) = delete;

    // Makes COMn point at the device, replacing an earlier link of that name.
    void link(int portNumber, const std::string& devicePath);
    void unlink(int portNumber);
    const std::string& path() const { return path_; }

private:
    TestFolder folder_{"rovanta-com"};
    std::string path_ = folder_.path().string();
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace testsupport
