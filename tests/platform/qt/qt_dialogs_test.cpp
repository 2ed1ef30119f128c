/*
 * Checks the Qt versions of the program's dialogs: message boxes, the conversion of class library
 * file filters, and the file chooser's listing, column widths and returned path. Each dialog runs
 * modally, so a test first queues a zero-delay timer. Its callback runs inside the dialog's event
 * loop, finds the active modal widget, looks at it and closes it, and only then does the dialog
 * call under test return. The chooser tests use a folder whose entries all carry one fixed
 * modification time.
 */
#include "platform/qt/Application.h"
#include "platform/qt/FileChooserListModel.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/ToolkitLanguage.h"
#include "tests/support/EventLoopWait.h"
#include "tests/support/TestFolder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>

#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <utime.h>

namespace {

using platform::MessageButtons;
using platform::MessageIcon;

// Presses a button of the message box once it is up, noting what it shows.
struct BoxUser {
    // The standard button the box will be closed with.
    QMessageBox::StandardButton press;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;

    // Must be called before the box opens: the timer fires only once the box's modal loop runs,
    // and then reads the box and clicks.
    void arm()
    {
        QTimer::singleShot(0, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            title = box->windowTitle();
            text = box->text();
            icon = box->icon();
            // The click ends the box's loop, which is what lets MessageBox return its result.
            box->button(press)->click();
        });
    }
};

TEST(QtDialogsTest, MessageBoxesAnswerWithTheModalResultOfTheButtonPressed)
{
    platform::QtDialogs dialogs;
    const struct {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        int result;
    } cases[] = {
        {MessageButtons::Ok, QMessageBox::Ok, platform::mrOk},
        {MessageButtons::OkCancel, QMessageBox::Ok, platform::mrOk},
        {MessageButtons::OkCancel, QMessageBox::Cancel, platform::mrCancel},
        {MessageButtons::YesNo, QMessageBox::Yes, platform::mrYes},
        {MessageButtons::YesNo, QMessageBox::No, platform::mrNo},
    };
    for (const auto& c : cases) {
        // icon starts as NoIcon, so a box that was never seen fails the icon check.
        BoxUser user{c.press, {}, {}};
        user.arm();
        // The request gives the text first and the title second, as the next two checks show.
        EXPECT_EQ(dialogs.MessageBox({"问题", "提示信息", MessageIcon::Question, c.buttons}), c.result);
        EXPECT_EQ(user.title, QString::fromUtf8("提示信息"));
        EXPECT_EQ(user.text, QString::fromUtf8("问题"));
        EXPECT_EQ(user.icon, QMessageBox::Question);
    }
}

TEST(QtDialogsTest, MessageWithoutTitleShowsTheApplicationTitle)
{
    platform::QtDialogs dialogs;
    // The title is global; it is cleared at the end so later tests see none.
    platform::Application::SetTitle("OrvaneGNSS接收机管理软件");
    BoxUser user{QMessageBox::Ok, {}, {}};
    user.arm();
    // An empty title falls back to the application title, and the error icon shows as Critical.
    dialogs.MessageBox({"写入配置文件失败!", {}, MessageIcon::Error, MessageButtons::Ok});
    EXPECT_EQ(user.title, QString::fromUtf8("OrvaneGNSS接收机管理软件"));
    EXPECT_EQ(user.icon, QMessageBox::Critical);
    platform::Application::SetTitle({});
}

TEST(QtDialogsTest, ClassLibraryFiltersBecomeToolkitFilters)
{
    // Description and pattern alternate, split by |. Pairs are joined by ;; and several patterns
    // split by ; become one space-separated list in parentheses. A description already ending in
    // its own pattern stays unchanged, and an empty filter stays empty.
    const struct {
        const char* filter;
        const char* expected;
    } cases[] = {
        {"所有文件(*.*)|*.*", "所有文件(*.*)"},
        {"固件文件(*.098.rfw)|*.098.rfw|所有文件(*.*)|*.*", "固件文件(*.098.rfw);;所有文件(*.*)"},
        {"Text|*.txt;*.log", "Text (*.txt *.log)"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::qtFileFilter(c.filter), c.expected) << c.filter;
}

// A folder of one subfolder and two files, all last changed on 25 December
// 2017 at 14:14 local time.
class FileChooserTest : public testing::Test {
protected:
    FileChooserTest()
    {
        std::filesystem::create_directory(folder.path() / "子目录");
        // 1024 bytes is exactly the 1.00 KiB the listing test expects.
        folder.write("PX050123.DAT", std::string(1024, '\0'));  // of no known type
        folder.write("notes.txt", "hi");
        for (const char* name : {"子目录", "PX050123.DAT", "notes.txt"})
            setChristmasTime(folder / name);
    }

    // mktime reads the fields as local time: years count from 1900, months from 0 so 11 is
    // December, and tm_isdst -1 leaves daylight saving to mktime. The same instant becomes both
    // access and modification time.
    static void setChristmasTime(const std::string& path)
    {
        std::tm local{};
        local.tm_year = 2017 - 1900;
        local.tm_mon = 11;
        local.tm_mday = 25;
        local.tm_hour = 14;
        local.tm_min = 14;
        local.tm_isdst = -1;
        const utimbuf times{std::mktime(&local), std::mktime(&local)};
        ASSERT_EQ(::utime(path.c_str(), &times), 0) << path;
    }

    TestFolder folder;
    platform::QtDialogs dialogs;
};

// Runs `use` on the file chooser once it is up; cancels it when `use` left it open.
void onChooser(std::function<void(QFileDialog&)> use)
{
    // Same scheme as BoxUser::arm: queued before the Execute call, run inside the chooser's own
    // loop.
    QTimer::singleShot(0, [use] {
        auto* chooser = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(chooser, nullptr);
        use(*chooser);
        // Rejecting makes the Execute call return false, which the listing test expects.
        if (chooser->isVisible())
            chooser->reject();
    });
}

// The texts of one row of the chooser's list, by column, in UTF-8.
using ListedRow = std::map<int, std::string>;

// Waits until the chooser lists `rows` entries with their dates, then gives
// them by name.
std::map<std::string, ListedRow> listedRows(QTreeView& list, int rows)
{
    const QAbstractItemModel& model = *list.model();
    const auto cell = [&](int row, int column) {
        return model.index(row, column, list.rootIndex()).data().toString();
    };
    // The rows and their dates appear only as the event loop runs, so the loop runs until the
    // model has the expected number of rows and every date cell has text.
    const bool loaded = runEventLoopUntil([&] {
        if (model.rowCount(list.rootIndex()) != rows)
            return false;
        for (int row = 0; row < rows; ++row)
            if (cell(row, platform::DateColumn).isEmpty())
                return false;
        return true;
    });
    EXPECT_TRUE(loaded);
    std::map<std::string, ListedRow> listed;
    // If loading never finished, no row is read and the empty result makes the content checks
    // fail.
    for (int row = 0; loaded && row < rows; ++row)
        for (const int column : {platform::NameColumn, platform::SizeColumn, platform::TypeColumn, platform::DateColumn})
            listed[cell(row, platform::NameColumn).toStdString()][column] = cell(row, column).toStdString();
    return listed;
}

// Every column is as wide as its widest text and ends inside the list.
bool columnsFit(QTreeView& list)
{
    const QAbstractItemView& view = list;  // the widest text of a column is asked through the public base
    const QHeaderView& header = *list.header();
    // A column fails if its widest text needs more than its header section, or if the section ends
    // past the viewport's right edge. The loop treats NameColumn to DateColumn as consecutive
    // numbers.
    for (int column = platform::NameColumn; column <= platform::DateColumn; ++column)
        if (view.sizeHintForColumn(column) > header.sectionSize(column) ||
            header.sectionViewportPosition(column) + header.sectionSize(column) > list.viewport()->width())
            return false;
    return true;
}

}  // namespace

TEST_F(FileChooserTest, ListShowsSizesDatesAndTypesInTheInterfaceLanguageUncut)
{
    const struct {
        bool traditional;
        const char* folderType;
        const char* smallSize;
        const char* binaryType;
    } cases[] = {
        {false, "文件夹", "2 字节", "未知"},
        {true, "資料夾", "2 位元組", "不明"},
    };
    // Simplified first, then traditional; the expected folder type, byte unit and unknown-type
    // texts change with the installed language.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.traditional);
        platform::installToolkitLanguage(c.traditional);
        std::map<std::string, ListedRow> listed;
        bool fits = false;
        onChooser([&](QFileDialog& chooser) {
            QTreeView* list = chooser.findChild<QTreeView*>();
            ASSERT_NE(list, nullptr);
            listed = listedRows(*list, 3);
            // Column widths settle only after the rows load, so the fit is polled as well.
            fits = runEventLoopUntil([&] { return columnsFit(*list); });
        });
        // The request holds the filter, the suggested name, the starting folder and a fourth field
        // left empty; FileName carries the chosen path back.
        platform::FileDialogRequest request{"所有文件(*.*)|*.*", {}, folder.path().string(), {}};
        EXPECT_FALSE(dialogs.ExecuteOpen(request));

        // Dates show as year/month/day hour:minute, matching the fixed time set on every entry.
        const std::string christmas = "2017/12/25 14:14";
        // A folder has an empty size cell. 1024 bytes show as 1.00 KiB in either language, while
        // the 2-byte file shows its size in the language's own unit.
        EXPECT_EQ(listed["子目录"], (ListedRow{{0, "子目录"}, {1, ""}, {2, c.folderType}, {3, christmas}}));
        EXPECT_EQ(listed["PX050123.DAT"],
                  (ListedRow{{0, "PX050123.DAT"}, {1, "1.00 KiB"}, {2, c.binaryType}, {3, christmas}}));
        EXPECT_EQ(listed["notes.txt"][1], c.smallSize);
        EXPECT_EQ(listed["notes.txt"][3], christmas);
        EXPECT_TRUE(fits) << "a column is narrower than its text or runs past the list's edge";
    }
}

TEST_F(FileChooserTest, ChoosersStartInTheFolderOfferTheNameAndReturnThePathChosen)
{
    onChooser([](QFileDialog& chooser) {
        // The suggested name from the request appears in the chooser's name field.
        auto* name = chooser.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), "PX050124.DAT");
        static_cast<QDialog&>(chooser).accept();  // the chooser's own accept, as its button calls it
    });
    platform::FileDialogRequest save{"所有文件(*.*)|*.*", "PX050124.DAT", folder.path().string(), {}};
    ASSERT_TRUE(dialogs.ExecuteSave(save));
    // Saving returns the folder joined with the suggested name, though no such file exists.
    EXPECT_EQ(save.FileName, folder / "PX050124.DAT");

    onChooser([](QFileDialog& chooser) {
        // Selecting an existing file and then accepting makes the open return that file's path.
        chooser.selectFile("notes.txt");
        static_cast<QDialog&>(chooser).accept();  // the chooser's own accept, as its button calls it
    });
    platform::FileDialogRequest open{"所有文件(*.*)|*.*", {}, folder.path().string(), {}};
    ASSERT_TRUE(dialogs.ExecuteOpen(open));
    EXPECT_EQ(open.FileName, folder / "notes.txt");
}
