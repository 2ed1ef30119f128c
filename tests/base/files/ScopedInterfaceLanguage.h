/*
 * The constructor saves the global AppLang.LangType before replacing it, and the destructor writes
 * the saved value back. Copying is deleted so the value is restored only once.
 */
#pragma once
// Sets AppLang's language type for the life of the object.
#include "base/text/TAppLang.h"

class ScopedInterfaceLanguage {
public:
    explicit ScopedInterfaceLanguage(TKestrumFuncs::TLangType type) : saved_(TKestrumFuncs::AppLang.LangType)
    {
        TKestrumFuncs::AppLang.LangType = type;
    }
    ~ScopedInterfaceLanguage() { TKestrumFuncs::AppLang.LangType = saved_; }
    ScopedInterfaceLanguage(const ScopedInterfaceLanguage&) = delete;
    ScopedInterfaceLanguage& operator=(const ScopedInterfaceLanguage&) = delete;

private:
    TKestrumFuncs::TLangType saved_;
};
