#pragma once
// The simulated receiver's static data: its logging parameters ("FJ", "FK"),
// read, or set and acknowledged with an empty frame; the files it has logged,
// listed as FAT directory entries in pages of 8 ("FM"), deleted by base name
// or all at once ("FD"); the store it logs to ("FE"); and the transfer of one
// file block by block ("Ft").
#include "tools/receiver-sim/JoinNext.h"
#include "tools/receiver-sim/Request.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace receiver_sim {

struct StoredFile {
    std::string name;       // up to 8 bytes, sent space padded; any bytes
    std::string extension;  // up to 3 bytes, sent space padded
    std::string content;
    std::uint16_t date = 0x4A65;  // FAT date word: 2017-03-05
    std::uint16_t time = 0x71C0;  // FAT time word: 14:14
};

// What goes wrong with one request of a transfer: request 0 asks for the
// file by name, request n > 0 for its n-th block.
struct TransferFault {
    enum class Kind {
        ErrorStatus1,     // status 1 in place of the answer
        ErrorStatus2,     // status 2 in place of the answer
        AcceptedAgain,    // status 0, the acceptance, in place of the answer
        BadChecksum,      // the answer's checksum byte is off
        EarlyEnd,         // the end status before the file is whole
        Silent,           // no answer
        OversizedLength,  // a block whose length word is above 4096
        CutByPause,       // the answer in two writes: its first cutAt bytes, the rest after pause
        // The answer whole, in one write with the radio's "table written"
        // answer that nobody asked for, in front of it or behind it.
        RadioAnswerInFront,
        RadioAnswerBehind,
    };
    // Whether the answer still reaches the tool whole, so its block counts as sent.
    bool deliversAnswer() const { return kind == Kind::RadioAnswerInFront || kind == Kind::RadioAnswerBehind; }
    Kind kind;
    std::size_t atRequest;
    std::size_t cutAt = 3;
    std::chrono::milliseconds pause{200};
};

// What goes wrong with the list page that a request asks for from one start
// index.
struct ListFault {
    enum class Kind {
        Silent,          // no answer
        FirstEntryOnly,  // the page ends after its first entry; its length word counts them all
        Late,            // the whole page after delay; answers to later requests may pass it
        Joined,          // the whole page, held after delay until it joins the next write as join says
    };
    Kind kind;
    std::size_t atIndex;  // the start index the request carries
    std::chrono::milliseconds delay{0};  // of a late or joined page
    bool once = false;    // spoils the first request at its index only
    JoinNext join{};      // of a joined page
};

class StaticStore {
public:
    using Handler = std::function<DelayedReply(const Request&)>;

    StaticStore();

    // The handlers of the store's requests, by request key. They stay bound
    // to this object.
    std::map<std::string, Handler> handlers();

    void setFiles(std::vector<StoredFile> files);
    std::vector<StoredFile> files() const;
    // Bytes of file data per transfer reply (1024).
    void setBlockSize(std::size_t size);
    // While logging in static mode the receiver refuses deletes (status 2).
    void setStaticMode(bool on);
    // How long formatting takes before "$$FD" answers it (500 ms).
    void setFormatTime(std::chrono::milliseconds time);
    void setTransferFault(std::optional<TransferFault> fault);
    void setListFault(std::optional<ListFault> fault);

    struct Parameters {
        std::uint8_t interval = 1;
        std::uint8_t mask = 12;
        std::string prefix = "_";
        std::string serial = "001";
        bool onSdCard = true;
    };
    Parameters parameters() const;
    void setParameters(const Parameters& parameters);

    // Three small files with a few blocks each, for trying the tool.
    static std::vector<StoredFile> sampleFiles();
    // count one-byte files F0000000.DAT, F0000001.DAT, ...: more than a page
    // start index of one byte reaches, when count is above 256.
    static std::vector<StoredFile> numberedFiles(std::size_t count);

private:
    struct Transfer {
        std::size_t file;
        std::size_t sent = 0;
        std::size_t requests = 0;
    };

    std::string intervalAndMask(const Request& request);
    std::string prefixAndSerial(const Request& request);
    DelayedReply listPage(const Request& request);
    std::string entriesFrom(std::size_t first, std::size_t count) const;
    std::optional<ListFault> takeListFault(std::size_t index);
    static DelayedReply faultedPage(const ListFault& fault, std::string page);
    DelayedReply deleteOrFormat(const Request& request);
    std::string chooseStore(const Request& request);
    DelayedReply transfer(const Request& request);
    DelayedReply startTransfer(const std::string& baseName);
    DelayedReply nextBlock();
    std::optional<TransferFault> faultAt(std::size_t request) const;
    static DelayedReply faulted(const TransferFault& fault, std::string reply);

    mutable std::mutex mutex_;
    std::vector<StoredFile> files_;
    std::size_t blockSize_ = 1024;
    bool staticMode_ = false;
    std::chrono::milliseconds formatTime_{500};
    std::optional<TransferFault> transferFault_;
    std::optional<ListFault> listFault_;
    Parameters parameters_;
    std::optional<Transfer> transfer_;
};

// A file's 32-byte FAT directory entry.
std::string directoryEntry(const StoredFile& file);

}  // namespace receiver_sim
