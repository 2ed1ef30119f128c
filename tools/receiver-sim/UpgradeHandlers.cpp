/*
 * Simulates the receiver's side of a firmware upgrade; install registers sizes and handlers for
 * the "$$VS" start frame and the "$$VX" block frames. A valid, answered start frame opens a
 * session that fixes the block format and the start address. Each block is checked against the
 * session and, if accepted, copied into the image at the running offset, until a block shorter
 * than a full area ends the session. Every failed check is added to the state's fault list, and
 * the state's ack script can replace acceptances. A fast start switches the speed to 115200 once
 * its answer is built, and the last block switches it back.
 */
#include "tools/receiver-sim/UpgradeHandlers.h"

#include "tools/receiver-sim/ReceiverSimulator.h"

#include <algorithm>
#include <cstdio>

namespace receiver_sim {

namespace {

constexpr std::size_t kStartFrameSize = 10;
// 4 head bytes, 2 length bytes, 4 address bytes, a 256-byte area and its XOR byte. The fast block
// has a 2-byte number where the address would be and a 512-byte area: 4 + 2 + 2 + 512 + 1 = 521.
constexpr std::size_t kBlock098Size = 267;
constexpr std::size_t kBlockFastSize = 521;
// The head, one length byte and four address bytes come before the data, and no check byte follows
// it.
constexpr std::size_t kBlock088Overhead = 9;
constexpr std::size_t kMost088 = 128;
constexpr std::size_t kArea098 = 256;
constexpr std::size_t kAreaFast = 512;
constexpr std::uint32_t kHostAddress = 0x40008000;
constexpr unsigned kNormalSpeed = 19200;
constexpr unsigned kFastSpeed = 115200;
constexpr std::uint8_t kOtherStatus = 9;

std::uint8_t byteAt(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint8_t>(bytes[at]);
}

// Most significant byte first: bytes 01 00 at width 2 give 256.
std::uint32_t bigEndian(std::string_view bytes, std::size_t at, std::size_t width)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | byteAt(bytes, at + i);
    return value;
}

std::uint8_t xorOf(std::string_view bytes)
{
    std::uint8_t sum = 0;
    for (char c : bytes)
        sum ^= static_cast<std::uint8_t>(c);
    return sum;
}

// "$$VX", a 1, the status and the address in four bytes, high byte first, then CR LF.
std::string acknowledgement(std::uint8_t status, std::uint32_t address)
{
    std::string ack = "$$VX";
    ack += '\x01';
    ack += static_cast<char>(status);
    for (int shift = 24; shift >= 0; shift -= 8)
        ack += static_cast<char>((address >> shift) & 0xFF);
    return ack + "\r\n";
}

// "$$VS", a 1, the family, a 0 and the fast flag, then the XOR of those 8 bytes and CR LF.
std::string startAnswer(std::uint8_t family, bool fast)
{
    std::string answer = "$$VS";
    answer += '\x01';
    answer += static_cast<char>(family);
    answer += '\0';
    answer += static_cast<char>(fast ? 1 : 0);
    answer += static_cast<char>(xorOf(answer));
    return answer + "\r\n";
}

std::string hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%X", value);
    return text;
}

// The n data bytes of a fixed area, checked: n fits, its XOR is right and
// the bytes beyond n are zero.
std::string areaFault(std::string_view area, std::size_t n, std::uint8_t sum)
{
    // Checks run in this order: n in range, then the XOR over the whole area, then zeros after n.
    // With n = 100 in a 256-byte area, bytes 100 to 255 must all be 0.
    if (n == 0 || n > area.size())
        return "length " + std::to_string(n) + " outside 1.." + std::to_string(area.size());
    if (xorOf(area) != sum)
        return "XOR of the data area is wrong";
    if (area.find_first_not_of('\0', n) != std::string_view::npos)
        return "the unused bytes of the data area are not zero";
    return {};
}

}  // namespace

void UpgradeHandlers::install(ReceiverSimulator& simulator, std::function<unsigned()> lineBaud)
{
    lineBaud_ = std::move(lineBaud);
    simulator.setFrameSize("$$VS", [](std::string_view) { return std::optional<std::size_t>(kStartFrameSize); });
    simulator.setFrameSize("$$VX", [this](std::string_view bytes) { return blockSize(bytes); });
    simulator.setHandler("$$VS", [this](const Request& request) { return answerStart(request); });
    simulator.setHandler("$$VX", [this](const Request& request) { return answerBlock(request); });
}

UpgradeHandlers::Format UpgradeHandlers::formatOf(const UpgradeState& s) const
{
    if (s.fastRequest)
        return Format::Fast;
    return s.family == 88 ? Format::Family088 : Format::Family098;
}

std::optional<std::size_t> UpgradeHandlers::blockSize(std::string_view bytes)
{
    // An open session fixes the format. Without one the current settings decide, so blocks sent
    // without a start still get cut to a size.
    const Format format = state.change([&](UpgradeState& s) { return session_ ? session_->format : formatOf(s); });
    switch (format) {
    case Format::Family088:
        // Byte 4 holds the data length: with n = 128 the frame is 137 bytes.
        if (bytes.size() < 5)
            return std::nullopt;
        return byteAt(bytes, 4) + kBlock088Overhead;
    case Format::Family098:
        return kBlock098Size;
    case Format::Fast:
        return kBlockFastSize;
    }
    return 0;
}

bool UpgradeHandlers::speedAgrees(UpgradeState& s)
{
    // Without a lineBaud function the line always counts as matching.
    const unsigned line = lineBaud_ ? lineBaud_() : s.speed;
    if (line == s.speed)
        return true;
    s.faults.push_back("line set to " + std::to_string(line) + " baud, receiver at " + std::to_string(s.speed));
    return false;
}

std::string UpgradeHandlers::answerStart(const Request& request)
{
    return state.change([&](UpgradeState& s) -> std::string {
        const std::string_view frame = request.bytes;
        // Counted before any check. The previous session ends even when this frame is rejected or
        // left unanswered.
        ++s.startFrames;
        // A new start frame begins a new upgrade.
        session_.reset();
        s.speed = kNormalSpeed;
        s.lastBlockSeen = false;
        if (!speedAgrees(s))
            return {};
        // The 10-byte frame needs byte 4 = 1, byte 7 = the XOR of bytes 0-6, a closing CR LF, and
        // a target code of 0 or 1 in byte 6.
        if (byteAt(frame, 4) != 1 || byteAt(frame, 7) != xorOf(frame.substr(0, 7)) || !frame.ends_with("\r\n") ||
            byteAt(frame, 6) > 1) {
            s.faults.push_back("malformed start frame");
            return {};
        }
        s.trailerBytes.push_back(byteAt(frame, 5));
        s.targetCode = byteAt(frame, 6);
        // With startFramesUnanswered = 2, the first two start frames go unanswered and the third
        // opens a session.
        if (!s.answersStart || s.startFrames <= s.startFramesUnanswered)
            return {};
        // Target code 1 starts the image at 0x40008000; any other code starts it at 0.
        session_ = Session{formatOf(s), s.targetCode == 1 ? kHostAddress : 0};
        s.image.clear();
        const std::string answer = startAnswer(s.family, s.fastRequest);
        if (s.fastRequest)
            s.speed = kFastSpeed;
        return answer;
    });
}

UpgradeHandlers::Block UpgradeHandlers::readBlock(const Session& session, std::string_view bytes) const
{
    Block block;
    switch (session.format) {
    case Format::Family088: {
        const std::size_t n = byteAt(bytes, 4);
        block.address = bigEndian(bytes, 5, 4);
        block.data = bytes.substr(kBlock088Overhead);
        if (n == 0 || n > kMost088)
            block.fault = "length " + std::to_string(n) + " outside 1..128";
        break;
    }
    case Format::Family098: {
        const std::size_t n = bigEndian(bytes, 4, 2);
        block.address = bigEndian(bytes, 6, 4);
        const std::string_view area = bytes.substr(10, kArea098);
        block.fault = areaFault(area, n, byteAt(bytes, 10 + kArea098));
        block.data = area.substr(0, n);
        break;
    }
    case Format::Fast: {
        const std::size_t n = bigEndian(bytes, 4, 2);
        const std::uint16_t number = static_cast<std::uint16_t>(bigEndian(bytes, 6, 2));
        // Fast blocks carry no address: it follows from the bytes accepted so far, and the
        // expected number is accepted / 512, so 1024 bytes accepted expects block 2. The early
        // return skips the address check below, which this address would always pass.
        const std::uint16_t expected = static_cast<std::uint16_t>(session.accepted / kAreaFast);
        block.address = session.startAddress + static_cast<std::uint32_t>(session.accepted);
        const std::string_view area = bytes.substr(8, kAreaFast);
        block.fault = areaFault(area, n, byteAt(bytes, 8 + kAreaFast));
        block.data = area.substr(0, n);
        if (block.fault.empty() && number != expected)
            block.fault = "block number " + std::to_string(number) + ", expected " + std::to_string(expected);
        return block;
    }
    }
    const std::uint32_t expected = session.startAddress + static_cast<std::uint32_t>(session.accepted);
    // Blocks in formats 088 and 098 must continue exactly where the accepted data ends: after 256
    // bytes from 0x40008000, the next block must be at 0x40008100.
    if (block.fault.empty() && block.address != expected)
        block.fault = "address " + hex(block.address) + ", expected " + hex(expected);
    return block;
}

std::string UpgradeHandlers::answerBlock(const Request& request)
{
    return state.change([&](UpgradeState& s) -> std::string {
        // Every block is recorded, even one that is then refused, and fault messages number blocks
        // by this list.
        s.blocks.push_back(request.bytes);
        if (!session_ || !session_->awaitingBlock) {
            s.faults.push_back("a block the receiver did not ask for");
            return {};
        }
        if (!speedAgrees(s))
            return {};
        Session& session = *session_;
        const Block block = readBlock(session, request.bytes);
        // A refused block is answered with status 1 and leaves the session waiting for the same
        // address again.
        if (!block.fault.empty()) {
            s.faults.push_back("block " + std::to_string(s.blocks.size() - 1) + ": " + block.fault);
            return acknowledgement(1, block.address);
        }
        // The scripted acks apply only to blocks that passed the checks, one per block; when the
        // script is empty, blocks are accepted.
        const UpgradeAck ack = s.acks.empty() ? UpgradeAck::Accept : s.acks.front();
        if (!s.acks.empty())
            s.acks.pop_front();
        switch (ack) {
        case UpgradeAck::Accept: {
            const std::size_t full = session.format == Format::Family088 ? kMost088
                                     : session.format == Format::Family098 ? kArea098
                                                                           : kAreaFast;
            if (s.image.size() < session.accepted + block.data.size())
                s.image.resize(session.accepted + block.data.size());
            std::copy(block.data.begin(), block.data.end(), s.image.begin() + session.accepted);
            session.accepted += block.data.size();
            // A block shorter than a full area is the last one. With 1000 bytes in format 098 the
            // blocks carry 256, 256, 256 and 232, and the fourth ends the upgrade.
            if (block.data.size() < full) {
                s.lastBlockSeen = true;
                s.speed = kNormalSpeed;
                session.awaitingBlock = false;
            }
            return acknowledgement(0, block.address);
        }
        case UpgradeAck::WrongAddress:
            // The status says accepted, but the address is 0x100 too high and accepted does not
            // advance.
            return acknowledgement(0, block.address + 0x100);
        case UpgradeAck::TransmissionError:
            // Error statuses leave accepted as it was, so the block is expected again at the same
            // address.
            return acknowledgement(1, block.address);
        case UpgradeAck::WriteError:
            return acknowledgement(2, block.address);
        case UpgradeAck::OtherStatus:
            // OtherStatus and Silent stop the session awaiting blocks, so any later block is
            // recorded as one the receiver did not ask for.
            session.awaitingBlock = false;
            return acknowledgement(kOtherStatus, block.address);
        case UpgradeAck::Silent:
            session.awaitingBlock = false;
            return {};
        }
        return {};
    });
}

}  // namespace receiver_sim
