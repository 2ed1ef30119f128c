/*
 * Tests how the main window loads and saves recvcfg.ini in the working folder: a TForm1 of the
 * current release reads it when built, saves on the first start and writes it again when
 * destroyed, so the tests end a form in braces before reading the file. WorkingFolder supplies the
 * folder and ScriptedDialogs records the messages shown. RenamesOnto counts whole-file
 * replacements through inotify. The death tests run a form in a forked child to see a failing read
 * or write end the program with exit code 255.
 */
#include "app/window/Unit1.h"
#include "platform/system/IniFile.h"
#include "platform/text/TextCodec.h"
#include "tests/support/Forking.h"
#include "tests/support/QtText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <filesystem>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::gbk;

namespace {

// The presets every write puts into the ODM section.
const std::string OdmPresets = "[ODM]\r\nKt7=Orvane,[KTR7A]\r\nKt9=Orvane,[KTR9B]\r\nKt7 Pro=Orvane,[KTR7A]\r\n"
                               "QS410=Brenlow,[KTR7A]\r\nTovu=Castrel,[KTR7A]\r\nR4-02=Dunmore Group,[KTR7A]\r\n";

// A settings file of `size` bytes, of padding keys in lines as the writer
// makes them, so it is written back at the same size.
std::string paddingKeys(std::size_t size)
{
    const std::string last = "last=";
    std::string content = "[Padding]\r\n";
    char line[32];
    // Each padding line is 18 bytes and lines are added while two still fit, so the "last=" line
    // takes 18 to 35 bytes; for size 100 lines end at 29, 47 and 65, then 101 > 100 stops, and
    // last= gets 28 x's to reach exactly 100.
    for (int i = 0; content.size() + 2 * 18 <= size; ++i)
        content.append(line, std::size_t(std::snprintf(line, sizeof line, "p%07d=padding\r\n", i)));
    return content + last + std::string(size - content.size() - last.size() - 2, 'x') + "\r\n";
}

class ConfigFileTest : public ::testing::Test {
protected:
    WorkingFolder folder;
    ScriptedDialogs dialogs;
};

// lstat reports a symlink's own mode, not its target's; a missing path gives 0.
unsigned modeOf(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// Counts the renames onto one name in a folder: each is one whole write of
// the file under that name. Creations are watched too, since the system
// merges like events that follow each other unless something comes between.
class RenamesOnto {
public:
    // Watches the folder, not the file, so renames onto the name are seen whatever replaced it;
    // non-blocking so count never waits.
    RenamesOnto(const fs::path& folder, std::string name)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name))
    {
        ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_TO | IN_CREATE);
    }
    ~RenamesOnto() { ::close(fd_); }
    RenamesOnto(const RenamesOnto&) = delete;
    RenamesOnto& operator=(const RenamesOnto&) = delete;

    // Drains every queued event and adds the renames onto the name to a running total, so a later
    // call returns the count since construction.
    int count()
    {
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name)
                    ++count_;
                // Each record is the fixed header followed by len bytes of name.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        return count_;
    }

private:
    int fd_;
    std::string name_;
    int count_ = 0;
};

TEST_F(ConfigFileTest, FirstStartWritesEveryKeyFromTheFormAsGbkWithOwnerOnlyAccess)
{
    {
        // The braces end the form before the file is read, so its shutdown save has happened too.
        TForm1 form(Release::current());
        EXPECT_EQ(form.IniPath, fs::current_path().string() + "/recvcfg.ini");
    }
    // Sections come in this order, each after a blank line, with the ODM presets last; the texts
    // that are Chinese here are written in GBK.
    const std::string expected =
        "[Firmware Upgrade]\r\nOpen File Path=" + gbk("选择固件文件路径，升级前请关闭接收机！") + "\r\n"
        "\r\n[Remote Connection Password]\r\nPassword=\r\n"
        "\r\n[Static Management]\r\nAcquisition Interval=1\r\nElevation Angle=12\r\nPrefixion=_\r\nFile SN=001\r\n"
        "Save File Path=" + gbk("请选择所要下载的静态文件！") + "\r\n"
        "\r\n[GPRS Setting]\r\nUser Group ID=0020001\r\nSub Group ID=001\r\nServer IP=192.0.2.10\r\n"
        "Server Port=9000\r\nUsed Web Addr=0\r\nWeb Addr=cors.example.com\r\nAccess Point Name=CMNET\r\n"
        "CORS User Name=123\r\nCORS User Password=739\r\nStream Name=RTCM\r\n"
        "\r\n[APN Setting]\r\nUser Name=pond\r\nUser Password=pond\r\n"
        "\r\n" + OdmPresets;
    EXPECT_EQ(folder.read("recvcfg.ini"), expected);

    struct stat info {};
    ASSERT_EQ(::stat(folder.settingsFile().c_str(), &info), 0);
    // Owner-only access, since the file holds passwords.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ConfigFileTest, StartReadsAGbkFileWithCrLfLinesAndShutdownWritesTheTypedTextsKeepingItsMode)
{
    folder.write("recvcfg.ini",
                 "[Firmware Upgrade]\r\nOpen File Path=" + gbk("D:\\固件\\host.098.rfw") + "\r\n"
                 "[Static Management]\r\nAcquisition Interval=5\r\nSave File Path=" + gbk("E:\\静态\\") + "\r\n"
                 "[GPRS Setting]\r\nUsed Web Addr=1\r\nWeb Addr=caster.example.org\r\n"
                 "[APN Setting]\r\nUser Name=" + gbk("用户") + "\r\n" + OdmPresets);
    ::chmod(folder.settingsFile().c_str(), 0644);
    {
        TForm1 form(Release::current());
        EXPECT_EQ(form.Edit1->text(), u("D:\\固件\\host.098.rfw"));
        EXPECT_EQ(form.Edit2->text(), "5");
        EXPECT_EQ(form.Edit_Load->text(), u("E:\\静态\\"));
        EXPECT_TRUE(form.CheckBox2->isChecked());
        EXPECT_FALSE(form.Edit7->isEnabled()) << "the web address replaces the server IP";
        EXPECT_TRUE(form.Edit20->isEnabled());
        EXPECT_EQ(form.Edit20->text(), "caster.example.org");
        EXPECT_EQ(form.Edit21->text(), u("用户"));
        // The first ODM key fills the combo, and the two parts of its value split at the comma
        // fill Edit27 and Edit32.
        EXPECT_EQ(form.ComboBox6->currentText(), "Kt7");
        EXPECT_EQ(form.Edit27->text(), "Orvane");
        EXPECT_EQ(form.Edit32->text(), "[KTR7A]");

        // Texts typed before the form goes must reach the shutdown save; unchecking CheckBox2
        // turns Used Web Addr to 0.
        form.Edit3->setText("15");
        form.Edit13->setText(u("源列表"));
        form.CheckBox2->setChecked(false);
    }
    const platform::IniFile ini(folder.settingsFile());
    EXPECT_EQ(ini.ReadString("Static Management", "Elevation Angle", ""), "15");
    EXPECT_EQ(ini.ReadString("GPRS Setting", "Stream Name", ""), gbk("源列表"));
    EXPECT_EQ(ini.ReadString("GPRS Setting", "Used Web Addr", ""), "0");
    EXPECT_EQ(ini.ReadString("Firmware Upgrade", "Open File Path", ""), gbk("D:\\固件\\host.098.rfw"));

    struct stat info {};
    ASSERT_EQ(::stat(folder.settingsFile().c_str(), &info), 0);
    // The 0644 set before the start survives the save.
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// The program adds its own keys when it saves; a file that leaves room for
// them loads, and is saved with every box at the longest a read gives back.
TEST_F(ConfigFileTest, AFileThatLoadsIsSavedWithEveryBoxFull)
{
    // Leaves 48 KiB under MaxFileSize for the program's own keys at full length; the death test
    // below refuses a file with only 20 KiB left.
    const std::string padded = paddingKeys(platform::IniFile::MaxFileSize - 48 * 1024);
    folder.write("recvcfg.ini", padded);
    // Every line edit gets the longest value a read returns.
    const QString full(int(platform::IniFile::MaxValueLength), 'z');
    {
        TForm1 form(Release::current());
        for (QLineEdit* edit : form.findChildren<QLineEdit*>())
            edit->setText(full);
    }
    const platform::IniFile ini(folder.settingsFile());
    EXPECT_EQ(ini.ReadString("APN Setting", "User Password", ""), full.toStdString());
    // The padding keys stay in front, byte for byte.
    EXPECT_EQ(folder.read("recvcfg.ini").substr(0, padded.size()), padded);
}

TEST_F(ConfigFileTest, EachSaveWritesTheFileOnce)
{
    // Started before the form, so both saves are counted.
    RenamesOnto renames(folder.path(), "recvcfg.ini");
    {
        TForm1 form(Release::current());
        EXPECT_EQ(renames.count(), 1) << "the first start's save";
    }
    EXPECT_EQ(renames.count(), 2) << "and the shutdown's";
}

TEST_F(ConfigFileTest, ALinkPlantedInTheFolderIsNeverWrittenThrough)
{
    const std::string victimContent = "[Static Management]\r\nAcquisition Interval=5\r\n";
    // At the name a temporary file once had, and at the settings file itself.
    for (const char* planted : {".recvcfg.ini.new", "recvcfg.ini"}) {
        // Each pass starts with no settings file and a fresh symlink to a 0644 victim file.
        fs::remove(folder.settingsFile());
        fs::remove(folder.path() / planted);
        folder.write("victim", victimContent);
        ::chmod((folder.path() / "victim").c_str(), 0644);
        fs::create_symlink(folder.path() / "victim", folder.path() / planted);
        {
            TForm1 form(Release::current());
            form.Edit3->setText("15");
        }
        // A save must leave the victim's bytes and mode alone and no link at the settings name;
        // the new file has mode 0600 and the edited value.
        EXPECT_EQ(folder.read("victim"), victimContent) << planted;
        EXPECT_EQ(modeOf((folder.path() / "victim").string()), 0644u) << planted;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.settingsFile()))) << planted;
        EXPECT_EQ(modeOf(folder.settingsFile()), 0600u) << planted << ": it holds passwords";
        EXPECT_EQ(platform::IniFile(folder.settingsFile()).ReadString("Static Management", "Elevation Angle", ""),
                  "15")
            << planted;
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ConfigFileTest, MissingKeysGiveTheirReadDefaults)
{
    folder.write("recvcfg.ini", "[Static Management]\r\nAcquisition Interval=10\r\n");
    TForm1 form(Release::current());
    // Every box whose key is missing takes its read default; Edit1 and Edit_Load get English texts
    // here, unlike the Chinese ones a first start writes.
    const struct {
        QLineEdit* edit;
        const char* text;
    } defaults[] = {
        {form.Edit1, "Select firmware file path!"}, {form.Edit28, ""}, {form.Edit29, ""}, {form.Edit3, "12"},
        {form.Edit23, ""}, {form.Edit24, "001"}, {form.Edit_Load, "Please Select Download Static file!"},
        {form.Edit5, "0020001"}, {form.Edit6, "001"}, {form.Edit7, "192.0.2.10"}, {form.Edit8, "9000"},
        {form.Edit20, "cors.example.com"}, {form.Edit10, "CMNET"}, {form.Edit11, "123"}, {form.Edit12, "739"},
        {form.Edit13, "RTCM"}, {form.Edit21, ""}, {form.Edit22, ""},
    };
    for (const auto& expected : defaults)
        EXPECT_EQ(expected.edit->text(), expected.text) << expected.edit->objectName().toStdString();
    EXPECT_EQ(form.Edit2->text(), "10");
    EXPECT_FALSE(form.CheckBox2->isChecked());
}

TEST_F(ConfigFileTest, EmptyOdmSectionLeavesTheOdmControlsAndShutdownPutsThePresetsBack)
{
    folder.write("recvcfg.ini", "[ODM]\r\n");
    {
        TForm1 form(Release::current());
        // An empty section gives an empty combo, and Edit27 and Edit32 keep the form's texts.
        EXPECT_EQ(form.ComboBox6->count(), 0);
        EXPECT_EQ(form.Edit27->text(), "Orvane");
        EXPECT_EQ(form.Edit32->text(), "ODM");
    }
    EXPECT_NE(folder.read("recvcfg.ini").find(OdmPresets), std::string::npos);
}

TEST_F(ConfigFileTest, OdmKeysAddedByHandStayWhileEditedPresetsAreRestored)
{
    folder.write("recvcfg.ini", "[ODM]\r\nMine=Acme,[X1]\r\nKt7=Hand,[edited]\r\nNoComma=Solo\r\n");
    {
        TForm1 form(Release::current());
        // The three keys of the file fill the combo, the first one selected.
        EXPECT_EQ(form.ComboBox6->count(), 3);
        EXPECT_EQ(form.ComboBox6->currentText(), "Mine");
        EXPECT_EQ(form.Edit27->text(), "Acme");
        EXPECT_EQ(form.Edit32->text(), "[X1]");
    }
    const platform::IniFile ini(folder.settingsFile());
    EXPECT_EQ(ini.ReadString("ODM", "Mine", ""), "Acme,[X1]");
    EXPECT_EQ(ini.ReadString("ODM", "Kt7", ""), "Orvane,[KTR7A]");
    // Eight keys: the six presets, with Kt7 back at its preset value, plus Mine and NoComma.
    EXPECT_EQ(ini.ReadSection("ODM").size(), 8u);
}

TEST_F(ConfigFileTest, PasswordKeepsTheConfirmationTextForBothBoxes)
{
    {
        TForm1 form(Release::current());
        form.Edit28->setText("typed");
        form.Edit29->setText("confirmed");
    }
    // Only the confirmation box Edit29 is saved, and a new form shows that text in both boxes.
    EXPECT_EQ(platform::IniFile(folder.settingsFile()).ReadString("Remote Connection Password", "Password", ""),
              "confirmed");
    TForm1 again(Release::current());
    EXPECT_EQ(again.Edit28->text(), "confirmed");
    EXPECT_EQ(again.Edit29->text(), "confirmed");
}

TEST_F(ConfigFileTest, BrokenFileIsReadAsFarAsItGoesAndRewrittenWellFormed)
{
    // Text before any section, a header without its closing bracket, a line without '=', a
    // 5000-character value and stray high bytes.
    folder.write("recvcfg.ini", "garbage before sections\r\n"
                                "[Static Management\r\n"
                                "Acquisition Interval=15\r\n"
                                "this line has no equals sign\r\n"
                                "[Unknown Section]\r\nkey=value\r\n"
                                "[GPRS Setting]\r\n"
                                "User Group ID=" + std::string(5000, '7') + "\r\n"
                                "Stream Name=ab\x81\xff" "cd\r\n"
                                "Server Port=\x80\r\n");
    {
        TForm1 form(Release::current());
        // The unclosed header still counts as Static Management.
        EXPECT_EQ(form.Edit2->text(), "15");
        // The 5000-character value is cut to 2047 characters.
        EXPECT_EQ(form.Edit5->text(), QString(2047, '7'));
        EXPECT_TRUE(form.Edit13->text().startsWith("ab"));
        EXPECT_TRUE(form.Edit13->text().endsWith("cd"));
        EXPECT_FALSE(form.Edit8->text().isEmpty());
    }
    EXPECT_TRUE(dialogs.messages.empty());

    const std::string written = folder.read("recvcfg.ini");
    // Each rewritten line is a [section], a key without '=', '[' or ';' followed by '=' and a
    // value, or empty.
    static const QRegularExpression wellFormed(R"(^(\[[^\]]+\]|[^=\[;]+=[^\r\n]*|)$)");
    for (const QString& line : QString::fromLatin1(written).split("\r\n"))
        EXPECT_TRUE(wellFormed.match(line).hasMatch()) << line.toStdString();
    // Static Management appears once, and the unknown section is kept with its key.
    EXPECT_EQ(QString::fromLatin1(written).count("[Static Management]"), 1);
    EXPECT_NE(written.find("[Unknown Section]\r\nkey=value\r\n"), std::string::npos);
}

TEST_F(ConfigFileTest, CurrentDirectoryBeyondThePathLimitStillHoldsTheSettingsFile)
{
    std::string expected = fs::current_path().string();
    // Folders of 200 characters are nested until the path passes 4200 characters, beyond Linux's
    // 4096-byte PATH_MAX; depth counts them for the climb back out.
    const std::string step(200, 'd');
    int depth = 0;
    for (; expected.size() <= 4200; ++depth) {
        ASSERT_EQ(::mkdir(step.c_str(), 0700), 0);
        ASSERT_EQ(::chdir(step.c_str()), 0);
        expected += "/" + step;
    }
    {
        TForm1 form(Release::current());
        // The form finds the file at the full path, and a second form reads back what the first
        // saved.
        EXPECT_EQ(form.IniPath, expected + "/recvcfg.ini");
        form.Edit2->setText("30");
    }
    {
        TForm1 again(Release::current());
        EXPECT_EQ(again.Edit2->text(), "30");
    }
    EXPECT_TRUE(dialogs.messages.empty());

    // Too deep to remove by its whole name: climb out level by level.
    ::unlink("recvcfg.ini");
    for (; depth > 0; --depth) {
        ASSERT_EQ(::chdir(".."), 0);
        ASSERT_EQ(::rmdir(step.c_str()), 0);
    }
}

// The child forks off this process, so the parent's working folder is the
// child's, and the parent removes it afterwards.
class ConfigFileDeathTest : public ConfigFileTest {
protected:
    // Fast death tests fork the running process without re-executing it, so the child sees the
    // state the parent set up.
    void SetUp() override
    {
        GTEST_FLAG_SET(death_test_style, "fast");
        ASSERT_TRUE(testsupport::aloneInProcess());
    }
};

TEST_F(ConfigFileDeathTest, UnwritableFileEndsTheProgramWithItsMessageAndMinusOne)
{
    // Exit code 255 is -1 as an 8-bit status; echoToStderr puts the dialog text on stderr, where
    // EXPECT_EXIT matches it.
    EXPECT_EXIT(
        {
            dialogs.echoToStderr = true;
            fs::remove(folder.path());  // the folder goes while the program works in it
            TForm1 form(Release::current());
        },
        ::testing::ExitedWithCode(255), "写入配置文件失败!");
}

TEST_F(ConfigFileDeathTest, UnreadableFileEndsTheProgramWithItsMessageAndMinusOne)
{
    // A folder at the settings file's name makes the read fail.
    fs::create_directory(folder.settingsFile());
    EXPECT_EXIT(
        {
            dialogs.echoToStderr = true;
            TForm1 form(Release::current());
        },
        ::testing::ExitedWithCode(255), "读取配置文件config.txt失败!");
}

// Refused at the start rather than loaded and then lost at the close, when
// the save would pass the limit.
TEST_F(ConfigFileDeathTest, AFileTooLargeToSaveIsRefusedAsUnreadableAndKept)
{
    // The 1 MiB of ';' plus its header is just over a mebibyte; the other two are exact sizes from
    // paddingKeys.
    const struct {
        const char* what;
        std::string content;
    } cases[] = {
        {"beyond one mebibyte", "[ODM]\r\n" + std::string(std::size_t(1) << 20, ';')},
        {"without room for the program's own keys", paddingKeys(1048275)},
        {"without room for full boxes", paddingKeys(platform::IniFile::MaxFileSize - 20 * 1024)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.write("recvcfg.ini", c.content);
        EXPECT_EXIT(
            {
                dialogs.echoToStderr = true;
                TForm1 form(Release::current());
            },
            ::testing::ExitedWithCode(255), "读取配置文件config.txt失败!");
        // EXPECT_TRUE on == keeps a failure from printing up to a mebibyte of contents.
        EXPECT_TRUE(folder.read("recvcfg.ini") == c.content) << "left as it was";
    }
}

}  // namespace
