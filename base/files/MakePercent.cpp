#include "base/files/MakePercent.h"

#include <algorithm>

namespace TBinFileFuncs {

namespace {

constexpr std::uint32_t ExactDivisionLimit = 10000;

}  // namespace

std::uint32_t MakePercent(std::uint32_t value, std::uint32_t total)
{
    if (total == 0)
        return 0;
    // A wide product: value x 100 does not fit 32 bits for values above 42,949,672.
    const std::uint64_t percent =
        total <= ExactDivisionLimit ? std::uint64_t(value) * 100 / total : value / (total / 100);
    return std::uint32_t(std::min<std::uint64_t>(percent, 100));
}

}  // namespace TBinFileFuncs
