/*
 * Tells receiver packages apart by their leading bytes, and derives the text echoed for packages
 * that are not frames. Fixed-head replies are looked up in one table, in order. A radio frame is
 * tried only when no table head matches. File-list frames are searched for at every offset, or at
 * offset 0 only.
 */
#include "app/link/ReplyRecognition.h"

#include "app/link/ReceiverFrames.h"

#include <algorithm>
#include <array>

namespace ReplyRecognition {

namespace {

bool isFileListFrameAt(std::string_view package, std::size_t offset)
{
    const std::string_view rest = package.substr(offset);
    return rest.starts_with("$$FD") || rest.starts_with("$$FM");
}

bool isRadioFrame(std::string_view package)
{
    if (package.size() < 4)
        return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(package[i]); };
    const char letter = package[3];
    // Besides a nonzero length byte, a radio reply needs 0x80 as its third byte and one of four
    // letters as its fourth. Whether the package holds the whole frame is not checked here.
    return ReceiverFrames::RadioFrameSize(package) != 0 && byte(2) == 0x80
           && (letter == 'b' || letter == 'd' || letter == 'q' || letter == 's');
}

struct HeadKind {
    std::string_view head;
    ReplyKind kind;
};

constexpr std::array<HeadKind, 6> kDollarHeads = {{
    {"$$FJ", ReplyKind::StaticParameters},
    {"$$FK", ReplyKind::FilePrefix},
    {"$$GA", ReplyKind::ApnSettings},
    {"$$GC", ReplyKind::ModemBlock},
    {"$$GF", ReplyKind::ModuleBand},
    {"$$WV", ReplyKind::OdmInformation},
}};

}  // namespace

bool IsDownloadBlock(std::string_view package)
{
    return package.starts_with("$$Ft");
}

bool IsUpgradeReply(std::string_view package)
{
    return package.starts_with("$$VS") || package.starts_with("$$VX");
}

std::vector<std::size_t> FileListFrameOffsets(std::string_view package, bool startOnly)
{
    std::vector<std::size_t> offsets;
    // With startOnly, only offset 0 is scanned, and nothing at all for an empty package.
    const std::size_t last = startOnly ? std::min<std::size_t>(package.size(), 1) : package.size();
    for (std::size_t offset = 0; offset < last; ++offset)
        if (isFileListFrameAt(package, offset))
            offsets.push_back(offset);
    return offsets;
}

ReplyKind RecognizeByHead(std::string_view package)
{
    for (const HeadKind& candidate : kDollarHeads)
        if (package.starts_with(candidate.head))
            return candidate.kind;
    return isRadioFrame(package) ? ReplyKind::RadioFrame : ReplyKind::None;
}

bool IsEchoed(std::string_view package)
{
    return !package.starts_with("$$");
}

AnsiString EchoText(std::string_view package)
{
    std::string_view text = package.substr(0, package.find("$$"));
    // The display shows text up to a NUL, as a text control takes it.
    text = text.substr(0, text.find('\0'));
    // For "OK\r\n$$…" the text is "OK": the frame is cut off first, then the trailing CR and LF.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return AnsiString(text);
}

}  // namespace ReplyRecognition
