#pragma once
// The library's binary data file: a header of HeaderSize bytes, then
// records of RecordSize bytes each, addressed by number. The record count
// follows from the file's length; bytes past the last whole record are
// ignored. Offsets are signed 32-bit, so a file holds at most 2^31 - 1
// bytes. With Buffered on, the header and the last record touched are kept
// in memory. Every failure throws EBinFileError. One thread at a time;
// other processes are admitted or refused by the sharing chosen at Open.
#include "base/files/DateTimeX.h"
#include "base/files/EBinFileError.h"
#include "base/text/TKestrumString.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace TKestrumFuncs {

class TBinFile {
public:
    // OpenMode bits. Writing and creating imply reading; creating implies writing.
    static constexpr std::int32_t omRead = 1;
    static constexpr std::int32_t omWrite = 2;
    static constexpr std::int32_t omCreateOrTruncate = 4;
    static constexpr std::int32_t omCreateWhenMissing = 8;
    // ShareMode bits: what others are denied; smAutomatic denies writing
    // when this opener writes, else nothing, and overrides the other two.
    static constexpr std::int32_t smDenyRead = 1;
    static constexpr std::int32_t smDenyWrite = 2;
    static constexpr std::int32_t smAutomatic = 8;

    const std::uint32_t HeaderSize;
    const std::uint32_t RecordSize;
    // The record ReadRecord and WriteRecord without an index use; -1 while
    // closed, 0 after Open. Callers move through the file by setting it.
    std::int32_t RecNo = -1;
    bool Buffered = true;

    // Touches no file.
    TBinFile(unsigned HeaderSize, unsigned RecordSize);
    virtual ~TBinFile();
    TBinFile(const TBinFile&) = delete;
    TBinFile& operator=(const TBinFile&) = delete;

    // origin 0 start, 1 current, 2 end; the stream's result, 0 on success.
    virtual int Seek(std::int32_t offset, int origin);
    // At the current position; the number of bytes moved.
    virtual unsigned Read(void* buffer, unsigned n);
    virtual unsigned Write(const void* buffer, unsigned n);
    virtual void ReadHeader(void* buffer);
    virtual void WriteHeader(void* buffer);
    virtual void ReadRecord(void* buffer);
    virtual void WriteRecord(void* buffer);
    // Straight between the file and buffer, past the kept copies.
    virtual void ReadRecord(void* buffer, std::int32_t index);
    virtual void WriteRecord(void* buffer, std::int32_t index);
    // On an open file: RecNo back to 0 and the copies dropped, nothing reopened.
    virtual void Open();
    virtual void Close();
    // The stream's data committed to stable storage.
    virtual void Flush();
    virtual bool Opened();
    // Drops the kept copies: the next reads go to the file.
    virtual void Refresh();
    // Closes, then deletes the file.
    virtual void Remove();

    const TKestrumString& fGetFileName() const { return FileName; }
    // Closes; leading and trailing TAB, LF, CR and space are dropped.
    void fSetFileName(TKestrumString value);
    std::int32_t fGetOpenMode() const { return OpenMode; }
    // Closes; the value normalised (see the bits above).
    void fSetOpenMode(std::int32_t value);
    std::int32_t fGetShareMode() const { return ShareMode; }
    void fSetShareMode(std::int32_t value);
    std::int32_t fGetRecCount();
    void fSetRecCount(std::int32_t n);
    // -1 for a position past 2^31 - 1.
    std::int32_t fGetCursPos();
    void fSetCursPos(std::int32_t pos);
    // Whether a file of that name exists (ExistFile); open or closed alike.
    bool fGetExists() const;
    // -1 for a file longer than 2^31 - 1 bytes.
    std::int32_t fGetFileSize();
    void fSetFileSize(std::int32_t size);
    // The last-write time, local, in 2-second steps.
    DateTimeX fGetFileTime();
    void fSetFileTime(DateTimeX value);
    // faReadOnly 0x01, faHidden 0x02, faSysFile 0x04, faDirectory 0x10,
    // faArchive 0x20 (platform/system/FileSystem.h); open or closed alike.
    int fGetFileAttr();
    void fSetFileAttr(int attr);

private:
    std::FILE* _Stream = nullptr;
    std::int32_t OpenMode = omRead;
    std::int32_t ShareMode = smAutomatic;
    std::int32_t _BufferedRecNo = -1;
    std::vector<unsigned char> _Header;
    std::vector<unsigned char> _Record;
    bool _HeaderValid = false;
    TKestrumString FileName;

    [[noreturn]] void _Throw(TErrorCode code, int errorNumber = 0) const;
    void _NeedOpen() const;
    void _NeedWritable() const;
    std::FILE* _OpenStream(const char* mode) const;
    // The record's offset; code 8 for a negative number or one whose record
    // would end past the 32-bit offset range.
    std::int32_t _RecordOffset(std::int32_t index) const;
    bool _ReadAt(std::int32_t offset, void* buffer, unsigned n);
    bool _WriteAt(std::int32_t offset, const void* buffer, unsigned n);
    void _Resize(long long length);
    static std::int32_t _Normalised(std::int32_t openMode);
};

}  // namespace TKestrumFuncs
