#include "base/text/TAppLang.h"
#include "base/text/TStringLocale.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TKestrumFuncs;

// Built during static initialisation of this file, which may run before
// that of the file holding the globals: they must be alive already.
const std::string fontNameAtStartup = AnsiString(AppLang.FontName);
const std::uint32_t lcidAtStartup = _SysLocale.Lcid;

TEST(LibraryGlobals, AreBuiltBeforeStaticObjectsOfOtherFilesUseThem)
{
    EXPECT_NE(lcidAtStartup, 0u);
    EXPECT_EQ(lcidAtStartup, _SysLocale.Lcid);
    EXPECT_EQ(fontNameAtStartup, AnsiString(AppLang.FontName));
    EXPECT_FALSE(fontNameAtStartup.empty());
}

TEST(LibraryGlobals, LanguageObjectsFontNameIsOnTheDefaultLocale)
{
    EXPECT_EQ(AppLang.FontName.Locale, &_SysLocale);
}

}  // namespace
