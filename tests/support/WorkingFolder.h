#pragma once
// A temporary folder made the current one while the object lives, as the
// program writes its settings file into its current directory.
#include "tests/support/TestFolder.h"

#include <filesystem>
#include <string>

class WorkingFolder : public TestFolder {
public:
    WorkingFolder();
    ~WorkingFolder();

    std::string settingsFile() const { return *this / "recvcfg.ini"; }

private:
    std::filesystem::path previous_;
};
