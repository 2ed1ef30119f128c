#pragma once
// A list of 8-bit strings; see KestrumStringListOf.h. Positions in bytes;
// names are upper-cased in each item's code page, and items are compared by
// converting both sides to UTF-16.
#include "base/text/KestrumStringListOf.h"
#include "base/text/TKestrumWideString.h"

namespace TKestrumFuncs {

class TKestrumStringList : public TKestrumStringListOf<TKestrumString> {
public:
    using TKestrumStringListOf::TKestrumStringListOf;
    TKestrumStringList(const TKestrumStringList& source) : TKestrumStringListOf(source) {}
};

}  // namespace TKestrumFuncs
