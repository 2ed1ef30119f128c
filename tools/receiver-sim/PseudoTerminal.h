#pragma once
// A pseudo-terminal in raw mode: the simulated receiver plays the master end,
// the tool opens the slave by its path.
#include <string>

namespace receiver_sim {

class PseudoTerminal {
public:
    // Throws std::system_error when no pseudo-terminal can be had.
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    // Closes both ends: the tool's end of the line sees a hang-up.
    void hangUp();

    // Non-blocking; -1 once hung up.
    int masterFd() const { return master_; }
    const std::string& slavePath() const { return slavePath_; }

private:
    int master_ = -1;
    // Held open so the master never sees a hang-up while the tool has the
    // port closed; a hang-up would wake the receiver's poll at once, forever.
    int slave_ = -1;
    std::string slavePath_;
};

}  // namespace receiver_sim
