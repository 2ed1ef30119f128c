#include "comm/EComm32Error.h"

#include "base/text/TAppLang.h"
#include "base/text/TKestrumString.h"
#include "platform/TextCodec.h"

namespace KestrumComm32 {

namespace {

// One code's text in each language, UTF-8.
struct TErrorTexts {
    TErrorCode code;
    const char* english;
    const char* simplified;
    const char* traditional;
};

const TErrorTexts ErrorTexts[] = {
    {ecOutOfMemory, "Out of memory", "内存不够", "記憶體不夠"},
    {ecReadBuffer, "Cannot initialize read buffer", "不能初始化读缓存", "不能初始化讀緩存"},
    {ecWriteBuffer, "Cannot initialize write buffer", "不能初始化写缓存", "不能初始化寫緩存"},
    {ecOpenPort, "Cannot open COM port", "不能打开端口", "不能打開埠"},
    {ecCommMask, "Cannot set comm-mask", "不能设置端口事件MASK", "不能設置埠事件MASK"},
    {ecBufferSize, "Cannot set COM port buffer size", "不能设置端口缓存", "不能設置埠緩存"},
    {ecReadParameters, "Cannot read COM port parameters", "不能得到端口参数", "不能得到埠參數"},
    {ecSetParameters, "Cannot set COM port parameters", "不能设置端口参数", "不能設置埠參數"},
    {ecReadEvent, "Cannot create COM port asynchronize read event", "不能创建端口异步读事件", "不能創建埠非同步讀事件"},
    {ecWriteEvent, "Cannot create COM port asynchronize write event", "不能创建端口异步写事件", "不能創建埠非同步寫事件"},
    {ecReadThread, "Cannot create COM port read thread", "不能创建端口读线程", "不能創建埠讀執行緒"},
    {ecWriteThread, "Cannot create COM port write thread", "不能创建端口写线程", "不能創建埠寫執行緒"},
    {ecCloseReadThread, "Cannot close COM port read thread", "不能关闭端口读线程", "不能關閉埠讀執行緒"},
    {ecCloseWriteThread, "Cannot close COM port write thread", "不能关闭端口写线程", "不能關閉埠寫執行緒"},
};

const TErrorTexts UnknownErrorTexts = {0, "Unknown error", "未知错误", "未知錯誤"};

// The row's text in the interface language (2 simplified, 3 traditional
// Chinese, any other English), GBK-encoded.
AnsiString inLanguage(const TErrorTexts& row)
{
    switch (TKestrumFuncs::AppLang.LangType) {
    case 2: return platform::gbk(row.simplified);
    case 3: return platform::gbk(row.traditional);
    default: return platform::gbk(row.english);
    }
}

AnsiString errorText(TErrorCode code)
{
    for (const TErrorTexts& row : ErrorTexts)
        if (row.code == code)
            return inLanguage(row);
    return inLanguage(UnknownErrorTexts);
}

AnsiString inInterfaceLanguage(const AnsiString& gbkText)
{
    return TKestrumFuncs::AppLang.FromGBK(TKestrumFuncs::TKestrumString(gbkText));
}

}  // namespace

EComm32Error::EComm32Error(TErrorCode code, std::error_code systemError)
    : Exception(inInterfaceLanguage(errorText(code)), TKestrumFuncs::AppLang.TextCodePage()),
      ErrorCode(code),
      SystemError(systemError)
{
}

}  // namespace KestrumComm32
