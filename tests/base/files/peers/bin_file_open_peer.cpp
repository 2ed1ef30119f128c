// Opens a file as another program would, for the sharing tests. Usage:
//   bin_file_open_peer PATH OPEN_MODE SHARE_MODE
// Prints "admitted", "refused" when the sharing refuses the open, or "failed"
// for anything else; the file is closed again before it prints.
#include "base/files/TBinFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace {

using TKestrumFuncs::EBinFileError;
using TKestrumFuncs::TBinFile;
using TKestrumFuncs::TKestrumString;

const char* openingOutcome(const char* path, std::int32_t openMode, std::int32_t shareMode)
{
    try {
        TBinFile file(0, 1);
        file.fSetFileName(TKestrumString(path));
        file.fSetOpenMode(openMode);
        file.fSetShareMode(shareMode);
        file.Open();
        return "admitted";
    } catch (const EBinFileError& e) {
        return e.ErrorCode == 2 && e.ErrNo == EACCES ? "refused" : "failed";
    }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    std::puts(openingOutcome(argv[1], std::atoi(argv[2]), std::atoi(argv[3])));
    return 0;
}
