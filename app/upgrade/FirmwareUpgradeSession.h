#pragma once
// One firmware upgrade while it runs: the target and the file, whether start
// frames still go out, where the next block starts and what was sent, the
// faults counted in the receiver's acknowledgements, and since when the
// receiver is awaited.
#include "app/upgrade/FirmwareFile.h"
#include "app/upgrade/FirmwareUpgrade.h"
#include "app/upgrade/UpgradeFaults.h"
#include "platform/text/AnsiString.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <variant>

class FirmwareUpgradeSession {
public:
    // Why an upgrade ends early: what the user is told and the status line (UTF-8).
    struct Failure {
        const char* message;
        const char* status;
    };
    // The next block to write, with the file bytes it carries and its length.
    struct Block {
        AnsiString bytes;
        std::size_t bytesRead;
        std::size_t length;
    };
    // The whole file was sent.
    struct Finished {};
    // No upgrade runs, or it has no block layout.
    struct NothingToSend {};
    using NextStep = std::variant<NothingToSend, Block, Finished, Failure>;

    FirmwareUpgrade::Target Target() const { return target_; }
    void SetTarget(FirmwareUpgrade::Target target) { target_ = target; }

    // Opens the firmware file of the path for the target; the refusal
    // (UTF-8) when the path names none, it cannot be opened or it is empty.
    std::optional<const char*> OpenFile(const std::string& path);
    bool FileOpen() const { return file_.IsOpen(); }
    std::uint64_t FileSize() const { return file_.Size(); }

    // Announcing from nowTick on: start frames go out until the receiver
    // answers. faultsToFail: faults of one kind in a row that end it.
    void Start(unsigned faultsToFail, std::uint32_t nowTick);
    bool Running() const { return running_; }
    bool Announcing() const { return announcing_; }
    bool FastMode() const { return fastMode_; }

    AnsiString FirstStartFrame() const;
    // The start frame with the file's trailer byte.
    AnsiString RepeatedStartFrame();
    // The deadline that passed by nowTick: two minutes announcing, ten
    // seconds waiting for an acknowledgement.
    std::optional<Failure> Overdue(std::uint32_t nowTick) const;

    // The receiver's answer to the start frame ends the announcing; a
    // failure when its family is not the file's or has no block layout.
    std::optional<Failure> TakeAnswer(const FirmwareUpgrade::StartAnswer& answer, bool fastOffered);
    // A failure when the faults counted end the upgrade.
    std::optional<Failure> Judge(const FirmwareUpgrade::Acknowledgement& ack);

    // The next block, or the last one again after a fault.
    NextStep NextBlock();
    // The block went out at nowTick; the acknowledgement is awaited from then.
    void BlockWritten(const Block& block, std::uint32_t nowTick);
    // Every byte of the file has gone out.
    bool AllSent() const { return bytesSent_ >= file_.Size(); }

    // No job any more and the file closed; true when it ran at the fast
    // rate, which ends with it.
    bool End();

private:
    std::optional<FirmwareUpgrade::BlockFormat> blockFormat() const;

    FirmwareUpgrade::Target target_ = FirmwareUpgrade::Target::Host;
    std::uint8_t family_ = 0;
    FirmwareFile file_;
    bool running_ = false;
    // Announcing: start frames go out until the receiver answers; after
    // it, one block at a time waits for its acknowledgement.
    bool announcing_ = false;
    bool fastMode_ = false;
    std::uint32_t address_ = 0;        // of the next block
    std::uint32_t blockNumber_ = 0;    // blocks sent
    std::size_t blockLength_ = 0;      // of the last block sent
    std::size_t blockBytesRead_ = 0;   // file bytes in the last block sent
    std::uint64_t readPosition_ = 0;
    std::uint64_t bytesSent_ = 0;
    // Since when the receiver is awaited: the start, then the last block sent.
    std::uint32_t waitTick_ = 0;
    FirmwareUpgrade::UpgradeFaults faults_{3};
};
