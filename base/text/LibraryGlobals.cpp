// The library's two globals live here, in this order, so the locale is
// built before the language object and outlives it.
#include "base/text/LibraryStartup.h"
#include "base/text/TAppLang.h"
#include "base/text/TStringLocale.h"

#include <new>

namespace TKestrumFuncs {
namespace {

// Storage that is ready before any dynamic initialisation; the objects in it
// are built and destroyed by the start-up counter.
template <typename T>
union GlobalSlot {
    constexpr GlobalSlot() : unused() {}
    ~GlobalSlot() {}
    char unused;
    T value;
};

constinit GlobalSlot<TStringLocale> sysLocaleSlot;
constinit GlobalSlot<TAppLang> appLangSlot;
constinit int startupCount = 0;

}  // namespace

constinit TStringLocale& _SysLocale = sysLocaleSlot.value;
constinit TAppLang& AppLang = appLangSlot.value;

TLibraryStartup::TLibraryStartup()
{
    if (startupCount++ == 0) {
        new (&sysLocaleSlot.value) TStringLocale();
        new (&appLangSlot.value) TAppLang();
    }
}

TLibraryStartup::~TLibraryStartup()
{
    if (--startupCount == 0) {
        appLangSlot.value.~TAppLang();
        sysLocaleSlot.value.~TStringLocale();
    }
}

}  // namespace TKestrumFuncs
