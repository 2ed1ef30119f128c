#pragma once
// A list of UTF-16 strings; see KestrumStringListOf.h. Positions in code
// units; names are upper-cased code unit by code unit.
#include "base/text/KestrumStringListOf.h"
#include "base/text/TKestrumWideString.h"

namespace TKestrumFuncs {

class TKestrumWideStringList : public TKestrumStringListOf<TKestrumWideString> {
public:
    using TKestrumStringListOf::TKestrumStringListOf;
    TKestrumWideStringList(const TKestrumWideStringList& source) : TKestrumStringListOf(source) {}
};

}  // namespace TKestrumFuncs
