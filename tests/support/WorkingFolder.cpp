#include "tests/support/WorkingFolder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

WorkingFolder::WorkingFolder() : previous_(fs::current_path())
{
    std::string pattern = (fs::temp_directory_path() / "rovanta-work-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    fs::current_path(path_);
}

WorkingFolder::~WorkingFolder()
{
    fs::current_path(previous_);
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string WorkingFolder::read(const std::string& name) const
{
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

void WorkingFolder::write(const std::string& name, const std::string& content) const
{
    std::ofstream(path_ / name, std::ios::binary) << content;
}
