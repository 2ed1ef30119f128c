#pragma once
// How the reply dispatcher tells the receiver's replies apart by their first
// bytes, and what of a package it echoes as text.
#include "platform/text/AnsiString.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace ReplyRecognition {

enum class ReplyKind {
    None,
    DownloadBlock,     // "$$Ft", while a static file downloads
    UpgradeReply,      // "$$VS" or "$$VX", while firmware is upgraded
    FileListFrame,     // "$$FD" (delete or format done) or "$$FM" (a page of the file list)
    StaticParameters,  // "$$FJ"
    FilePrefix,        // "$$FK"
    ApnSettings,       // "$$GA"
    ModemBlock,        // "$$GC"
    ModuleBand,        // "$$GF"
    OdmInformation,    // "$$WV"
    RadioFrame,        // 0x96, a length byte other than 0, 0x80, 'b', 'd', 'q' or 's'
};

bool IsDownloadBlock(std::string_view package);
bool IsUpgradeReply(std::string_view package);

// Every offset at which a "$$FD" or "$$FM" frame starts; a package may hold
// several. The earlier release looks only at the package's start.
std::vector<std::size_t> FileListFrameOffsets(std::string_view package, bool startOnly);

// The first of the replies told by their first bytes (static parameters,
// file prefix, APN, modem block, band, ODM, radio) that the package is,
// tested in that order; None when it is none of them.
ReplyKind RecognizeByHead(std::string_view package);

// Whether the package is shown as text: frames ("$$" at the start) are not.
bool IsEchoed(std::string_view package);
// The text shown for an echoed package: the bytes up to the first "$$" (a
// frame riding behind the text is not shown) or NUL, without the line break
// that ends the receiver's text lines.
AnsiString EchoText(std::string_view package);

}  // namespace ReplyRecognition
