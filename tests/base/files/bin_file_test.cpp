/*
 * Tests TBinFile, a file made of a fixed header followed by fixed-size numbered records, using
 * files in a fresh TestFolder under English messages. The tests cover record counting, open-mode
 * normalisation, creation and truncation, and when the kept copies of the header and current
 * record are served. They also cover record addressing and limits, and the order of the open and
 * writable checks. Further tests cover offsets beyond 32 bits, file times, attributes, name
 * handling and localised messages. Failures surface as an EBinFileError with an ErrorCode and an
 * ErrNo, which the failure helper catches. The cached reads are measured by counting read system
 * calls in /proc/self/io, and sharing is tested by opening the file from a peer process.
 */
#include "base/files/TBinFile.h"

#include "platform/system/FileSystem.h"
#include "platform/text/TextCodec.h"
#include "tests/base/files/ScopedInterfaceLanguage.h"
#include "tests/support/PeerProcess.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <string>

namespace {

using TKestrumFuncs::EBinFileError;
using TKestrumFuncs::TBinFile;
using TKestrumFuncs::TKestrumString;

std::string text(const TKestrumString& s)
{
    return AnsiString(s);
}

// Read system calls this process has made so far.
long readCalls()
{
    // This reads Linux's per-process I/O counters, where the syscr line is the number of read
    // system calls made. It returns -1 if that line is not found.
    std::ifstream io("/proc/self/io");
    std::string key;
    long value = 0;
    while (io >> key >> value)
        if (key == "syscr:")
            return value;
    return -1;
}

// Read system calls the call makes, less those of reading the count.
template <typename Call>
long readCallsOf(Call call)
{
    const long first = readCalls();
    const long second = readCalls();
    call();
    // Reading the count costs read calls itself, so two back-to-back readings measure that cost
    // and it is subtracted. For example, readings of 100 and 103 give a cost of 3; a reading of
    // 110 after the call then gives 110 - 103 - 3 = 4.
    return readCalls() - second - (second - first);
}

class BinFileTest : public ::testing::Test {
protected:
    // English messages unless a test chooses otherwise.
    ScopedInterfaceLanguage language{1};
    TestFolder folder;

    // The name, modes and Open are applied in this order, because setters on an open file close
    // it.
    void openFile(TBinFile& file, const std::string& name, std::int32_t openMode,
                  std::int32_t shareMode = TBinFile::smAutomatic)
    {
        file.fSetFileName(TKestrumString((folder / name).c_str()));
        file.fSetOpenMode(openMode);
        file.fSetShareMode(shareMode);
        file.Open();
    }

    // The exception a call throws; fails the test when it throws none.
    template <typename Call>
    EBinFileError failure(Call call)
    {
        try {
            call();
        } catch (const EBinFileError& e) {
            return e;
        }
        ADD_FAILURE() << "no EBinFileError";
        // A placeholder error lets the caller go on checking after the recorded failure.
        return EBinFileError(TKestrumString(), 0, 0);
    }
};

TEST_F(BinFileTest, RecordCountFollowsTheFileLength)
{
    // The count is (length - header) / record, rounded down, and is 0 when the length is at most
    // the header or the record size is 0. For example, (29 - 4) / 10 = 2, and a partial record is
    // not counted.
    const struct {
        unsigned header, record;
        std::size_t length;
        std::int32_t count;
    } cases[] = {
        {4, 10, 4 + 25, 2}, {4, 10, 4 + 30, 3}, {4, 10, 4, 0},  {4, 10, 3, 0},
        {4, 10, 0, 0},      {4, 0, 100, 0},     {0, 10, 25, 2}, {0, 1, 7, 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.header << "+" << c.record << " in " << c.length);
        folder.write("counted.dat", std::string(c.length, 'x'));
        TBinFile file(c.header, c.record);
        openFile(file, "counted.dat", TBinFile::omRead);
        // The cursor is moved first, so the checks below show that counting and sizing leave it
        // where it was.
        file.fSetCursPos(1);
        EXPECT_EQ(file.fGetRecCount(), c.count);
        EXPECT_EQ(file.fGetCursPos(), 1);
        EXPECT_EQ(file.fGetFileSize(), std::int32_t(c.length));
    }
}

TEST_F(BinFileTest, OpenModesAreNormalisedAndDecideCreationAndTruncation)
{
    const struct {
        std::int32_t set, stored;
    } modes[] = {{1, 1}, {2, 3}, {4, 7}, {8, 11}, {12, 15}, {0, 0}};
    TBinFile file(0, 1);
    for (const auto& m : modes) {
        file.fSetOpenMode(m.set);
        EXPECT_EQ(file.fGetOpenMode(), m.stored) << m.set;
    }

    // Mode 8 creates a missing file empty and sets RecNo to 0.
    openFile(file, "new.dat", 8);
    EXPECT_TRUE(file.Opened());
    EXPECT_EQ(file.RecNo, 0);
    file.Close();
    EXPECT_EQ(folder.read("new.dat"), "");

    folder.write("full.dat", "content");
    // Mode 8 keeps the existing 7 bytes, while mode 4 truncates them to 0.
    openFile(file, "full.dat", 8);
    EXPECT_EQ(file.fGetFileSize(), 7);
    openFile(file, "full.dat", 4);
    EXPECT_EQ(file.fGetFileSize(), 0);
    file.Close();
    EXPECT_EQ(folder.read("full.dat"), "");

    // Mode 2 does not create the file: it fails with code 2 and ENOENT and leaves no file behind.
    const EBinFileError missing = failure([&] { openFile(file, "missing.dat", 2); });
    EXPECT_EQ(missing.ErrorCode, 2);
    EXPECT_EQ(missing.ErrNo, ENOENT);
    EXPECT_EQ(missing.Message(), "Cannot open file:\"" + folder / "missing.dat" + "\"\r\nError Information: File not found");
    EXPECT_FALSE(file.Opened());
    EXPECT_FALSE(std::filesystem::exists(folder / "missing.dat"));

    // A missing folder gives code 3, even though ErrNo is still ENOENT.
    const EBinFileError noFolder = failure([&] { openFile(file, "no/such.dat", 8); });
    EXPECT_EQ(noFolder.ErrorCode, 3);
    EXPECT_EQ(noFolder.ErrNo, ENOENT);

    // The name is trimmed of whitespace, leaving it empty, so Open fails with code 1.
    file.fSetFileName(TKestrumString(" \t\r\n"));
    const EBinFileError unnamed = failure([&] { file.Open(); });
    EXPECT_EQ(unnamed.ErrorCode, 1);
    EXPECT_EQ(unnamed.Message(), "FileName property is Empty");
}

TEST_F(BinFileTest, SettersCloseAndOpenOnAnOpenFileOnlyRewinds)
{
    folder.write("data.dat", std::string(30, 'a'));
    TBinFile file(0, 10);
    file.fSetFileName(TKestrumString(("  " + folder / "data.dat" + "\r\n").c_str()));
    EXPECT_EQ(text(file.fGetFileName()), folder / "data.dat");
    file.Open();
    file.RecNo = 2;
    // The file is cut from outside while TBinFile still holds it open.
    folder.write("data.dat", "");  // a reopen would see the file empty
    // Open on a file that is already open does not reopen it; it only rewinds RecNo to 0.
    file.Open();
    EXPECT_EQ(file.RecNo, 0);
    EXPECT_EQ(file.fGetFileSize(), 0);  // the same open file, now cut by the write above
    // Changing the share mode closes the file, and RecNo becomes -1 while it is closed.
    file.fSetShareMode(0);
    EXPECT_FALSE(file.Opened());
    EXPECT_EQ(file.RecNo, -1);
}

TEST_F(BinFileTest, BufferedHeaderAndRecordAreReadFromTheFileOnce)
{
    folder.write("kept.dat", "HEAD" + std::string("0000011111"));
    TBinFile file(4, 5);
    openFile(file, "kept.dat", TBinFile::omRead);
    char header[4];
    char record[5];

    // The first read fills the kept header copy, so the repeat costs no read calls.
    file.ReadHeader(header);
    EXPECT_EQ(readCallsOf([&] { file.ReadHeader(header); }), 0);
    EXPECT_EQ(std::string(header, 4), "HEAD");

    file.RecNo = 1;
    file.ReadRecord(record);
    EXPECT_EQ(readCallsOf([&] { file.ReadRecord(record); }), 0);
    EXPECT_EQ(std::string(record, 5), "11111");

    // Refresh drops both kept copies, so the next record read and header read each go to the file
    // once.
    file.Refresh();
    EXPECT_EQ(readCallsOf([&] {
                  file.ReadRecord(record);
                  file.ReadHeader(header);
              }),
              2);

    // Turning buffering off makes every record read go to the file.
    file.Buffered = false;
    EXPECT_EQ(readCallsOf([&] {
                  file.ReadRecord(record);
                  file.ReadRecord(record);
              }),
              2);
}

TEST_F(BinFileTest, KeptCopiesFollowWhatTheFileDoesButNotOtherWriters)
{
    folder.write("kept.dat", "HH" "aaa" "bbb");
    TBinFile file(2, 3);
    openFile(file, "kept.dat", TBinFile::omWrite);
    char record[4] = {};
    file.ReadRecord(record);
    folder.write("kept.dat", "HH" "zzz" "bbb");
    file.ReadRecord(record);
    EXPECT_STREQ(record, "aaa");  // the kept copy until Refresh
    file.Refresh();
    file.ReadRecord(record);
    EXPECT_STREQ(record, "zzz");

    char replaced[] = "yyy";
    file.WriteRecord(replaced, 0);  // indexed writes pass the copy by, and drop it
    file.ReadRecord(record);
    EXPECT_STREQ(record, "yyy");

    // Once the count is 0, record 0 fails with code 6 instead of being served from a kept copy.
    file.fSetRecCount(0);
    EXPECT_EQ(failure([&] { file.ReadRecord(record); }).ErrorCode, 6);
}

TEST_F(BinFileTest, AFailedReadLeavesNoKeptCopy)
{
    // The last record is only 2 of its 4 bytes long.
    folder.write("partial.dat", "R0R0" "R1R1" "R2");
    TBinFile file(0, 4);
    openFile(file, "partial.dat", TBinFile::omRead);
    char record[5] = {};
    file.ReadRecord(record);
    EXPECT_STREQ(record, "R0R0");
    file.RecNo = 2;
    EXPECT_EQ(failure([&] { file.ReadRecord(record); }).ErrorCode, 6);
    file.RecNo = 0;
    // Record 0 still reads correctly after the failed read of record 2, so the failure kept
    // nothing.
    file.ReadRecord(record);
    EXPECT_STREQ(record, "R0R0");
}

TEST_F(BinFileTest, RecordsAreAddressedByNumberWithinTheFile)
{
    TBinFile file(2, 3);
    openFile(file, "records.dat", TBinFile::omCreateOrTruncate);
    char header[] = "HH";
    file.WriteHeader(header);
    char first[] = "abc";
    file.WriteRecord(first);
    // Writing record 2 past the end fills record 1 with zeros, giving 2 + 3 * 3 = 11 bytes.
    file.RecNo = 2;
    char third[] = "ghi";
    file.WriteRecord(third);
    EXPECT_EQ(file.fGetRecCount(), 3);
    EXPECT_EQ(folder.read("records.dat"), std::string("HHabc\0\0\0ghi", 11));

    char record[4] = {};
    // An indexed read leaves RecNo alone, so it stays at 2.
    file.ReadRecord(record, 1);
    EXPECT_EQ(std::string(record, 3), std::string(3, '\0'));
    EXPECT_EQ(file.RecNo, 2);
    // Index 3 equals the record count, so it is past the end and fails with code 6.
    EXPECT_EQ(failure([&] { file.ReadRecord(record, 3); }).ErrorCode, 6);
    file.RecNo = 3;
    EXPECT_EQ(failure([&] { file.ReadRecord(record); }).ErrorCode, 6);
    file.ReadHeader(header);

    // Setting the count to 5 gives a size of 2 + 5 * 3 = 17; a size of 6 then gives (6 - 2) / 3 =
    // 1 record.
    file.fSetRecCount(5);
    EXPECT_EQ(file.fGetFileSize(), 17);
    file.fSetFileSize(6);
    EXPECT_EQ(file.fGetRecCount(), 1);
}

TEST_F(BinFileTest, BadRecordNumbersAreRefusedWithoutTouchingTheFile)
{
    folder.write("records.dat", "HHabc");
    TBinFile file(2, 3);
    openFile(file, "records.dat", TBinFile::omWrite);
    char record[3] = {'x', 'y', 'z'};
    // With a header of 2 and records of 3, index 715827882 puts the record's offset at 2 +
    // 715827882 * 3 = 2147483648, one past INT32_MAX.
    for (const std::int32_t index : {-1, -2, INT32_MIN, 715827882, INT32_MAX}) {
        SCOPED_TRACE(index);
        file.RecNo = index;
        const EBinFileError e = failure([&] { file.WriteRecord(record); });
        EXPECT_EQ(e.ErrorCode, 8);
        // ErrNo 0 shows the record number was refused before any system call was made.
        EXPECT_EQ(e.ErrNo, 0);
        EXPECT_EQ(failure([&] { file.ReadRecord(record); }).ErrorCode, 8);
        EXPECT_EQ(failure([&] { file.WriteRecord(record, index); }).ErrorCode, 8);
        EXPECT_EQ(failure([&] { file.ReadRecord(record, index); }).ErrorCode, 8);
    }
    file.RecNo = 0;
    // A negative count, or one whose size overflows 32 bits, fails with code 11. A negative size
    // fails with EINVAL.
    EXPECT_EQ(failure([&] { file.fSetRecCount(-1); }).ErrorCode, 11);
    EXPECT_EQ(failure([&] { file.fSetRecCount(INT32_MAX); }).ErrorCode, 11);
    EXPECT_EQ(failure([&] { file.fSetFileSize(-5); }).ErrNo, EINVAL);
    file.Close();
    // None of the refused operations changed the file's contents.
    EXPECT_EQ(folder.read("records.dat"), "HHabc");
}

TEST_F(BinFileTest, OperationsCheckOpenThenWritableThenTheirOwnLimits)
{
    // Header and record sizes of 0 let the same object be used for every call below.
    TBinFile closed(0, 0);
    closed.fSetFileName(TKestrumString("name.dat"));
    char buffer[1];
    const EBinFileError notOpen = failure([&] { closed.ReadHeader(buffer); });
    // Each operation checks that the file is open first, so a closed file gives code 9 for reads
    // and writes alike, with the file name quoted in the message.
    EXPECT_EQ(notOpen.ErrorCode, 9);
    EXPECT_EQ(notOpen.Message(), "Cannot read file before activated:\"name.dat\"");
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { closed.Seek(0, 0); }, [&] { closed.Read(buffer, 1); }, [&] { closed.Write(buffer, 1); },
             [&] { closed.WriteHeader(buffer); }, [&] { closed.ReadRecord(buffer); },
             [&] { closed.fGetRecCount(); }, [&] { closed.fSetFileSize(0); }, [&] { closed.fGetFileTime(); }})
        EXPECT_EQ(failure(call).ErrorCode, 9);
    // Flush and Close on a file that was never opened do not throw.
    closed.Flush();
    closed.Close();

    folder.write("readonly.dat", "x");
    TBinFile file(0, 0);
    // Once the file is open read-only, every write, including resizing, fails with code 10.
    openFile(file, "readonly.dat", TBinFile::omRead);
    for (const auto& call : std::initializer_list<std::function<void()>>{
             [&] { file.WriteHeader(buffer); }, [&] { file.WriteRecord(buffer); },
             [&] { file.WriteRecord(buffer, 0); }, [&] { file.Write(buffer, 1); },
             [&] { file.fSetRecCount(1); }, [&] { file.fSetFileSize(1); }})
        EXPECT_EQ(failure(call).ErrorCode, 10);
    file.ReadHeader(buffer);  // sizes of 0 read nothing
    file.ReadRecord(buffer);
}

TEST_F(BinFileTest, TruncatedFilesAndHeadersLargerThanTheFileFailClearly)
{
    folder.write("short.dat", "abc");
    // The 16-byte header is larger than the 3-byte file, so the header read fails with code 4 and
    // the record count is 0.
    TBinFile file(16, 4);
    openFile(file, "short.dat", TBinFile::omRead);
    char header[16];
    const EBinFileError e = failure([&] { file.ReadHeader(header); });
    EXPECT_EQ(e.ErrorCode, 4);
    EXPECT_EQ(e.Message(), "Read file head error:\"" + folder / "short.dat" + "\"");
    EXPECT_EQ(file.fGetRecCount(), 0);
    char record[4];
    EXPECT_EQ(failure([&] { file.ReadRecord(record); }).ErrorCode, 6);
    // A failed header read is not kept either, so the repeat fails the same way.
    EXPECT_EQ(failure([&] { file.ReadHeader(header); }).ErrorCode, 4);  // still not kept
}

TEST_F(BinFileTest, PositionsAndSizesPastTheOffsetRangeAreReportedAsMinusOne)
{
    {
        std::ofstream(folder / "huge.dat");
    }
    // A 3 GiB length is past INT32_MAX, so the size and cursor position read as -1 even though
    // Seek succeeds with 0.
    std::filesystem::resize_file(folder / "huge.dat", 3ULL << 30);  // sparse
    TBinFile file(0, 4);
    openFile(file, "huge.dat", TBinFile::omRead);
    EXPECT_EQ(file.fGetFileSize(), -1);
    EXPECT_EQ(file.fGetRecCount(), 0);
    EXPECT_EQ(file.Seek(0, 2), 0);
    EXPECT_EQ(file.fGetCursPos(), -1);
}

TEST_F(BinFileTest, RawSeekReadAndWriteLeaveTheRecordStateAlone)
{
    TBinFile file(2, 2);
    openFile(file, "raw.dat", 8);
    // Raw Write and Read return the number of bytes moved.
    EXPECT_EQ(file.Write("HHaabb", 6), 6u);
    file.RecNo = 1;
    // Origin 0 counts from the start and origin 2 from the end; the unknown origin 7 returns -1.
    EXPECT_EQ(file.Seek(2, 0), 0);
    char bytes[3] = {};
    EXPECT_EQ(file.Read(bytes, 2), 2u);
    EXPECT_STREQ(bytes, "aa");
    EXPECT_EQ(file.fGetCursPos(), 4);
    EXPECT_EQ(file.Seek(-1, 2), 0);
    // From one byte before the end, only 1 of the 2 requested bytes can be read.
    EXPECT_EQ(file.Read(bytes, 2), 1u);
    EXPECT_EQ(file.Seek(0, 7), -1);
    EXPECT_EQ(file.RecNo, 1);
}

TEST_F(BinFileTest, FileTimesHaveTwoSecondStepsAndRefuseWhatCannotBePacked)
{
    TBinFile file(0, 1);
    openFile(file, "stamped.dat", 8);
    TKestrumFuncs::DateTimeX when;
    // The odd second 31 is stored in two-second steps as 30, so the time read back is one second
    // earlier.
    when.Assign(2021, 6, 15, 10, 20, 31);
    file.fSetFileTime(when);
    const TKestrumFuncs::DateTimeX read = file.fGetFileTime();
    EXPECT_EQ(read.fGetTStamp(), when.fGetTStamp() - 1);

    // Each of these dates is refused with code 16 and EINVAL, and the time set earlier stays in
    // place.
    for (const auto& date : {std::array{1979, 12, 31, 0}, std::array{2108, 1, 1, 0}, std::array{2021, 2, 30, 0},
                             std::array{2021, 1, 1, 24}}) {
        when.Assign(date[0], date[1], date[2], date[3], 0, 0);
        const EBinFileError e = failure([&] { file.fSetFileTime(when); });
        EXPECT_EQ(e.ErrorCode, 16);
        EXPECT_EQ(e.Message(), "Unknown error:\"" + folder / "stamped.dat" + "\"\r\nError Information: Invalid argument");
    }
    EXPECT_EQ(file.fGetFileTime().fGetTStamp(), read.fGetTStamp());
}

TEST_F(BinFileTest, AttributesRemovalAndExistence)
{
    folder.write("plain.dat", "x");
    folder.write(".hidden", "x");
    TBinFile file(0, 1);
    file.fSetFileName(TKestrumString((folder / "plain.dat").c_str()));
    // A plain file reports only faArchive. Adding faReadOnly removes the owner's write permission.
    EXPECT_EQ(file.fGetFileAttr(), platform::faArchive);
    file.fSetFileAttr(platform::faArchive | platform::faReadOnly);
    EXPECT_EQ(file.fGetFileAttr(), platform::faArchive | platform::faReadOnly);
    EXPECT_EQ(std::filesystem::status(folder / "plain.dat").permissions() & std::filesystem::perms::owner_write,
              std::filesystem::perms::none);
    file.fSetFileAttr(platform::faArchive);
    EXPECT_EQ(file.fGetFileAttr(), platform::faArchive);
    file.fSetFileName(TKestrumString((folder / ".hidden").c_str()));
    // A name starting with a dot reports faHidden.
    EXPECT_EQ(file.fGetFileAttr(), platform::faArchive | platform::faHidden);

    file.fSetFileName(TKestrumString((folder / "plain.dat").c_str()));
    file.Open();
    // Remove closes the open file before deleting it. Removing it again gives code 12 with ENOENT,
    // and reading or setting attributes on the missing file gives codes 13 and 14.
    file.Remove();
    EXPECT_FALSE(file.Opened());
    EXPECT_FALSE(std::filesystem::exists(folder / "plain.dat"));
    const EBinFileError gone = failure([&] { file.Remove(); });
    EXPECT_EQ(gone.ErrorCode, 12);
    EXPECT_EQ(gone.ErrNo, ENOENT);
    EXPECT_EQ(failure([&] { file.fGetFileAttr(); }).ErrorCode, 13);
    EXPECT_EQ(failure([&] { file.fSetFileAttr(0); }).ErrorCode, 14);
}

TEST_F(BinFileTest, NamesAreCutAtNulAndKeepTrailByteBackslashesOfTheirLocale)
{
    TBinFile file(0, 1);
    // The name is cut at the NUL byte, so only cut.dat is created and the path after the NUL is
    // never used.
    file.fSetFileName(TKestrumString(AnsiString(folder / "cut.dat" + std::string("\0/../escaped.dat", 17))));
    file.fSetOpenMode(8);
    file.Open();
    file.Close();

    // Under this locale, the 0x5C byte that follows 0x81 is part of one character rather than a
    // separator, so the file is created directly in the folder.
    TKestrumFuncs::TStringLocale chinese(0x0804);
    TKestrumString doubleByte((folder / "\x81\x5C" "x.dat").c_str());
    doubleByte.SetLocale(&chinese);
    file.fSetFileName(doubleByte);
    file.Open();
    file.Close();

    // Under the default locale, the same bytes are read as a folder part, so Open fails with code
    // 3.
    TKestrumString western((folder / "\x81\x5C" "y.dat").c_str());
    file.fSetFileName(western);
    EXPECT_EQ(failure([&] { file.Open(); }).ErrorCode, 3);

    EXPECT_EQ(folder.entries(), (std::vector<std::string>{"cut.dat", "\x81\x5C" "x.dat"}));
    EXPECT_FALSE(std::filesystem::exists(folder.path().parent_path() / "escaped.dat"));
}

struct LanguageCase {
    TKestrumFuncs::TLangType language;
    std::uint32_t codePage;
    const char* closed;
    const char* unknownCodeMissingFile;
};

TEST_F(BinFileTest, MessagesAreInTheInterfaceLanguage)
{
    // Messages come in the code page of their language, and are converted to UTF-8 for comparison.
    // An unknown code such as 15 gets the "unknown error" label plus the errno text.
    const LanguageCase cases[] = {
        {1, platform::CodePageGbk, "Cannot read file before activated:\"f\"", "Unknown error:\"f\"\r\nError Information: File not found"},
        {2, platform::CodePageGbk, "文件没打开，不能读写:\"f\"", "未知错误:\"f\"\r\n错误信息: 文件或文件夹不存在"},
        {3, platform::CodePageBig5, "檔案沒打開，不能讀寫:\"f\"", "未知錯誤:\"f\"\r\n錯誤資訊: 檔案或子目錄不存在"},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(int(c.language));
        const ScopedInterfaceLanguage chosen(c.language);
        EXPECT_EQ(platform::codePageToUtf8(EBinFileError(TKestrumString("f"), 9, 0).Message(), c.codePage), c.closed);
        EXPECT_EQ(platform::codePageToUtf8(EBinFileError(TKestrumString("f"), 15, ENOENT).Message(), c.codePage),
                  c.unknownCodeMissingFile);
    }
    // With an empty file name, the quoted name is left out of the message. Unknown codes and
    // unknown errno values each fall back to an unknown-error text, and ENOTDIR is reported as a
    // missing path.
    const struct {
        int code, errorNumber;
        const char* message;
    } english[] = {
        {8, 0, "Invalid record Number"},
        {11, ENOSPC, "Change file size error\r\nError Information: No space left on device"},
        {2, EACCES, "Cannot open file\r\nError Information: Permission denied"},
        {2, ENOTDIR, "Cannot open file\r\nError Information: Path not found"},
        {14, 9999, "Cannot modify file attrib\r\nError Information: Unknown error"},
        {16, 0, "Unknown error"},
        {200, 0, "Unknown error"},
    };
    for (const auto& c : english)
        EXPECT_EQ(EBinFileError(TKestrumString(), TKestrumFuncs::TErrorCode(c.code), c.errorNumber).Message(), c.message);
}

// Opens the file in a program of its own with the given modes: "admitted",
// "refused" by the sharing, or "failed".
std::string openInOtherProcess(const std::string& path, std::int32_t openMode, std::int32_t shareMode)
{
    // The peer program opens the file with the given modes and reports its result on one line.
    testsupport::PeerProcess peer({BIN_FILE_OPEN_PEER, path, std::to_string(openMode), std::to_string(shareMode)});
    return peer.readLine();
}

TEST_F(BinFileTest, SharingAdmitsOrRefusesAnOpenerInAnotherProcess)
{
    // In each row, this process opens the file first with the first two modes, and then the peer
    // tries with the other two.
    const struct {
        std::int32_t openMode, shareMode, otherOpenMode, otherShareMode;
        bool admitted;
    } cases[] = {
        {1, 8, 1, 8, true},  {1, 8, 3, 8, true},  {3, 8, 1, 8, true},  {3, 8, 3, 8, false},
        {3, 8, 4, 0, false}, {1, 8, 1, 3, false}, {1, 1, 1, 8, false}, {1, 2, 1, 8, true},
        {1, 2, 3, 0, false}, {3, 0, 1, 2, false}, {1, 0, 3, 0, true},  {3, 0, 3, 0, true},
        {1, 3, 1, 0, false}, {3, 1, 3, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.openMode << "/" << c.shareMode << " then " << c.otherOpenMode << "/"
                                        << c.otherShareMode);
        folder.write("shared.dat", "kept");
        TBinFile file(0, 1);
        openFile(file, "shared.dat", c.openMode, c.shareMode);
        EXPECT_EQ(openInOtherProcess(folder / "shared.dat", c.otherOpenMode, c.otherShareMode),
                  c.admitted ? "admitted" : "refused");
        file.Close();
        // A refused peer, even one that asked to truncate, leaves the contents untouched.
        if (!c.admitted) {
            EXPECT_EQ(folder.read("shared.dat"), "kept");
        }
        // After this process closes the file, every peer is admitted, so each refusal came from
        // the handle this process held.
        EXPECT_EQ(openInOtherProcess(folder / "shared.dat", c.otherOpenMode, c.otherShareMode), "admitted");
    }
}

}  // namespace
