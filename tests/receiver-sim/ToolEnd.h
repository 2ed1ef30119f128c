#pragma once
// The tool's end of the simulated receiver's pseudo-terminal, for tests.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace receiver_sim_test {

using namespace std::chrono_literals;

class ToolEnd {
public:
    explicit ToolEnd(const std::string& path);
    ~ToolEnd();
    ToolEnd(const ToolEnd&) = delete;
    ToolEnd& operator=(const ToolEnd&) = delete;

    void write(std::string_view bytes);
    // Reads until done(bytes read in this call) holds or the timeout passes.
    std::string readUntil(const std::function<bool(const std::string&)>& done,
                          std::chrono::milliseconds timeout = 10s);
    std::string readAtLeast(std::size_t count, std::chrono::milliseconds timeout = 10s);
    // The bytes of one read() once there are any: one write of the
    // receiver's, or more when they came before the read.
    std::string readOnce(std::chrono::milliseconds timeout = 10s);
    // Bytes waiting to be read right now.
    std::size_t waiting() const;
    // Sets the line's baud rate (19200 or 115200), as the tool does.
    void setBaud(unsigned baud);

private:
    int fd_ = -1;
};

}  // namespace receiver_sim_test
