#include "tests/support/WorkingFolder.h"

WorkingFolder::WorkingFolder() : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(path());
}

// Back to the previous directory before the folder is removed.
WorkingFolder::~WorkingFolder()
{
    std::filesystem::current_path(previous_);
}
