#pragma once
// The firmware file an upgrade sends, open for reading from the start to
// the end of the upgrade. Reads go by offset, so a block can be read again.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

class FirmwareFile {
public:
    // True when path names a regular file that could be opened; its size
    // is taken then.
    bool Open(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    std::uint64_t Size() const { return size_; }
    // Up to count bytes from offset: fewer only at the file's end; none
    // when the read failed.
    std::optional<std::string> ReadAt(std::uint64_t offset, std::size_t count);
    void Close();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
    std::uint64_t size_ = 0;
};
