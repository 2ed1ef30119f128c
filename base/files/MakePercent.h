#pragma once
#include <cstdint>

namespace TBinFileFuncs {

// value as a percentage of total, 0 to 100 (0 for a total of 0). Totals
// above 10,000 divide by total / 100, truncated first.
std::uint32_t MakePercent(std::uint32_t value, std::uint32_t total);

}  // namespace TBinFileFuncs
