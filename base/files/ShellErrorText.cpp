/*
 * Maps Windows shell-execute error codes to short localised texts through a keyed table.
 */
#include "base/files/ShellErrorText.h"

#include "base/text/InterfaceText.h"
#include "base/text/TAppLang.h"

namespace TBinFileFuncs {

namespace {

using TKestrumFuncs::TInterfaceText;

// Keyed by the shell's error number; codes 0 and 8 both report a lack of memory.
const TInterfaceText ShellErrorTexts[] = {
    {0, "Out of memory or resources.", "内存不够", "記憶體不夠"},
    {2, "File was not found.", "文件没找到", "檔案沒找到"},
    {3, "Path was not found.", "路径(文件夹)没找到", "路徑沒找到"},
    {5, "Access denied.", "拒绝访问", "拒絕訪問"},
    {8, "There was not enough memory to complete the operation.", "内存不够", "記憶體不夠"},
    {11, "The .EXE file is invalid.", "文件已经损坏", "檔案已經損壞"},
    {26, "A sharing violation occurred.", "文件共享错误", "檔案共用錯誤"},
    {27, "Filename association is incomplete or invalid.", "文件关联错误", "檔案關聯錯誤"},
    {28, "DDE transaction timed out.", "DDE 事务处理超时", "DDE 事務處理超時"},
    {29, "DDE transaction failed.", "DDE 事务处理失败", "DDE 事務處理失敗"},
    {30, "DDE transaction busy.", "DDE 错误：DDE 正在忙于其它事务处理", "DDE 錯誤：DDE 正在忙於其他事務處理"},
    {31, "There is no application associated with the given filename extension.", "不能找到文件的关联",
     "不能找到檔案的關聯"},
    {32, "The specified dynamic-link library was not found.", "需要的 DLL 文件不存在", "需要的 DLL 文件不存在"},
};

}  // namespace

// The table's text is converted from GBK by AppLang before it is returned.
TKestrumFuncs::TKestrumString GetShErrInfo(int code)
{
    return TKestrumFuncs::AppLang.FromGBK(TKestrumFuncs::InterfaceText(ShellErrorTexts, code));
}

}  // namespace TBinFileFuncs
