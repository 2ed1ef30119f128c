// The file grid of the real window: its title row never takes the cursor or
// the selection, and its columns show their longest texts whole.
#include "tests/support/EventLoopWait.h"
#include "tests/support/GridClicks.h"
#include "tests/support/ReceiverWindowTest.h"
#include "platform/qt/StringGrid.h"
#include "tools/receiver-sim/StaticStore.h"

#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>

#include <string>
#include <vector>

namespace {

using receiver_sim::StoredFile;

// 2021-12-12 11:11, the widest date and time the grid shows.
constexpr std::uint16_t kTwoDigitDate = ((2021 - 1980) << 9) | (12 << 5) | 12;
// Hours are packed from bit 11 and minutes at bits 5 to 10, with zero seconds. The date above
// packs the year offset from 1980 from bit 9, the month from bit 5 and the day in the low bits.
// Two-digit fields give the widest text the grid shows.
constexpr std::uint16_t kTwoDigitTime = (11 << 11) | (11 << 5);

class FileGridWindowTest : public ReceiverWindowTest {
protected:
    FileGridWindowTest()
    {
        // Two files: a 5000-byte one, and one whose name and extension are all W, giving the name
        // column a wide text. Both carry the widest date and time.
        sim.staticStore().setFiles({{"PX050123", "DAT", std::string(5000, 'x'), kTwoDigitDate, kTwoDigitTime},
                                    {"WWWWWWWW", "WWW", "x", kTwoDigitDate, kTwoDigitTime}});
    }

    void listFiles(TForm1& form, unsigned count = 2)
    {
        // The form is shown first so the grid has real geometry to be drawn and sized.
        form.show();
        openQuietly(form);
        form.Button7Click();
        // Listing completes on the event loop, so the helper waits for the expected entry count.
        ASSERT_TRUE(runEventLoopUntil([&] { return form.FileList.EntryCount() == count; }));
    }

    // The cell as drawn now, and its same pixels once its column is very wide;
    // the column's grid line is left out.
    static std::pair<QImage, QImage> drawnNowAndWide(platform::StringGrid& grid, int row, int col)
    {
        const int width = grid.columnWidth(col);
        QRect rect = grid.visualRect(grid.model()->index(row, col));
        // Dropping the last pixel column leaves out the grid line, which moves when the column
        // widens.
        rect.setWidth(rect.width() - 1);
        const QImage now = grid.viewport()->grab(rect).toImage();
        // If the text were clipped, widening to 600 would draw more of it and the two images would
        // differ; the original width is restored afterwards.
        grid.setColumnWidth(col, 600);
        const QImage wide = grid.viewport()->grab(rect).toImage();
        grid.setColumnWidth(col, width);
        return {now, wide};
    }
};

}  // namespace

TEST_F(FileGridWindowTest, TheTitleRowNeverTakesTheCursorOrTheSelection)
{
    TForm1 form(Release::current());
    listFiles(form);
    platform::StringGrid& grid = *form.StringGrid1;
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
    } moves[] = {
        {"Up", Qt::Key_Up, Qt::NoModifier},
        {"ctrl+Home", Qt::Key_Home, Qt::ControlModifier},
        {"Page Up", Qt::Key_PageUp, Qt::NoModifier},
        {"shift+Up", Qt::Key_Up, Qt::ShiftModifier},
        {"a click on the title row", 0, Qt::NoModifier},
    };
    for (const auto& move : moves) {
        SCOPED_TRACE(move.what);
        // Each move starts with the first file row current and selected.
        clickCell(grid, 1, 1);
        if (move.key) {
            QKeyEvent press(QEvent::KeyPress, move.key, move.modifiers);
            QCoreApplication::sendEvent(&grid, &press);
        } else {
            // Key 0 marks the case that clicks column 1 of the title row instead of pressing a
            // key.
            clickCell(grid, 0, 1);
        }
        EXPECT_EQ(grid.currentRow(), 1);
        ASSERT_EQ(grid.selectedRanges().size(), 1);
        EXPECT_EQ(grid.selectedRanges()[0].topRow(), 1);
        EXPECT_EQ(grid.selectedRanges()[0].bottomRow(), 1);

        dialogs.messages.clear();
        // Delete is answered with cancel so nothing is removed. Its question lists only the
        // selected file, showing the title row never joined the selection.
        dialogs.messageAnswers = {platform::mrCancel};
        form.Button8Click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "是否删除以下静态文件?\r\nPX050123.DAT\r\n");
    }
}

TEST_F(FileGridWindowTest, EachColumnShowsItsLongestTextWhole)
{
    TForm1 form(Release::current());
    listFiles(form);
    platform::StringGrid& grid = *form.StringGrid1;
    ASSERT_EQ(grid.Cells(3, 1), QString::fromUtf8("2021年12月12日11时11分"));
    // Selection and current cell are cleared so highlight colours don't enter the grabbed pixels.
    grid.clearSelection();
    grid.setCurrentCell(-1, -1);
    EXPECT_EQ(grid.columnWidth(0), 30) << "the form's width suffices";
    EXPECT_EQ(grid.columnWidth(2), 75) << "the form's width suffices";
    // The file cells, drawn from the left (the fixed cells are centred).
    for (int col = 1; col < 4; ++col) {
        SCOPED_TRACE(col);
        for (int row = 1; row <= 2; ++row) {
            const auto [now, wide] = drawnNowAndWide(grid, row, col);
            EXPECT_EQ(now, wide) << "row " << row;
        }
    }
}

TEST_F(FileGridWindowTest, ALongListShowsTheWidestDatesWholeBesideItsScrollBar)
{
    constexpr std::uint16_t christmas = ((2017 - 1980) << 9) | (12 << 5) | 25;
    constexpr std::uint16_t afternoon = (14 << 11) | (14 << 5);
    constexpr std::uint16_t fieldMaxima = 0xFFFF;  // 2107年15月31日31时63分
    std::vector<StoredFile> files{{"PX050100", "DAT", "x", fieldMaxima, fieldMaxima}};
    // Fifteen more files after the first make 16 rows, enough to need a vertical scroll bar.
    for (int i = 1; i < 16; ++i)
        files.push_back({"PX0501" + std::to_string(10 + i), "DAT", std::string(5000, 'x'), christmas, afternoon});
    sim.staticStore().setFiles(files);
    TForm1 form(Release::current());
    listFiles(form, 16);
    platform::StringGrid& grid = *form.StringGrid1;
    ASSERT_EQ(grid.Cells(3, 1), QString::fromUtf8("2107年15月31日31时63分"));
    ASSERT_EQ(grid.Cells(3, 2), QString::fromUtf8("2017年12月25日14时14分"));
    ASSERT_TRUE(runEventLoopUntil([&] { return grid.verticalScrollBar()->isVisible(); }));

    const QAbstractItemView& view = grid;  // a column's widest text is asked through the public base
    // The space left for column 3 runs from its left edge to the viewport's right edge, which the
    // vertical scroll bar pulls in.
    const int visibleDateWidth = grid.viewport()->width() - grid.columnViewportPosition(3);
    // The date column's preferred width must fit that space, so even the 0xFFFF date shows whole.
    EXPECT_LE(view.sizeHintForColumn(3), visibleDateWidth);
    EXPECT_FALSE(grid.horizontalScrollBar()->isVisible()) << "every column fits beside the scroll bar";
    EXPECT_TRUE(form.GroupBox2->contentsRect().contains(grid.geometry())) << "the grid stays inside its group";
}
