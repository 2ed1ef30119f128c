/*
 * Builds the localised message of EBinFileError from three tables: the record file's failure texts
 * keyed by code, a label, and the system's error texts keyed by errno. Each entry carries English,
 * simplified Chinese and traditional Chinese text. InterfaceText turns the chosen entries into
 * text, and AppLang.FromGBK converts the assembled message for display. The exception keeps the
 * code, errno and file name beside that message.
 */
#include "base/files/EBinFileError.h"

#include "base/text/InterfaceText.h"
#include "base/text/TAppLang.h"

#include <cerrno>

namespace TKestrumFuncs {

namespace {

// The first field of each entry is the TErrorCode that it answers.
const TInterfaceText FailureTexts[] = {
    {1, "FileName property is Empty", "文件名属性为空", "檔案名屬性爲空"},
    {2, "Cannot open file", "不能打开文件", "不能打開檔案"},
    {3, "Cannot create file", "不能建新文件", "不能建新檔案"},
    {4, "Read file head error", "读文件头错误", "讀檔案頭錯誤"},
    {5, "Write file head error", "写文件头错误", "寫檔案頭錯誤"},
    {6, "Read record error", "读文件记录错误", "讀檔案記錄錯誤"},
    {7, "Write record error", "写文件记录错误", "寫檔案記錄錯誤"},
    {8, "Invalid record Number", "记录号错误", "記錄號錯誤"},
    {9, "Cannot read file before activated", "文件没打开，不能读写", "檔案沒打開，不能讀寫"},
    {10, "Cannot write readonly-mode opened file", "不能写只读模式打开的文件", "不能寫唯讀模式打開的檔案"},
    {11, "Change file size error", "改变文件长度失败", "改變檔案長度失敗"},
    {12, "Cannot delete file", "不能删除文件", "不能刪除檔案"},
    {13, "Cannot get file attrib", "不能得到文件属性", "不能得到檔案屬性"},
    {14, "Cannot modify file attrib", "不能修改文件属性", "不能修改檔案屬性"},
};

// Introduces the system-error line of a message.
const TInterfaceText ErrorInformationLabel{0, "Error Information", "错误信息", "錯誤資訊"};

// The system's error texts, keyed by errno. A missing directory reports
// ENOENT like a missing file; ENOTDIR stands for "path not found".
const TInterfaceText SystemErrorTexts[] = {
    {ENOSYS, "Invalid function number", "无效的功能号", "無效的功能號"},
    {ENOENT, "File not found", "文件或文件夹不存在", "檔案或子目錄不存在"},
    {ENOTDIR, "Path not found", "路径(文件夹)不存在", "路徑不存在"},
    {EMFILE, "Too many open files", "打开的文件太多", "打開的檔案太多"},
    {EACCES, "Permission denied", "拒绝访问", "拒絕訪問"},
    {EISDIR, "Permission denied", "拒绝访问", "拒絕訪問"},
    {EBADF, "Bad file number", "无效的文件号", "無效的檔案號"},
    {ENOMEM, "Not enough memory", "内存不够", "記憶體不夠"},
    {EFAULT, "Invalid memory block address", "无效的内存块地址", "無效的記憶體塊位址"},
    {ENODEV, "Invalid drive specified", "无效的驱动器", "無效的驅動器"},
    {EINVAL, "Invalid argument", "无效参数", "無效參數"},
    {E2BIG, "Arg list too long", "参数表太长", "參數表太長"},
    {ENOEXEC, "Exec format error", "执行(文件)格式错误", "執行(檔案)格式錯誤"},
    {EXDEV, "Cross-device link", "有交叉的链", "有交叉的鏈"},
    {ENFILE, "Too many open files", "文件打开太多", "檔案打開太多"},
    {ECHILD, "No child process", "没有子进程", "沒有子進程"},
    {ENOSPC, "No space left on device", "设备没有剩余空间了", "設備沒有剩餘空間了"},
    {ESPIPE, "Illegal seek", "非法搜寻", "非法搜尋"},
    {EROFS, "Read-only file system", "只读的文件系统", "唯讀的檔案系統"},
    {EPIPE, "Broken pipe", "管道已损坏", "管道已損壞"},
    {EDOM, "Math argument", "数学(函数)参数错误", "數學(函數)參數錯誤"},
    {ERANGE, "Result too large", "结果太大", "結果太大"},
    {EEXIST, "File already exists", "文件已经存在", "檔案已經存在"},
    {EDEADLK, "Locking violation", "试图访问加锁的资源", "試圖訪問加鎖的資源"},
    {EPERM, "Operation not permitted", "不允许的操作", "不允許的操作"},
    {EINTR, "Interrupted function call", "函数调用失败", "函數調用失敗"},
    {EIO, "Input/output error", "输入/输出(I/O)错误", "輸入/輸出(I/O)錯誤"},
    {ENXIO, "No such device or address", "设备或地址不存在", "設備或地址不存在"},
    {EAGAIN, "Resource temporarily unavailable", "资源暂时不可用", "資源暫時不可用"},
    {EBUSY, "Resource busy", "资源忙", "資源忙"},
    {ENAMETOOLONG, "Filename too long", "文件名太长", "檔案名太長"},
    {ENOTEMPTY, "Directory not empty", "文件夹有内容(子目录非空)", "子目錄非空"},
};

// Example: code 2, file "data.bin" and errno ENOENT give, in English, Cannot open file:"data.bin",
// then CR LF, then Error Information: File not found.
TKestrumString InterfaceMessage(const TKestrumString& fileName, TErrorCode code, int errorNumber)
{
    TKestrumString message = InterfaceText(FailureTexts, code);
    // An empty file name adds no quoted part, as with code 1.
    if (fileName.Buf[0] != '\0')
        message += ":\"" + fileName + TKestrumString("\"");
    // An errno of 0 means that no system call failed, so the second line is left out.
    if (errorNumber != 0)
        message += "\r\n" + InterfaceText(ErrorInformationLabel) + TKestrumString(": ") +
                   InterfaceText(SystemErrorTexts, errorNumber);
    // The parts are joined in GBK and converted once, at the end.
    return AppLang.FromGBK(message);
}

}  // namespace

// The message is complete before Exception is constructed. The fields keep the raw code, errno and
// name for callers that test those values rather than the text.
EBinFileError::EBinFileError(TKestrumString FileName, TErrorCode code, int errorNumber)
    : Exception(AnsiString(InterfaceMessage(FileName, code, errorNumber))),
      ErrorCode(code),
      ErrNo(errorNumber),
      FileName(FileName)
{
}

}  // namespace TKestrumFuncs
