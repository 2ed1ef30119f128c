#pragma once
// A fresh temporary folder for the life of the object, removed with all it
// holds; tests name their files inside it and check nothing lands outside.
#include <filesystem>
#include <string>
#include <vector>

// The whole content of a file, empty when it cannot be read.
std::string fileContent(const std::filesystem::path& path);

class TestFolder {
public:
    explicit TestFolder(const std::string& prefix = "rovanta-files");
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The path of a name inside the folder, as text.
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& content) const;
    // Every entry below the folder, relative, sorted.
    std::vector<std::string> entries() const;
    static std::vector<std::string> entriesOf(const std::filesystem::path& folder);

private:
    std::filesystem::path path_;
};
