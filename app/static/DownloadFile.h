#pragma once
// The file a static data download writes: created (an existing one is
// replaced) when the receiver accepts, then appended to block by block.
// Every failure is reported, so a download never runs on into a file that
// holds nothing.
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

class DownloadFile {
public:
    // True when the file could be created at path.
    bool Create(const std::string& path);
    bool IsOpen() const { return file_ != nullptr; }
    // True when all bytes were written.
    bool Append(std::string_view bytes);
    // Flushes and closes; true when everything written reached the file.
    // Closing a file that is not open succeeds.
    bool Close();

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> file_;
};
