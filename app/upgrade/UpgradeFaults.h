#pragma once
// How the receiver's acknowledgements of firmware blocks are judged: a fault
// makes the same block go again, and a run of faults of one kind (address
// mismatches, transmission errors, write errors) ends the upgrade. Any
// status the receiver does not name ends it at once.
#include <cstdint>

namespace FirmwareUpgrade {

struct Verdict {
    enum class Next { NextBlock, SameBlock, Fail };
    Next next;
    const char* message = nullptr;  // UTF-8, with Fail only
};

class UpgradeFaults {
public:
    // faultsToFail: faults of one kind in a row that end the upgrade.
    explicit UpgradeFaults(unsigned faultsToFail) : faultsToFail_(faultsToFail) {}

    // addressMatches: the acknowledged address is the start of the last block.
    Verdict Judge(std::uint8_t status, bool addressMatches);
    bool AnyFault() const { return mismatches_ + transmissionErrors_ + writeErrors_ > 0; }

private:
    Verdict countFault(unsigned& count, const char* message);
    Verdict afterCounting() const;

    unsigned faultsToFail_;
    unsigned mismatches_ = 0;
    unsigned transmissionErrors_ = 0;
    unsigned writeErrors_ = 0;
};

}  // namespace FirmwareUpgrade
