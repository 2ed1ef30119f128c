/*
 * Builds the serial engine's exception from an error code. The code picks a row of a message
 * table, and the chosen text goes to the base exception together with the interface language's
 * code page. The code and any system error stay on the object so callers can branch on them.
 */
#include "comm/EComm32Error.h"

#include "base/text/InterfaceText.h"
#include "base/text/TAppLang.h"
#include "base/text/TKestrumString.h"

namespace KestrumComm32 {

namespace {

// There is one row per code, ecOutOfMemory to ecCloseWriteThread, each with an English text and
// two Chinese texts.
const TKestrumFuncs::TInterfaceText ErrorTexts[] = {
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

// The code's text in the interface language, as that language's bytes.
AnsiString messageOf(TErrorCode code)
{
    return TKestrumFuncs::AppLang.FromGBK(TKestrumFuncs::InterfaceText(ErrorTexts, code));
}

}  // namespace

// The message is converted before the base is built, and the language's code page is passed beside
// it so Exception can read those bytes.
EComm32Error::EComm32Error(TErrorCode code, std::error_code systemError)
    : Exception(messageOf(code), TKestrumFuncs::AppLang.TextCodePage()),
      ErrorCode(code),
      SystemError(systemError)
{
}

}  // namespace KestrumComm32
