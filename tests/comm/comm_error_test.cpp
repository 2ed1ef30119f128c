/*
 * Checks the engine's error exception: each code carries a message in the interface language set
 * in TKestrumFuncs::AppLang, encoded as Big5 for language 3 and GBK otherwise, plus an optional
 * system error. LanguageScope sets the language for one test and puts it back, the parameterized
 * cases compare message bytes and their decoding to UTF-8, and the other tests check that texts
 * differ per code and that caught errors keep code and system error.
 */
#include "comm/EComm32Error.h"

#include "base/text/TAppLang.h"
#include "platform/text/TextCodec.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <system_error>

using KestrumComm32::EComm32Error;

namespace {

// Sets the interface language for one test and puts it back.
class LanguageScope {
public:
    // CvtBig5 is forced on as well, and both values come back when the scope ends.
    explicit LanguageScope(TKestrumFuncs::TLangType type) : saved_(TKestrumFuncs::AppLang.LangType), savedCvt_(TKestrumFuncs::AppLang.CvtBig5)
    {
        TKestrumFuncs::AppLang.LangType = type;
        TKestrumFuncs::AppLang.CvtBig5 = true;
    }
    ~LanguageScope()
    {
        TKestrumFuncs::AppLang.LangType = saved_;
        TKestrumFuncs::AppLang.CvtBig5 = savedCvt_;
    }

private:
    TKestrumFuncs::TLangType saved_;
    bool savedCvt_;
};

struct ErrorTextCase {
    int langType;
    int code;
    const char* utf8;  // the text as the user reads it
};

class EComm32ErrorText : public testing::TestWithParam<ErrorTextCase> {};

// Traditional texts reach the user as Big5, the others as GBK.
std::string shown(int langType, const char* utf8)
{
    return langType == 3 ? platform::utf8ToCodePage(utf8, platform::CodePageBig5) : platform::gbk(utf8);
}

}  // namespace

TEST_P(EComm32ErrorText, CarriesTheCodeAndTheTextOfTheInterfaceLanguage)
{
    const ErrorTextCase c = GetParam();
    LanguageScope language(static_cast<TKestrumFuncs::TLangType>(c.langType));
    const EComm32Error error(static_cast<KestrumComm32::TErrorCode>(c.code));
    EXPECT_EQ(error.ErrorCode, c.code);
    EXPECT_EQ(error.Message(), shown(c.langType, c.utf8));
    EXPECT_EQ(platform::codePageToUtf8(error.Message(), error.MessageCodePage()), c.utf8) << "read back as written";
}

// Codes 0 and 15 both give the unknown-error text, and language 7 falls back to English.
INSTANTIATE_TEST_SUITE_P(
    CodesAndLanguages, EComm32ErrorText,
    testing::Values(ErrorTextCase{1, 0, "Unknown error"}, ErrorTextCase{1, 4, "Cannot open COM port"},
                    ErrorTextCase{1, 15, "Unknown error"}, ErrorTextCase{1, 14, "Cannot close COM port write thread"},
                    ErrorTextCase{2, 0, "未知错误"}, ErrorTextCase{2, 4, "不能打开端口"}, ErrorTextCase{2, 15, "未知错误"},
                    ErrorTextCase{3, 0, "未知錯誤"}, ErrorTextCase{3, 4, "不能打開埠"}, ErrorTextCase{3, 15, "未知錯誤"},
                    ErrorTextCase{3, 11, "不能創建埠讀執行緒"}, ErrorTextCase{7, 4, "Cannot open COM port"}));

TEST(EComm32Error, EveryCodeHasATextOfItsOwnInEachLanguage)
{
    for (int langType : {1, 2, 3}) {
        LanguageScope language(static_cast<TKestrumFuncs::TLangType>(langType));
        // The set starts with the unknown-error text, so any code that repeats it or another
        // code's text fails its insert.
        std::set<std::string> texts{EComm32Error(0).Message()};
        for (int code = KestrumComm32::ecOutOfMemory; code <= KestrumComm32::ecCloseWriteThread; ++code)
            EXPECT_TRUE(texts.insert(EComm32Error(static_cast<KestrumComm32::TErrorCode>(code)).Message()).second)
                << "language " << langType << ", code " << code;
    }
}

TEST(EComm32Error, CopiesKeepMessageCodeAndTheSystemsErrorWhichLeavesTheMessageAlone)
{
    LanguageScope language(1);
    try {
        throw EComm32Error(KestrumComm32::ecOpenPort, std::make_error_code(std::errc::permission_denied));
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot open COM port");
        const auto& error = dynamic_cast<const EComm32Error&>(e);
        EXPECT_EQ(error.ErrorCode, 4);
        EXPECT_EQ(error.SystemError, std::errc::permission_denied);
    }
    EXPECT_FALSE(EComm32Error(KestrumComm32::ecCloseReadThread).SystemError) << "no system call behind it";
}
