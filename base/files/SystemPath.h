#pragma once
// The system's form of a library path: either separator accepted, the
// trail bytes of the path's own locale left alone.
#include "base/text/TKestrumString.h"

#include <string>

namespace TKestrumFuncs {

std::string SystemPath(const TKestrumString& path);

}  // namespace TKestrumFuncs
