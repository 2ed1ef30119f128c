/*
 * Answers the simulated receiver's static-data requests, with every access under one mutex.
 * handlers() binds each "$$" key to a member that reads or changes the file list, the logging
 * parameters or the current transfer. A transfer runs in sequence: an "Ft" request carrying an
 * 8-byte base name selects a file and resets the request counter, then each empty "Ft" request
 * gets the next block, until the end status clears the transfer. Optional list and transfer
 * faults, set from outside, replace or bend the answer at one start index or at one request
 * number.
 */
#include "tools/receiver-sim/StaticStore.h"

#include "tools/receiver-sim/Radio.h"
#include "tools/receiver-sim/WireFrames.h"

#include <algorithm>

namespace receiver_sim {

namespace {

constexpr std::size_t kDataOffset = 6;
constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kEntriesPerPage = 8;
constexpr std::size_t kBaseNameSize = 8;
constexpr std::size_t kExtensionSize = 3;
// A length word the tool's 4096-byte reply buffer cannot hold.
constexpr std::size_t kOversizedLength = 4100;

enum Status : char { kAccepted = 0, kError = 1, kStaticModeRefusal = 2, kEnd = 3 };

// The data starts at byte 6 of the frame; its length is what dollarDataLength reads from the
// request.
std::string dataOf(const Request& request)
{
    return request.bytes.substr(kDataOffset, dollarDataLength(request.bytes));
}

// Cuts or pads with spaces to exactly width bytes: at width 8 "RV01" becomes "RV01    ", and at
// width 3 "ABCD" becomes "ABC".
std::string padded(const std::string& text, std::size_t width)
{
    std::string field = text.substr(0, width);
    field.resize(width, ' ');
    return field;
}

// Writes the lowest byte first. Value 0x71C0 at width 2 becomes 0xC0 then 0x71, and any bits
// beyond width are dropped.
void putLittleEndian(std::string& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<char>(value >> (8 * i));
}

std::string statusReply(const char* type, char status)
{
    return dollarFrame(type, std::string(1, status));
}

// The request's base names: 8 bytes each, NUL padded by the tool.
std::vector<std::string> baseNamesOf(const std::string& data)
{
    std::vector<std::string> names;
    // A trailing piece shorter than 8 bytes is ignored, so 20 data bytes give two names.
    for (std::size_t at = 0; at + kBaseNameSize <= data.size(); at += kBaseNameSize)
        names.push_back(data.substr(at, kBaseNameSize));
    return names;
}

bool sameBaseName(const StoredFile& file, const std::string& name)
{
    // Compares, byte for byte, the stored name padded with spaces to 8 bytes against the 8
    // requested bytes.
    return padded(file.name, kBaseNameSize) == name;
}

}  // namespace

// Name at bytes 0-7, extension at 8-10, attribute at 11, time at 14-15, date at 16-17 and size at
// 28-31, all little endian; every other byte stays zero. The size is cut to 32 bits.
std::string directoryEntry(const StoredFile& file)
{
    std::string entry(kEntrySize, '\0');
    entry.replace(0, kBaseNameSize, padded(file.name, kBaseNameSize));
    entry.replace(kBaseNameSize, kExtensionSize, padded(file.extension, kExtensionSize));
    entry[11] = 0x20;  // archive attribute
    putLittleEndian(entry, 14, file.time, 2);
    putLittleEndian(entry, 16, file.date, 2);
    putLittleEndian(entry, 28, static_cast<std::uint32_t>(file.content.size()), 4);
    return entry;
}

StaticStore::StaticStore() : files_(sampleFiles())
{
}

std::map<std::string, StaticStore::Handler> StaticStore::handlers()
{
    // now turns a member that returns bare bytes into a handler with no delay; the other three
    // need DelayedReply for faults or for the format time. Every lambda captures this, so the
    // store must outlive the map it returns.
    const auto now = [](std::string (StaticStore::*answer)(const Request&), StaticStore* store) {
        return [answer, store](const Request& request) { return DelayedReply{{}, (store->*answer)(request)}; };
    };
    return {
        {"$$FJ", now(&StaticStore::intervalAndMask, this)},
        {"$$FK", now(&StaticStore::prefixAndSerial, this)},
        {"$$FM", [this](const Request& request) { return listPage(request); }},
        {"$$FD", [this](const Request& request) { return deleteOrFormat(request); }},
        {"$$FE", now(&StaticStore::chooseStore, this)},
        {"$$Ft", [this](const Request& request) { return transfer(request); }},
    };
}

void StaticStore::setFiles(std::vector<StoredFile> files)
{
    std::lock_guard lock(mutex_);
    files_ = std::move(files);
    // The running transfer holds an index into files_, so replacing the list ends it.
    transfer_.reset();
}

std::vector<StoredFile> StaticStore::files() const
{
    std::lock_guard lock(mutex_);
    return files_;
}

void StaticStore::setBlockSize(std::size_t size)
{
    std::lock_guard lock(mutex_);
    // A size of 0 would send empty blocks that never advance the transfer, so it becomes 1.
    blockSize_ = std::max<std::size_t>(size, 1);
}

void StaticStore::setStaticMode(bool on)
{
    std::lock_guard lock(mutex_);
    staticMode_ = on;
}

void StaticStore::setFormatTime(std::chrono::milliseconds time)
{
    std::lock_guard lock(mutex_);
    formatTime_ = time;
}

void StaticStore::setTransferFault(std::optional<TransferFault> fault)
{
    std::lock_guard lock(mutex_);
    transferFault_ = fault;
}

void StaticStore::setListFault(std::optional<ListFault> fault)
{
    std::lock_guard lock(mutex_);
    listFault_ = fault;
}

StaticStore::Parameters StaticStore::parameters() const
{
    std::lock_guard lock(mutex_);
    return parameters_;
}

void StaticStore::setParameters(const Parameters& parameters)
{
    std::lock_guard lock(mutex_);
    parameters_ = parameters;
}

std::vector<StoredFile> StaticStore::sampleFiles()
{
    std::vector<StoredFile> files;
    const struct {
        const char* name;
        std::size_t size;
        std::uint16_t date;
        std::uint16_t time;
    } samples[] = {{"RV010640", 5000, 0x4A65, 0x71C0}, {"RV010641", 3100, 0x4A66, 0x4A00}, {"RV010642", 700, 0x4A66, 0x5A20}};
    // Byte i of each file is (i * 7 + size) & 0xFF, so the files differ from their first byte: in
    // the 700-byte file byte 0 is 0xBC and byte 1 is 0xC3. At the default 1024-byte block the
    // three files take 5, 4 and 1 blocks.
    for (const auto& sample : samples) {
        std::string content;
        for (std::size_t i = 0; i < sample.size; ++i)
            content += static_cast<char>((i * 7 + sample.size) & 0xFF);
        files.push_back({sample.name, "DAT", content, sample.date, sample.time});
    }
    return files;
}

std::vector<StoredFile> StaticStore::numberedFiles(std::size_t count)
{
    std::vector<StoredFile> files;
    for (std::size_t i = 0; i < count; ++i)
        files.push_back({"F" + std::to_string(10000000 + i).substr(1), "DAT", std::string(1, static_cast<char>(i))});
    return files;
}

std::string StaticStore::intervalAndMask(const Request& request)
{
    std::lock_guard lock(mutex_);
    const std::string data = dataOf(request);
    // Empty data reads both values back. Exactly two bytes set them and get an empty frame. Any
    // other length gets no answer.
    if (data.empty())
        return dollarFrame("FJ", std::string{static_cast<char>(parameters_.interval), static_cast<char>(parameters_.mask)});
    if (data.size() != 2)
        return {};
    parameters_.interval = static_cast<std::uint8_t>(data[0]);
    parameters_.mask = static_cast<std::uint8_t>(data[1]);
    return dollarFrame("FJ", "");
}

std::string StaticStore::prefixAndSerial(const Request& request)
{
    std::lock_guard lock(mutex_);
    const std::string data = dataOf(request);
    // The read answer is the prefix padded to 1 byte followed by the serial padded to 3. A 4-byte
    // set splits as 1 + 3.
    if (data.empty())
        return dollarFrame("FK", padded(parameters_.prefix, 1) + padded(parameters_.serial, 3));
    if (data.size() != 4)
        return {};
    parameters_.prefix = data.substr(0, 1);
    parameters_.serial = data.substr(1);
    return dollarFrame("FK", "");
}

DelayedReply StaticStore::listPage(const Request& request)
{
    std::lock_guard lock(mutex_);
    const std::string data = dataOf(request);
    if (data.size() != 3)
        return {};
    // Byte 0 carries the entry count and byte 1 the start index; byte 2 is not read. At most 8
    // entries go back, and with one-byte indexes no page can start past entry 255.
    const std::size_t first = static_cast<unsigned char>(data[1]);
    const std::size_t count = std::min<std::size_t>(static_cast<unsigned char>(data[0]), kEntriesPerPage);
    std::string page = dollarFrame("FM", entriesFrom(first, count));
    // The fault is looked up after the page is built, so FirstEntryOnly, Late and Joined work on
    // the real page.
    if (const auto fault = takeListFault(first))
        return faultedPage(*fault, std::move(page));
    return {{}, std::move(page)};
}

std::string StaticStore::entriesFrom(std::size_t first, std::size_t count) const
{
    std::string entries;
    // Stops at the end of files_. With 10 files, first 8 and count 8 give entries 8 and 9, which
    // is 64 bytes; a start past the end gives an empty page.
    for (std::size_t i = first; i < files_.size() && i < first + count; ++i)
        entries += directoryEntry(files_[i]);
    return entries;
}

// The list fault on the page from index, if any; a one-shot fault is used up.
std::optional<ListFault> StaticStore::takeListFault(std::size_t index)
{
    if (!listFault_ || listFault_->atIndex != index)
        return std::nullopt;
    const ListFault fault = *listFault_;
    if (fault.once)
        listFault_.reset();
    return fault;
}

DelayedReply StaticStore::faultedPage(const ListFault& fault, std::string page)
{
    switch (fault.kind) {
    case ListFault::Kind::Silent:
        return {};
    case ListFault::Kind::FirstEntryOnly:
        // Keeps the 6 header bytes plus one entry's data and drops everything after it, while the
        // length word still counts every entry. A 3-entry page with length 96 is cut to 38 bytes.
        page.resize(kDataOffset + std::min(dollarDataLength(page), kEntrySize));
        return {{}, std::move(page)};
    case ListFault::Kind::Late:
        // The third member sets outOfOrder; Joined also fills joinsNext.
        return {fault.delay, std::move(page), true};
    case ListFault::Kind::Joined:
        return {fault.delay, std::move(page), true, fault.join};
    }
    return {{}, std::move(page)};
}

DelayedReply StaticStore::deleteOrFormat(const Request& request)
{
    std::lock_guard lock(mutex_);
    // Static mode refuses before the data is read, so formats are refused too.
    if (staticMode_)
        return {{}, statusReply("FD", kStaticModeRefusal)};
    const std::string data = dataOf(request);
    // Empty data formats the store: every file goes, and the acceptance waits formatTime_.
    if (data.empty()) {
        files_.clear();
        return {formatTime_, statusReply("FD", kAccepted)};
    }
    // Names that match no file are ignored; the answer is status 0 either way.
    for (const std::string& name : baseNamesOf(data))
        std::erase_if(files_, [&](const StoredFile& file) { return sameBaseName(file, name); });
    return {{}, statusReply("FD", kAccepted)};
}

std::string StaticStore::chooseStore(const Request& request)
{
    std::lock_guard lock(mutex_);
    const std::string data = dataOf(request);
    // Only a one-byte request changes the store: 1 selects the SD card and any other value clears
    // it. No request gets an answer.
    if (data.size() == 1)
        parameters_.onSdCard = data[0] == 1;
    return {};
}

DelayedReply StaticStore::transfer(const Request& request)
{
    std::lock_guard lock(mutex_);
    const std::string data = dataOf(request);
    // An 8-byte base name starts a transfer and empty data fetches the next block; any other
    // length gets no answer.
    if (data.size() == kBaseNameSize)
        return startTransfer(data);
    if (data.empty())
        return nextBlock();
    return {};
}

DelayedReply StaticStore::startTransfer(const std::string& baseName)
{
    // The old transfer is dropped before the lookup, so an unknown name leaves no transfer, and
    // later block requests get status 1.
    transfer_.reset();
    const auto found = std::find_if(files_.begin(), files_.end(),
                                    [&](const StoredFile& file) { return sameBaseName(file, baseName); });
    if (found == files_.end())
        return {{}, statusReply("Ft", kError)};
    transfer_ = Transfer{static_cast<std::size_t>(found - files_.begin())};
    std::string accepted = statusReply("Ft", kAccepted);
    if (const auto fault = faultAt(0))
        return faulted(*fault, std::move(accepted));
    return {{}, std::move(accepted)};
}

DelayedReply StaticStore::nextBlock()
{
    if (!transfer_)
        return {{}, statusReply("Ft", kError)};
    // The counter rises before the end check, so the request that gets the end status also has a
    // number a fault can name. With 1024-byte blocks and 3100 bytes, requests 1-3 send 1024 bytes
    // each, request 4 sends 28 and request 5 gets status 3.
    const std::size_t request = ++transfer_->requests;
    const std::string& content = files_[transfer_->file].content;
    if (transfer_->sent >= content.size()) {
        transfer_.reset();
        return {{}, statusReply("Ft", kEnd)};
    }
    const std::string block = content.substr(transfer_->sent, blockSize_);
    std::string reply = dollarFrame("Ft", block);
    const auto fault = faultAt(request);
    // An answer that does not reach the tool whole leaves sent unchanged, so the next request gets
    // the same block again.
    if (fault && !fault->deliversAnswer())
        return faulted(*fault, std::move(reply));
    transfer_->sent += block.size();
    if (fault)
        return faulted(*fault, std::move(reply));
    return {{}, std::move(reply)};
}

std::optional<TransferFault> StaticStore::faultAt(std::size_t request) const
{
    // The fault is not used up: it matches the same request number in every later transfer.
    if (transferFault_ && transferFault_->atRequest == request)
        return transferFault_;
    return std::nullopt;
}

DelayedReply StaticStore::faulted(const TransferFault& fault, std::string reply)
{
    switch (fault.kind) {
    case TransferFault::Kind::ErrorStatus1:
        return {{}, statusReply("Ft", kError)};
    case TransferFault::Kind::ErrorStatus2:
        return {{}, statusReply("Ft", kStaticModeRefusal)};
    case TransferFault::Kind::AcceptedAgain:
        return {{}, statusReply("Ft", kAccepted)};
    case TransferFault::Kind::BadChecksum:
        // XOR with 0x5A always changes the byte, so the checksum no longer matches.
        reply[checksumOffset(reply)] ^= 0x5A;
        return {{}, std::move(reply)};
    case TransferFault::Kind::EarlyEnd:
        return {{}, statusReply("Ft", kEnd)};
    case TransferFault::Kind::Silent:
        return {};
    case TransferFault::Kind::OversizedLength:
        return {{}, dollarFrame("Ft", std::string(kOversizedLength, 'x'))};
    case TransferFault::Kind::CutByPause:
        return {.bytes = std::move(reply), .splitAt = fault.cutAt, .splitPause = fault.pause};
    case TransferFault::Kind::RadioAnswerInFront:
        return {{}, radioFrame('b', {}) + reply};
    case TransferFault::Kind::RadioAnswerBehind:
        return {{}, reply + radioFrame('b', {})};
    }
    return {{}, std::move(reply)};
}

}  // namespace receiver_sim
