#include "comm/EComm32Error.h"

#include "base/text/TAppLang.h"
#include "base/text/TKestrumString.h"
#include "platform/TextCodec.h"

namespace KestrumComm32 {

namespace {

struct TErrorText {
    TErrorCode code;
    const char* text;  // UTF-8; null ends the table
};

const TErrorText EnglishTexts[] = {
    {1, "Out of memory"},
    {2, "Cannot initialize read buffer"},
    {3, "Cannot initialize write buffer"},
    {4, "Cannot open COM port"},
    {5, "Cannot set comm-mask"},
    {6, "Cannot set COM port buffer size"},
    {7, "Cannot read COM port parameters"},
    {8, "Cannot set COM port parameters"},
    {9, "Cannot create COM port asynchronize read event"},
    {10, "Cannot create COM port asynchronize write event"},
    {11, "Cannot create COM port read thread"},
    {12, "Cannot create COM port write thread"},
    {13, "Cannot close COM port read thread"},
    {14, "Cannot close COM port write thread"},
    {0, nullptr},
};

const TErrorText SimplifiedTexts[] = {
    {1, "内存不够"},
    {2, "不能初始化读缓存"},
    {3, "不能初始化写缓存"},
    {4, "不能打开端口"},
    {5, "不能设置端口事件MASK"},
    {6, "不能设置端口缓存"},
    {7, "不能得到端口参数"},
    {8, "不能设置端口参数"},
    {9, "不能创建端口异步读事件"},
    {10, "不能创建端口异步写事件"},
    {11, "不能创建端口读线程"},
    {12, "不能创建端口写线程"},
    {13, "不能关闭端口读线程"},
    {14, "不能关闭端口写线程"},
    {0, nullptr},
};

const TErrorText TraditionalTexts[] = {
    {1, "記憶體不夠"},
    {2, "不能初始化讀緩存"},
    {3, "不能初始化寫緩存"},
    {4, "不能打開埠"},
    {5, "不能設置埠事件MASK"},
    {6, "不能設置埠緩存"},
    {7, "不能得到埠參數"},
    {8, "不能設置埠參數"},
    {9, "不能創建埠非同步讀事件"},
    {10, "不能創建埠非同步寫事件"},
    {11, "不能創建埠讀執行緒"},
    {12, "不能創建埠寫執行緒"},
    {13, "不能關閉埠讀執行緒"},
    {14, "不能關閉埠寫執行緒"},
    {0, nullptr},
};

// The text of the code in the interface language, GBK-encoded.
AnsiString errorText(TErrorCode code)
{
    const TErrorText* table = EnglishTexts;
    const char* fallback = "Unknown error";
    switch (TKestrumFuncs::AppLang.LangType) {
    case 2:
        table = SimplifiedTexts;
        fallback = "未知错误";
        break;
    case 3:
        table = TraditionalTexts;
        fallback = "未知錯誤";
        break;
    default:
        break;
    }
    for (const TErrorText* row = table; row->text; ++row)
        if (row->code == code)
            return platform::gbk(row->text);
    return platform::gbk(fallback);
}

AnsiString inInterfaceLanguage(const AnsiString& gbkText)
{
    return TKestrumFuncs::AppLang.FromGBK(TKestrumFuncs::TKestrumString(gbkText));
}

}  // namespace

EComm32Error::EComm32Error(TErrorCode code)
    : Exception(inInterfaceLanguage(errorText(code)), TKestrumFuncs::AppLang.TextCodePage()), ErrorCode(code)
{
}

}  // namespace KestrumComm32
