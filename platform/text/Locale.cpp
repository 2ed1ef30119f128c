#include "platform/text/Locale.h"

#include <unicode/uloc.h>

#include <cstdlib>
#include <string>

namespace platform {
namespace {

std::string environmentLocale()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value)
            return value;
    }
    return {};
}

// "zh_CN.GBK@euro" -> "zh_CN"
std::string withoutCodesetAndModifier(const std::string& name)
{
    return name.substr(0, name.find_first_of(".@"));
}

// The locale's language and country; a locale given without its country
// ("zh", "en") gets its most likely one.
std::string languageAndCountry(const std::string& name)
{
    UErrorCode status = U_ZERO_ERROR;
    char likely[ULOC_FULLNAME_CAPACITY] = {};
    uloc_addLikelySubtags(name.c_str(), likely, sizeof likely, &status);
    const char* full = U_SUCCESS(status) ? likely : name.c_str();
    char language[ULOC_LANG_CAPACITY] = {};
    char country[ULOC_COUNTRY_CAPACITY] = {};
    status = U_ZERO_ERROR;
    uloc_getLanguage(full, language, sizeof language, &status);
    uloc_getCountry(full, country, sizeof country, &status);
    if (U_FAILURE(status))
        return name;
    return *country ? std::string(language) + "_" + country : std::string(language);
}

struct CodePageRule {
    std::uint16_t primaryLanguage;
    std::uint32_t codePage;
};

// Default ANSI code pages by primary language; Chinese is decided by the
// sub-language before this table is read.
constexpr CodePageRule codePageRules[] = {
    {0x01, 1256}, {0x02, 1251}, {0x03, 1252}, {0x05, 1250}, {0x06, 1252}, {0x07, 1252},
    {0x08, 1253}, {0x09, 1252}, {0x0A, 1252}, {0x0B, 1252}, {0x0C, 1252}, {0x0D, 1255},
    {0x0E, 1250}, {0x0F, 1252}, {0x10, 1252}, {0x11, 932},  {0x12, 949},  {0x13, 1252},
    {0x14, 1252}, {0x15, 1250}, {0x16, 1252}, {0x18, 1250}, {0x19, 1251}, {0x1A, 1250},
    {0x1B, 1250}, {0x1C, 1250}, {0x1D, 1252}, {0x1E, 874},  {0x1F, 1254}, {0x20, 1256},
    {0x21, 1252}, {0x22, 1251}, {0x23, 1251}, {0x24, 1250}, {0x25, 1257}, {0x26, 1257},
    {0x27, 1257}, {0x29, 1256}, {0x2A, 1258}, {0x2C, 1254}, {0x2D, 1252}, {0x2F, 1251},
    {0x36, 1252}, {0x38, 1252}, {0x3E, 1252}, {0x3F, 1251}, {0x40, 1251}, {0x41, 1252},
    {0x43, 1254}, {0x44, 1251}, {0x50, 1251},
};

// Serbian and Bosnian in Cyrillic script share the primary language of
// Croatian but use the Cyrillic code page.
bool isCyrillicSerbianOrBosnian(std::uint32_t lcid)
{
    const std::uint32_t subLanguage = (lcid & 0xFFFF) >> 10;
    return (lcid & 0x3FF) == 0x1A && (subLanguage == 3 || subLanguage == 7 || subLanguage == 8 ||
                                      subLanguage == 10 || subLanguage == 12);
}

}  // namespace

std::string localeName()
{
    const std::string name = withoutCodesetAndModifier(environmentLocale());
    return name == "C" || name == "POSIX" ? std::string() : name;
}

std::uint32_t threadLocale()
{
    const std::string name = localeName();
    if (name.empty())
        return 0;
    const std::uint32_t lcid = uloc_getLCID(languageAndCountry(name).c_str());
    return lcid ? lcid : uloc_getLCID(name.c_str());
}

std::uint16_t systemDefaultLangId()
{
    return std::uint16_t(threadLocale() & 0xFFFF);
}

std::uint32_t localeAnsiCodePage(std::uint32_t lcid)
{
    const std::uint16_t primaryLanguage = lcid & 0x3FF;
    if (primaryLanguage == 0x04) {
        const std::uint32_t subLanguage = (lcid & 0xFFFF) >> 10;
        // PRC and Singapore write GBK; Taiwan, Hong Kong and Macau Big5.
        return subLanguage == 2 || subLanguage == 4 ? 936 : 950;
    }
    if (isCyrillicSerbianOrBosnian(lcid))
        return 1251;
    for (const CodePageRule& rule : codePageRules) {
        if (rule.primaryLanguage == primaryLanguage)
            return rule.codePage;
    }
    return 0;
}

std::uint32_t systemAnsiCodePage()
{
    const std::uint32_t codePage = localeAnsiCodePage(threadLocale());
    return codePage ? codePage : 1252;
}

}  // namespace platform
