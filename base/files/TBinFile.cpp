/*
 * Maps record numbers to byte offsets over a stdio stream that is opened with the chosen sharing.
 * The setters of FileName, OpenMode and ShareMode close the file first, so they belong before
 * Open. When Buffered is on, the header and one record are kept in memory; _HeaderValid and
 * _BufferedRecNo mark those copies, and Refresh drops both. Every failure goes through _Throw,
 * which names the current FileName.
 */
#include "base/files/TBinFile.h"

#include "base/files/DirectoryFuncs.h"
#include "base/files/SystemPath.h"
#include "platform/system/FileSystem.h"
#include "platform/system/SharedStream.h"

#include <cerrno>
#include <climits>
#include <cstring>

namespace TKestrumFuncs {

namespace {

// The packed date and time of Windows file systems: 2-second steps,
// years 1980 to 2107.
constexpr int FirstPackedYear = 1980;
constexpr int LastPackedYear = FirstPackedYear + 127;

// Seconds are rounded down to an even number: 13:05:37 becomes 13:05:36.
DateTimeX toPackedResolution(const platform::LocalTime& time)
{
    DateTimeX result;
    result.Assign(time.year, time.month, time.day, time.hour, time.minute, time.second / 2 * 2);
    return result;
}

// Example: smAutomatic together with smDenyRead, under omWrite, gives deny-read false and
// deny-write true; the smDenyRead bit is ignored.
platform::ShareDeny sharing(std::int32_t shareMode, std::int32_t openMode)
{
    if (shareMode & TBinFile::smAutomatic)
        return {false, (openMode & TBinFile::omWrite) != 0};
    return {(shareMode & TBinFile::smDenyRead) != 0, (shareMode & TBinFile::smDenyWrite) != 0};
}

// After normalisation, omCreateWhenMissing alone maps to "rb+", which needs an existing file; Open
// falls back to "wb+" when the file is missing.
const char* modeString(std::int32_t openMode)
{
    if (openMode & TBinFile::omCreateOrTruncate)
        return "wb+";
    return openMode & TBinFile::omWrite ? "rb+" : "rb";
}

}  // namespace

TBinFile::TBinFile(unsigned HeaderSize, unsigned RecordSize)
    : HeaderSize(HeaderSize), RecordSize(RecordSize), _Header(HeaderSize), _Record(RecordSize)
{
}

TBinFile::~TBinFile()
{
    Close();
}

void TBinFile::_Throw(TErrorCode code, int errorNumber) const
{
    throw EBinFileError(FileName, code, errorNumber);
}

void TBinFile::_NeedOpen() const
{
    if (!_Stream)
        _Throw(9);
}

// Openness is checked first, so a closed file reports 9 rather than 10.
void TBinFile::_NeedWritable() const
{
    _NeedOpen();
    if (!(OpenMode & omWrite))
        _Throw(10);
}

int TBinFile::Seek(std::int32_t offset, int origin)
{
    _NeedOpen();
    static constexpr int Origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // A bad origin fails without throwing: -1 with errno EINVAL, and the position is left unmoved.
    if (origin < 0 || origin > 2) {
        errno = EINVAL;
        return -1;
    }
    return ::fseeko(_Stream, offset, Origins[origin]);
}

unsigned TBinFile::Read(void* buffer, unsigned n)
{
    _NeedOpen();
    return unsigned(std::fread(buffer, 1, n, _Stream));
}

unsigned TBinFile::Write(const void* buffer, unsigned n)
{
    _NeedWritable();
    Refresh();  // the bytes may lie under a kept copy
    return unsigned(std::fwrite(buffer, 1, n, _Stream));
}

// True only when the seek succeeds and all n bytes arrive; a short read at the end of the file
// counts as a failure.
bool TBinFile::_ReadAt(std::int32_t offset, void* buffer, unsigned n)
{
    return ::fseeko(_Stream, offset, SEEK_SET) == 0 && std::fread(buffer, 1, n, _Stream) == n;
}

bool TBinFile::_WriteAt(std::int32_t offset, const void* buffer, unsigned n)
{
    return ::fseeko(_Stream, offset, SEEK_SET) == 0 && std::fwrite(buffer, 1, n, _Stream) == n;
}

void TBinFile::ReadHeader(void* buffer)
{
    _NeedOpen();
    if (HeaderSize == 0)
        return;
    if (!Buffered) {
        if (!_ReadAt(0, buffer, HeaderSize))
            _Throw(4);
        return;
    }
    // The header is read from the file once, until the next Refresh. _HeaderValid is set only
    // after a full read, so a failed read leaves no copy.
    if (!_HeaderValid) {
        if (!_ReadAt(0, _Header.data(), HeaderSize))
            _Throw(4);
        _HeaderValid = true;
    }
    std::memcpy(buffer, _Header.data(), HeaderSize);
}

void TBinFile::WriteHeader(void* buffer)
{
    _NeedWritable();
    if (HeaderSize == 0)
        return;
    // A failed write may leave the file's header partly changed, so the kept copy no longer
    // matches the file and is dropped.
    if (!_WriteAt(0, buffer, HeaderSize)) {
        _HeaderValid = false;
        _Throw(5);
    }
    if (Buffered) {
        std::memcpy(_Header.data(), buffer, HeaderSize);
        _HeaderValid = true;
    }
}

std::int32_t TBinFile::_RecordOffset(std::int32_t index) const
{
    // Worked in long long to avoid overflow. Example: HeaderSize 16, RecordSize 100 and index 3
    // give 316, and the record ends at 416.
    const long long offset = (long long)HeaderSize + (long long)RecordSize * index;
    if (index < 0 || offset + RecordSize > INT32_MAX)
        _Throw(8);
    return std::int32_t(offset);
}

void TBinFile::ReadRecord(void* buffer)
{
    _NeedOpen();
    // The offset is checked before the zero-size test, so a bad RecNo throws 8 even for zero-byte
    // records.
    const std::int32_t offset = _RecordOffset(RecNo);
    if (RecordSize == 0)
        return;
    if (!Buffered) {
        if (!_ReadAt(offset, buffer, RecordSize))
            _Throw(6);
        return;
    }
    // A copy is used only when it belongs to this same RecNo.
    if (_BufferedRecNo != RecNo) {
        // A short read leaves part of the buffer overwritten: no record's copy.
        _BufferedRecNo = -1;
        if (!_ReadAt(offset, _Record.data(), RecordSize))
            _Throw(6);
        _BufferedRecNo = RecNo;
    }
    std::memcpy(buffer, _Record.data(), RecordSize);
}

void TBinFile::WriteRecord(void* buffer)
{
    _NeedWritable();
    const std::int32_t offset = _RecordOffset(RecNo);
    if (RecordSize == 0)
        return;
    if (!_WriteAt(offset, buffer, RecordSize)) {
        _BufferedRecNo = -1;
        _Throw(7);
    }
    // On success, the written bytes become the kept copy for RecNo.
    if (Buffered) {
        std::memcpy(_Record.data(), buffer, RecordSize);
        _BufferedRecNo = RecNo;
    }
}

void TBinFile::ReadRecord(void* buffer, std::int32_t index)
{
    _NeedOpen();
    const std::int32_t offset = _RecordOffset(index);
    // Reads straight into buffer; the kept copy is neither used nor changed.
    if (RecordSize != 0 && !_ReadAt(offset, buffer, RecordSize))
        _Throw(6);
}

void TBinFile::WriteRecord(void* buffer, std::int32_t index)
{
    _NeedWritable();
    const std::int32_t offset = _RecordOffset(index);
    if (RecordSize == 0)
        return;
    if (index == _BufferedRecNo)
        _BufferedRecNo = -1;  // the kept copy is no longer the file's
    if (!_WriteAt(offset, buffer, RecordSize))
        _Throw(7);
}

std::FILE* TBinFile::_OpenStream(const char* mode) const
{
    return platform::openSharedStream(SystemPath(FileName), mode, sharing(ShareMode, OpenMode));
}

void TBinFile::Open()
{
    // On an already open file, only the lines after this block run.
    if (!_Stream) {
        if (FileName.Buf[0] == '\0')
            _Throw(1);
        OpenMode = _Normalised(OpenMode);
        _Stream = _OpenStream(modeString(OpenMode));
        if (!_Stream) {
            // errno is saved before any further call can change it.
            const int error = errno;
            // Example: OpenMode 8 normalises to 11 and opens with "rb+"; a missing file gives
            // ENOENT, and the file is then created with "wb+". With omCreateOrTruncate set, "wb+"
            // was already used, so there is no second try.
            const bool createWhenMissing = (OpenMode & (omCreateWhenMissing | omCreateOrTruncate)) == omCreateWhenMissing;
            if (!createWhenMissing || (error != ENOENT && error != ENOTDIR))
                _Throw(2, error);
            _Stream = _OpenStream("wb+");
            if (!_Stream)
                _Throw(3, errno);
        }
    }
    RecNo = 0;
    Refresh();
}

void TBinFile::Close()
{
    if (!_Stream)
        return;
    std::fclose(_Stream);
    _Stream = nullptr;
    // RecNo is -1 while closed, and the kept copies are dropped with the stream.
    RecNo = -1;
    Refresh();
}

void TBinFile::Flush()
{
    if (!_Stream)
        return;
    // fflush hands stdio's buffer to the system; commitStream then takes it to storage.
    std::fflush(_Stream);
    platform::commitStream(_Stream);
}

bool TBinFile::Opened()
{
    return _Stream != nullptr;
}

void TBinFile::Refresh()
{
    _BufferedRecNo = -1;
    _HeaderValid = false;
}

void TBinFile::Remove()
{
    // The stream is closed first so that this object no longer holds the file.
    Close();
    if (!platform::deleteFile(SystemPath(FileName)))
        _Throw(12, errno);
}

void TBinFile::fSetFileName(TKestrumString value)
{
    Close();
    FileName = value.Trim();
    FileName.SetLocale(value.Locale);  // the bytes stay those of the name's code page
}

void TBinFile::fSetOpenMode(std::int32_t value)
{
    Close();
    OpenMode = _Normalised(value);
}

void TBinFile::fSetShareMode(std::int32_t value)
{
    Close();
    ShareMode = value;
}

// Example: 4 becomes 7, 8 becomes 11, and 2 becomes 3.
std::int32_t TBinFile::_Normalised(std::int32_t openMode)
{
    if (openMode & (omCreateOrTruncate | omCreateWhenMissing))
        openMode |= omWrite;
    if (openMode & omWrite)
        openMode |= omRead;
    return openMode;
}

std::int32_t TBinFile::fGetRecCount()
{
    _NeedOpen();
    if (RecordSize == 0)
        return 0;
    const std::int32_t size = fGetFileSize();
    // Example: size 350, header 16 and record 100 give 334 / 100 = 3 records; the trailing 34
    // bytes are ignored. A size of -1, or one not above the header, gives 0.
    if (size == -1 || std::uint32_t(size) <= HeaderSize)
        return 0;
    return std::int32_t((std::uint32_t(size) - HeaderSize) / RecordSize);
}

void TBinFile::_Resize(long long length)
{
    _NeedWritable();
    // Buffered stdio output is written out before the length changes.
    Flush();
    // A negative record count reaches this point as a negative length and is refused with EINVAL.
    if (length < 0 || length > INT32_MAX)
        _Throw(11, EINVAL);
    Refresh();  // records past the new end are gone, new ones are zeros
    if (platform::resizeStream(_Stream, length) != 0)
        _Throw(11, errno);
}

void TBinFile::fSetRecCount(std::int32_t n)
{
    // Example: n = 3 with header 16 and record 100 asks for 316 bytes.
    _Resize((long long)HeaderSize + (long long)RecordSize * n);
}

std::int32_t TBinFile::fGetCursPos()
{
    _NeedOpen();
    const off_t position = ::ftello(_Stream);
    // -1 covers both a failing ftello and a position past INT32_MAX.
    return position >= 0 && position <= INT32_MAX ? std::int32_t(position) : -1;
}

void TBinFile::fSetCursPos(std::int32_t pos)
{
    _NeedOpen();
    ::fseeko(_Stream, pos, SEEK_SET);
}

bool TBinFile::fGetExists() const
{
    return TBinFileFuncs::ExistFile(FileName, nullptr);
}

std::int32_t TBinFile::fGetFileSize()
{
    _NeedOpen();
    // The size is measured by seeking to the end, then the stream seeks back to the remembered
    // position.
    const off_t remembered = ::ftello(_Stream);
    ::fseeko(_Stream, 0, SEEK_END);
    const off_t size = ::ftello(_Stream);
    ::fseeko(_Stream, remembered, SEEK_SET);
    return size >= 0 && size <= INT32_MAX ? std::int32_t(size) : -1;
}

void TBinFile::fSetFileSize(std::int32_t size)
{
    _Resize(size);
}

DateTimeX TBinFile::fGetFileTime()
{
    _NeedOpen();
    platform::LocalTime time;
    if (!platform::streamModifiedTime(_Stream, time))
        _Throw(15, errno);
    // A time outside 1980 to 2107 cannot be packed and throws 15 with EOVERFLOW.
    if (time.year < FirstPackedYear || time.year > LastPackedYear)
        _Throw(15, EOVERFLOW);
    return toPackedResolution(time);
}

void TBinFile::fSetFileTime(DateTimeX value)
{
    _NeedWritable();
    // Pending writes land before the time is set, so a later flush does not change the time again.
    Flush();
    // An invalid date, or one outside 1980 to 2107, throws 16 with EINVAL.
    if (!value.fIsValid() || value.Year < FirstPackedYear || value.Year > LastPackedYear)
        _Throw(16, EINVAL);
    const platform::LocalTime time{value.Year, value.Month, value.Day, value.Hour, value.Minute,
                                   value.Second / 2 * 2, 0};
    if (!platform::setStreamModifiedTime(_Stream, time))
        _Throw(16, errno);
}

int TBinFile::fGetFileAttr()
{
    // Looked up by name, so the file need not be open.
    const int attributes = platform::fileAttributes(SystemPath(FileName));
    if (attributes < 0)
        _Throw(13, errno);
    return attributes;
}

void TBinFile::fSetFileAttr(int attr)
{
    // Flush does nothing when the file is closed.
    Flush();
    if (!platform::setFileAttributes(SystemPath(FileName), attr))
        _Throw(14, errno);
}

}  // namespace TKestrumFuncs
