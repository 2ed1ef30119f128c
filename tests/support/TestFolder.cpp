#include "tests/support/TestFolder.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <sys/stat.h>

namespace {

// Lower-case hexadecimal only: the program looks for markers in paths
// ("GM", ".rfw", "COM"), and none can appear in such a name, so no test
// passes or fails on the luck of its folder's name.
std::string randomHex(std::random_device& source, int length)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < length; ++i)
        text += kDigits[source() % 16];
    return text;
}

}  // namespace

TestFolder::TestFolder(const std::string& prefix)
{
    std::random_device source;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate =
            std::filesystem::temp_directory_path() / (prefix + "-" + randomHex(source, 12));
        // mkdir fails on any name already taken, a planted link included.
        if (::mkdir(candidate.c_str(), 0700) == 0) {
            path_ = candidate;
            return;
        }
        if (errno != EEXIST)
            break;
    }
    throw std::runtime_error("cannot make a temporary folder");
}

TestFolder::~TestFolder()
{
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
    std::filesystem::remove_all(path_, ignored);
}

std::string fileContent(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::string TestFolder::read(const std::string& name) const
{
    return fileContent(path_ / name);
}

void TestFolder::write(const std::string& name, const std::string& content) const
{
    std::ofstream(path_ / name, std::ios::binary) << content;
}

std::vector<std::string> TestFolder::entries() const
{
    return entriesOf(path_);
}

std::vector<std::string> TestFolder::entriesOf(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    std::sort(names.begin(), names.end());
    return names;
}
