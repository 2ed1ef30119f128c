/*
 * Holds one firmware file open by path together with its size and reads byte ranges from it by
 * absolute offset. Open first closes any file already open, so a failed Open leaves no file open.
 */
#include "app/upgrade/FirmwareFile.h"

#include <filesystem>
#include <limits>

bool FirmwareFile::Open(const std::string& path)
{
    Close();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return false;
    // The error from file_size is checked only after fopen, together with the open result; size_
    // is set only on success.
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::unique_ptr<std::FILE, Closer> file(std::fopen(path.c_str(), "rb"));
    if (!file || error)
        return false;
    file_ = std::move(file);
    size_ = size;
    return true;
}

std::optional<std::string> FirmwareFile::ReadAt(std::uint64_t offset, std::size_t count)
{
    // fseek takes a long, so offsets beyond its range are refused.
    if (!file_ || offset > static_cast<std::uint64_t>(std::numeric_limits<long>::max()) ||
        std::fseek(file_.get(), static_cast<long>(offset), SEEK_SET) != 0)
        return std::nullopt;
    std::string bytes(count, '\0');
    const std::size_t read = std::fread(bytes.data(), 1, count, file_.get());
    if (std::ferror(file_.get())) {
        // The stream's error flag stays set until cleared; clearing it keeps a later ReadAt from
        // failing because of this one.
        std::clearerr(file_.get());
        return std::nullopt;
    }
    // At end of file fread returns fewer bytes, and the string is shortened to match.
    bytes.resize(read);
    return bytes;
}

void FirmwareFile::Close()
{
    file_.reset();
    size_ = 0;
}
