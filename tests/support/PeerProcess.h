#pragma once
// Another process for tests that need two real processes: started with
// arguments, talked to line by line over its standard input and output.
#include <chrono>
#include <string>
#include <vector>
#include <sys/types.h>

namespace testsupport {

class PeerProcess {
public:
    explicit PeerProcess(const std::vector<std::string>& arguments);
    // Closes its input and waits for it; kills it after a few seconds.
    ~PeerProcess();
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool started() const { return pid_ > 0; }
    void writeLine(const std::string& line);
    // The next line without its newline, or "<timeout>" / "<eof>".
    std::string readLine(std::chrono::milliseconds timeout = std::chrono::seconds(20));
    // SIGKILL, then waits: the process ends without running any clean-up.
    void kill();

private:
    void reap(std::chrono::milliseconds grace);

    pid_t pid_ = -1;
    int input_ = -1;
    int output_ = -1;
    std::string pending_;
};

}  // namespace testsupport
