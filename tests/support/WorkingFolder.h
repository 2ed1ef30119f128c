#pragma once
// A fresh temporary directory made the current one while the object lives,
// as the program writes its settings file into its current directory.
#include <filesystem>
#include <string>

class WorkingFolder {
public:
    WorkingFolder();
    ~WorkingFolder();
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string settingsFile() const { return (path_ / "recvcfg.ini").string(); }
    std::string read(const std::string& name) const;
    void write(const std::string& name, const std::string& content) const;

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};
