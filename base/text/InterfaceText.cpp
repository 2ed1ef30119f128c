/*
 * Picks a row's text by AppLang's language type, passing the Chinese columns through
 * platform::gbk, and looks rows up by code with a fallback.
 */
#include "base/text/InterfaceText.h"

#include "base/text/TAppLang.h"
#include "platform/text/TextCodec.h"

namespace TKestrumFuncs {

TKestrumString InterfaceText(const TInterfaceText& row)
{
    switch (AppLang.LangType) {
    case 2:
        return TKestrumString(platform::gbk(row.Simplified));
    case 3:
        return TKestrumString(platform::gbk(row.Traditional));
    default:
        return TKestrumString(row.English);
    }
}

TKestrumString InterfaceText(std::span<const TInterfaceText> rows, int code, const TInterfaceText& fallback)
{
    // With duplicate codes the first row wins.
    for (const TInterfaceText& row : rows)
        if (row.Code == code)
            return InterfaceText(row);
    return InterfaceText(fallback);
}

}  // namespace TKestrumFuncs
