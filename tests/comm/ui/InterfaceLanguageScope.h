/*
 * The constructor saves six fields of the global AppLang before fSetLangType and fSetCvtBig5
 * change them. The destructor assigns the saved values straight back to the fields instead of
 * calling the setters. Copying is deleted, so each snapshot is restored by exactly one object.
 */
#pragma once
// Sets AppLang's interface language by hand for one test and puts every
// field of it back afterwards.
#include "base/text/TAppLang.h"

class InterfaceLanguageScope {
public:
    explicit InterfaceLanguageScope(TKestrumFuncs::TLangType type, bool convertToBig5 = true)
        : langType_(lang().LangType), fontName_(lang().FontName), charset_(lang().Charset),
          fontSize_(lang().FontSize), detectType_(lang().DetectType), cvtBig5_(lang().CvtBig5)
    {
        lang().fSetLangType(type);
        lang().fSetCvtBig5(convertToBig5);
    }
    ~InterfaceLanguageScope()
    {
        lang().LangType = langType_;
        lang().FontName = fontName_;
        lang().Charset = charset_;
        lang().FontSize = fontSize_;
        lang().DetectType = detectType_;
        lang().CvtBig5 = cvtBig5_;
    }
    InterfaceLanguageScope(const InterfaceLanguageScope&) = delete;
    InterfaceLanguageScope& operator=(const InterfaceLanguageScope&) = delete;

private:
    static TKestrumFuncs::TAppLang& lang() { return TKestrumFuncs::AppLang; }

    TKestrumFuncs::TLangType langType_;
    TKestrumFuncs::TKestrumString fontName_;
    std::uint8_t charset_;
    std::int32_t fontSize_;
    TKestrumFuncs::TDetectType detectType_;
    bool cvtBig5_;
};
