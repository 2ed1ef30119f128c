#pragma once
// Publishes a device under the first free name COM1, COM2, ... in a directory
// of links, where the tool's port list finds it; removes it again.
#include <filesystem>
#include <string>

namespace receiver_sim {

class ComLink {
public:
    // Throws std::system_error when the directory cannot take a link.
    ComLink(const std::filesystem::path& directory, const std::string& target);
    ~ComLink();
    ComLink(const ComLink&) = delete;
    ComLink& operator=(const ComLink&) = delete;

    const std::string& name() const { return name_; }

private:
    std::filesystem::path path_;
    std::string name_;
};

}  // namespace receiver_sim
