/*
 * Keeps the bytes not yet used in pending_ across feed calls and cuts complete requests off its
 * front. feed picks a scanner by the first byte, and each scanner does one of three things: it
 * takes a whole request, it skips one byte of noise, or it asks for more bytes, which leaves
 * pending_ as it is until the next feed. A head registered with setFrameSize replaces the standard
 * "$$" size rule and the checksum test for its frames.
 */
#include "tools/receiver-sim/RequestScanner.h"

#include "tools/receiver-sim/Radio.h"
#include "tools/receiver-sim/WireFrames.h"

namespace receiver_sim {

namespace {

constexpr char kStx = 0x02;
constexpr char kEtx = 0x03;
constexpr std::size_t kHeadSize = 4;
// No request of the tool is longer than a package of the link.
constexpr std::size_t kLongestRequest = 4096;
constexpr std::size_t kLongestTextLine = 256;
// 0x80, the letter, 00 00 and the checksum.
constexpr std::size_t kRadioShortestLength = 5;
const std::string kBareCommands[] = {"$$SRST"};

// Nullopt until 6 bytes have arrived; after that the frame is 9 bytes longer than its data. A size
// above kLongestRequest yields 0, which scanDollar treats as no frame, so it skips a byte.
std::optional<std::size_t> dollarFrameSize(std::string_view bytes)
{
    if (bytes.size() < 6)
        return std::nullopt;
    const std::size_t size = dollarDataLength(bytes) + 9;
    return size <= kLongestRequest ? size : 0;
}

bool isTypeLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isPlainText(std::string_view text)
{
    for (char c : text) {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

}  // namespace

void RequestScanner::setFrameSize(const std::string& head, FrameSize size)
{
    frameSizes_[head] = std::move(size);
}

std::vector<Request> RequestScanner::feed(std::string_view bytes)
{
    pending_.append(bytes);
    std::vector<Request> requests;
    while (!pending_.empty()) {
        Step step;
        if (pending_[0] == '\0') {
            pending_.erase(0, 1);
            continue;
        }
        // A lone "$" goes to scanDollar to wait for its second byte instead of starting a text
        // line.
        if (pending_[0] == kStx)
            step = scanBoardFrame(requests);
        else if (pending_[0] == kRadioFrameStart)
            step = scanRadioFrame(requests);
        else if (pending_.starts_with("$$") || pending_ == "$")
            step = scanDollar(requests);
        else
            step = scanTextLine(requests);
        // NeedMore keeps a partial request for the next feed. Took has already removed its bytes,
        // and Skipped drops exactly one byte, so the scan resumes at the next place a request
        // could start.
        if (step == Step::NeedMore)
            break;
        if (step == Step::Skipped)
            pending_.erase(0, 1);
    }
    return requests;
}

RequestScanner::Step RequestScanner::scanDollar(std::vector<Request>& out)
{
    for (const std::string& command : kBareCommands) {
        // This is true while pending_ is still a prefix of the command, and also once the command
        // is a prefix of pending_. So "$$SR" waits for more bytes, "$$SRST..." is taken, and
        // "$$SRX" falls through to the frame rules.
        if (command.starts_with(pending_.substr(0, command.size()))) {
            if (pending_.size() < command.size())
                return Step::NeedMore;
            take(Request::Kind::BareCommand, command, command.size(), out);
            return Step::Took;
        }
    }
    if (pending_.size() < kHeadSize)
        return Step::NeedMore;
    if (!isTypeLetter(pending_[2]) || !isTypeLetter(pending_[3]))
        return Step::Skipped;
    const std::string head = pending_.substr(0, kHeadSize);
    const auto custom = frameSizes_.find(head);
    const std::optional<std::size_t> size =
        custom != frameSizes_.end() ? custom->second(pending_) : dollarFrameSize(pending_);
    if (!size)
        return Step::NeedMore;
    // This catches the 0 that a size function returns for bytes that cannot be its request.
    if (*size < kHeadSize)
        return Step::Skipped;
    if (pending_.size() < *size)
        return Step::NeedMore;
    // A standard frame whose checksum fails is noise that happened to start
    // with "$$": skipping one byte lets a real frame inside it be found.
    if (custom == frameSizes_.end() && !dollarFrameChecksumOk(std::string_view(pending_).substr(0, *size)))
        return Step::Skipped;
    take(Request::Kind::DollarFrame, head, *size, out);
    return Step::Took;
}

RequestScanner::Step RequestScanner::scanBoardFrame(std::vector<Request>& out)
{
    if (pending_.size() < 4)
        return Step::NeedMore;
    // Byte 3 counts the bytes between the 4 opening bytes and the 2 closing ones. With byte 3 = 5
    // the frame is 11 bytes and byte 10 must be ETX; otherwise only the STX is dropped.
    const std::size_t size = 4 + static_cast<unsigned char>(pending_[3]) + 2;
    if (pending_.size() < size)
        return Step::NeedMore;
    if (pending_[size - 1] != kEtx)
        return Step::Skipped;
    take(Request::Kind::BoardFrame, kBoardFrameKey, size, out);
    return Step::Took;
}

RequestScanner::Step RequestScanner::scanRadioFrame(std::vector<Request>& out)
{
    if (pending_.size() < 2)
        return Step::NeedMore;
    // Too short to carry a command letter: not a radio frame.
    const std::size_t length = static_cast<unsigned char>(pending_[1]);
    if (length < kRadioShortestLength)
        return Step::Skipped;
    // The length byte leaves out the start byte and itself. kRadioShortestLength makes sure byte
    // 3, the letter used for the key, lies inside the frame.
    const std::size_t size = length + 2;
    if (pending_.size() < size)
        return Step::NeedMore;
    take(Request::Kind::RadioFrame, radioKey(pending_[3]), size, out);
    return Step::Took;
}

RequestScanner::Step RequestScanner::scanTextLine(std::vector<Request>& out)
{
    const std::size_t end = pending_.find("\r\n");
    // A frame that starts inside unterminated text ends that text.
    const std::size_t frame = std::min(pending_.find("$$"), pending_.find(kStx));
    if (frame != std::string::npos && frame < end) {
        pending_.erase(0, frame);
        return Step::Took;
    }
    if (end == std::string::npos) {
        // Text that has no CR LF after 256 bytes is thrown away whole, so noise cannot make
        // pending_ grow without bound.
        if (pending_.size() > kLongestTextLine)
            pending_.clear();
        return Step::NeedMore;
    }
    // Board commands are plain ASCII; anything else is the tail of noise.
    if (isPlainText(std::string_view(pending_).substr(0, end)))
        take(Request::Kind::TextLine, pending_.substr(0, end), end + 2, out);
    else
        pending_.erase(0, end + 2);
    return Step::Took;
}

void RequestScanner::take(Request::Kind kind, std::string key, std::size_t size, std::vector<Request>& out)
{
    out.push_back(Request{kind, std::move(key), pending_.substr(0, size)});
    pending_.erase(0, size);
}

}  // namespace receiver_sim
