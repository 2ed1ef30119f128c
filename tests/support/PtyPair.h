#pragma once
// A pseudo-terminal pair for tests: the program under test opens the slave
// (usually through a COM link), the test plays the other end on the master.
#include "tests/support/WaitUntil.h"

#include <chrono>
#include <string>

namespace testsupport {

class PtyPair {
public:
    // The slave starts in raw mode and stays open until closeSlave(), so the
    // master keeps working while the program opens and closes its side.
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    const std::string& slavePath() const { return slavePath_; }
    int masterFd() const { return master_; }

    void closeSlave();
    // Closes the master: the slave side sees a hang-up.
    void closeMaster();

    // Writes all bytes to the master; false when the line fails.
    bool writeAll(const std::string& bytes);
    // Reads from the master until count bytes came or the timeout passed.
    std::string readExactly(std::size_t count, std::chrono::milliseconds timeout = GenerousWait);

private:
    int master_ = -1;
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace testsupport
