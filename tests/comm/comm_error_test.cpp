#include "comm/EComm32Error.h"

#include "base/text/TAppLang.h"
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

using KestrumComm32::EComm32Error;

namespace {

// Sets the interface language for one test and puts it back.
class LanguageScope {
public:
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

INSTANTIATE_TEST_SUITE_P(
    CodesAndLanguages, EComm32ErrorText,
    testing::Values(ErrorTextCase{1, 0, "Unknown error"}, ErrorTextCase{1, 4, "Cannot open COM port"},
                    ErrorTextCase{1, 15, "Unknown error"}, ErrorTextCase{1, 14, "Cannot close COM port write thread"},
                    ErrorTextCase{2, 0, "未知错误"}, ErrorTextCase{2, 4, "不能打开端口"}, ErrorTextCase{2, 15, "未知错误"},
                    ErrorTextCase{3, 0, "未知錯誤"}, ErrorTextCase{3, 4, "不能打開埠"}, ErrorTextCase{3, 15, "未知錯誤"},
                    ErrorTextCase{3, 11, "不能創建埠讀執行緒"}, ErrorTextCase{7, 4, "Cannot open COM port"}));

TEST(EComm32Error, CopiesKeepMessageAndCode)
{
    LanguageScope language(1);
    try {
        throw EComm32Error(13);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Cannot close COM port read thread");
        EXPECT_EQ(dynamic_cast<const EComm32Error&>(e).ErrorCode, 13);
    }
}
