#pragma once
// The free bytes of the file system that holds a folder.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Bytes an unprivileged user may still write there; nothing when the folder
// cannot be measured (it does not exist, or is no folder). Comes from the
// installed source, by default the file system itself.
std::optional<std::uint64_t> freeBytesAt(const std::string& folder);

// Tests install a source to show a full disk; nullptr restores the real one.
using FreeSpaceSource = std::optional<std::uint64_t> (*)(const std::string& folder);
void setFreeSpaceSource(FreeSpaceSource source);

}  // namespace platform
