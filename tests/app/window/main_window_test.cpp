/*
 * Tests the main window's layout and start-up: that every named control exists with its resource
 * text, what the start changes for each release (captions, grid headers, hidden controls, moved
 * and resized controls), that visible captions fit without overlap, how serial ports are listed,
 * and how the modem page's boxes follow its two mode combos and web-address check box. shownText
 * and namedControls give a control's caption and the form's own controls, and TemporaryComDir
 * supplies serial port entries for the port-list tests.
 */
#include "app/window/Unit1.h"
#include "platform/serial/ComPorts.h"
#include "platform/qt/StringGrid.h"
#include "tests/support/QtText.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TemporaryComDir.h"
#include "tests/support/WorkingFolder.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace {

// A control's caption by its type: label, button (check and radio boxes included), group box
// title, line edit text or combo's current text; any other widget gives an empty string.
QString shownText(const QWidget* widget)
{
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->currentText();
    return {};
}

// The window's own controls, by their names (Qt's inner widgets have none
// or lower-case ones).
std::vector<QWidget*> namedControls(const QWidget& window)
{
    // findChildren searches the whole tree, so controls inside group boxes and tab pages are
    // included.
    std::vector<QWidget*> controls;
    static const QRegularExpression ours("^[A-Z]");
    for (QWidget* child : window.findChildren<QWidget*>())
        if (ours.match(child->objectName()).hasMatch())
            controls.push_back(child);
    return controls;
}

// Shown by the current release and hidden by the earlier one.
const char* const SoundControls[] = {"Button30", "Button31", "RadioButton3"};

class MainWindowTest : public ::testing::Test {
protected:
    WorkingFolder folder;
    ScriptedDialogs dialogs;
    testsupport::TemporaryComDir comDir;
};

TEST_F(MainWindowTest, EveryControlExistsUnderItsNameWithItsFormText)
{
    TForm1 form(Release::earlier());  // no settings file: the texts stay the form's
    // A null text checks only that the control exists, as for grids and progress bars.
    const struct {
        const char* name;
        const char* text;
    } controls[] = {
        {"GroupBox1", "串行端口"}, {"ComboBox1", nullptr}, {"Button1", "打开串口"}, {"Button17", "刷新仪器信息"},
        {"Button2", "恢复波特率"}, {"GroupBox3", "主机信息"}, {"Label21", "机号:"}, {"Label22", "主机固件版本:"},
        {"Label29", "模块固件版本:"}, {"Label30", "硬件版本:"}, {"Label26", "主板类型:"}, {"Label32", "固件版本:"},
        {"Label34", "PSN:"}, {"GroupBox2", "静态管理"}, {"Edit2", "1"}, {"Edit3", "12"}, {"Button5", "读回参数"},
        {"Button6", "设置参数"}, {"Button35", "存储到SD卡"}, {"Button36", "存储到内存"}, {"Button7", "刷新目录"},
        {"Button8", "删除选中"}, {"Button9", "格式化/全部删除"}, {"StringGrid1", nullptr},
        {"Button_Load", "保存路径"}, {"Edit_Load", "请选择所要下载的静态文件！"}, {"Button_Startload", "开始下载"},
        {"ProgressBar2", nullptr}, {"Label41", "进度:"}, {"Label36", nullptr}, {"Label37", "Prefixion:"},
        {"Label38", "File SN:"}, {"Edit23", "_"}, {"Edit24", "001"},
        {"GroupBox6", "电台频率设置（接收机应工作在UHF移动台方式）"}, {"StringGrid2", nullptr},
        {"Button13", "读回频率参数"}, {"Button14", "设置频率参数"}, {"Button15", "查看频率默认值"},
        {"Button16", "连接内置电台"}, {"Button18", "设置空中波特率"}, {"Button19", "查询空中波特率"},
        {"ComboBox4", "19200"}, {"RadioButton1", "460M"}, {"RadioButton2", "230M"}, {"TabbedNotebook1", nullptr},
        {"GroupBox4", "GPRS设置"}, {"ComboBox2", "ORV"}, {"ComboBox3", "GPRS"}, {"Edit5", "0020001"},
        {"Edit6", "001"}, {"Edit7", "192.0.2.10"}, {"Edit8", "9000"}, {"Edit9", "1234567890"}, {"Edit10", "CMNET"},
        {"Edit11", "123"}, {"Edit12", "739"}, {"Edit13", "RTCM"}, {"Edit20", "cors.example.com"},
        {"CheckBox1", "使用GSM拨号方式时本机是否是主机（做基站）"}, {"CheckBox2", "使用服务器网址方式"},
        {"Label35", "GPRS模块:"}, {"Button11", "读回参数"}, {"Button12", "设置参数"}, {"GroupBox8", nullptr},
        {"Edit21", "pond"}, {"Edit22", "pond"}, {"Button20", "设置APN参数"}, {"Button21", "读回APN参数"},
        {"GroupBox7", nullptr}, {"ComboBox5", ""}, {"Button28", "设置频段"}, {"Button29", "读取频段"},
        {"Button22", "COM1输出GGA"}, {"Button23", "COM2输出GGA"}, {"Button24", "测试GPRS信号强度"},
        {"Memo1", nullptr}, {"Button25", "清除显示"}, {"Button26", "暂停显示"}, {"Button27", "关闭GPS输出"},
        {"Button30", "打开声音"}, {"Button31", "关闭声音"}, {"RadioButton3", "声音状态"}, {"Label28", "ODM:"},
        {"ComboBox6", ""}, {"Edit27", "Orvane"}, {"Edit32", "ODM"}, {"Button32", "Get ODM Information"},
        {"Button33", "Set ODM Information"}, {"Label39", nullptr}, {"TabbedNotebook2", nullptr},
        {"GroupBox9", nullptr}, {"Edit1", "选择固件文件路径，升级前请关闭接收机！"}, {"Button3", "选择文件"},
        {"Kt7", "主机"}, {"Button4", "开始升级"}, {"ProgressBar1", nullptr}, {"Label31", "密码:"},
        {"Edit28", ""}, {"Label33", "确认密码:"}, {"Edit29", ""}, {"Button34", "设置"}, {"Edit26", ""},
        {"Button37", "设置"}, {"Label42", "注意：密码长度在8~30个字符之间"}, {"Label19", "机号："},
        {"Label5", "提示信息："}, {"Label1", nullptr},
    };
    // ASSERT stops at the first missing control, before the text check would dereference it.
    for (const auto& control : controls) {
        const QWidget* widget = form.findChild<QWidget*>(control.name);
        ASSERT_NE(widget, nullptr) << control.name;
        if (control.text) {
            EXPECT_EQ(shownText(widget), u(control.text)) << control.name;
        }
    }

    // Tab captions of the first three pages of both notebooks.
    const QStringList notebook1{u("GPRS参数设置"), u("APN参数设置"), u("其它设置")};
    const QStringList notebook2{u("固件升级"), u("手簿远程连接密码"), u("WIFI密码设置")};
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(form.TabbedNotebook1->tabText(page), notebook1[page]);
        EXPECT_EQ(form.TabbedNotebook2->tabText(page), notebook2[page]);
    }
    EXPECT_EQ(form.ComboBox3->count(), 3);
    EXPECT_EQ(form.ComboBox4->count(), 2);
    EXPECT_TRUE(form.RadioButton1->isChecked());
    // The second notebook opens on its third page.
    EXPECT_EQ(form.TabbedNotebook2->currentIndex(), 2);
    EXPECT_TRUE(form.StringGrid2->editTriggers() != QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(form.StringGrid1->selectionBehavior(), QAbstractItemView::SelectRows);
    // Equal minimum and maximum sizes fix the window at 770 by 648.
    EXPECT_EQ(form.size(), QSize(770, 648));
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_EQ(form.Timer2->interval(), 300);
    EXPECT_FALSE(form.Timer2->isActive());

    // The serial device's settings before any port is opened.
    const TZelCommDevice& device = *form.ZelCommDevice1;
    EXPECT_EQ(device.fGetPort(), 5);
    EXPECT_EQ(device.fGetBaud(), br19200);
    EXPECT_EQ(device.fGetByteSize(), 8);
    EXPECT_EQ(device.fGetInBufSize(), 8192);
    EXPECT_EQ(device.fGetOutBufSize(), 8192);
    EXPECT_EQ(device.fGetHwInSize(), 1200);
    EXPECT_EQ(device.fGetHwOutSize(), 1200);
    EXPECT_EQ(device.fGetQSize(), 16);
    EXPECT_EQ(device.fGetPkgSz(), 4096);
    EXPECT_EQ(device.fGetPkgType(), cptFrameTimeout);
    EXPECT_TRUE(device.fGetUsePackage());
    EXPECT_TRUE(device.fGetSyncEvents());
    EXPECT_FALSE(device.fGetActive());
}

TEST_F(MainWindowTest, StartSetsCaptionsHeadersListsAndHiddenControls)
{
    TForm1 form(Release::current());
    EXPECT_EQ(form.windowTitle(), u("OrvaneGNSS接收机管理软件V1.4.2"));

    // The file grid gets 4 columns and 15 rows, row 0 holding the headers.
    EXPECT_EQ(form.StringGrid1->ColCount(), 4);
    EXPECT_EQ(form.StringGrid1->RowCount(), 15);
    const QStringList fileHeaders{"0", u("文件名"), u("文件大小"), u("建立时间")};
    for (int col = 0; col < 4; ++col)
        EXPECT_EQ(form.StringGrid1->Cells(col, 0), fileHeaders[col]);
    EXPECT_EQ(form.StringGrid2->ColCount(), 3);
    EXPECT_EQ(form.StringGrid2->RowCount(), 17);
    const QStringList channelHeaders{u("频道"), u("发射频率MHz"), u("接收频率MHz")};
    for (int col = 0; col < 3; ++col)
        EXPECT_EQ(form.StringGrid2->Cells(col, 0), channelHeaders[col]);
    // Rows 1 to 16 number the channels 0 to 15.
    for (int row = 1; row <= 16; ++row)
        EXPECT_EQ(form.StringGrid2->Cells(0, row), QString::number(row - 1));

    EXPECT_EQ(form.ComboBox2->count(), 2);
    EXPECT_EQ(form.ComboBox2->itemText(0), "VRS");
    // Two network modes, VRS first; the selection starts on the second, which the resource test
    // shows as ORV.
    EXPECT_EQ(form.ComboBox2->currentIndex(), 1);
    // Here Kt7 is a combo of two items, the second 模块, starting on the first.
    EXPECT_EQ(form.Kt7->count(), 2);
    EXPECT_EQ(form.Kt7->itemText(1), u("模块"));
    EXPECT_EQ(form.Kt7->currentIndex(), 0);

    // The open dialog lists the two firmware extensions before all files.
    EXPECT_EQ(form.OpenDialog1.Filter,
              "固件文件(*.098.rfw)|*.098.rfw|固件文件(*.088.rfw)|*.088.rfw|所有文件(*.*)|*.*");
    EXPECT_EQ(form.SaveDialog1.Filter, "所有文件(*.*)|*.*");

    // Controls the start hides; the sound controls stay shown in this release.
    for (const char* name : {"Label36", "Label37", "Label38", "Label39", "Edit23", "Edit24", "GroupBox7", "Button32",
                             "Button33", "Label28", "ComboBox6", "Edit27", "Edit32"})
        EXPECT_TRUE(form.findChild<QWidget*>(name)->isHidden()) << name;
    for (const char* name : SoundControls)
        EXPECT_FALSE(form.findChild<QWidget*>(name)->isHidden()) << name;
}

TEST_F(MainWindowTest, EarlierReleaseHasItsCaptionHidesTheSoundControlsAndKeepsNoSettingsFile)
{
    {
        TForm1 form(Release::earlier());
        EXPECT_EQ(form.windowTitle(), u("GPS接收机管理软件V1.3.6"));
        // The earlier release has no settings path, so even after an edit the working folder stays
        // empty once the form closes.
        EXPECT_TRUE(form.IniPath.empty());
        for (const char* name : SoundControls)
            EXPECT_TRUE(form.findChild<QWidget*>(name)->isHidden()) << name;
        form.Edit2->setText("30");
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(MainWindowTest, StartMovesAndResizesControlsAgainstTheFormResource)
{
    // The resource form holds the geometry before the start moves anything; each delta is after
    // minus before, e.g. GroupBox2 moves up 30 and grows 30.
    const TForm1Resource resource;
    const TForm1 form(Release::current());
    const struct {
        const char* name;
        QRect delta;  // x, y, width, height
    } changes[] = {
        {"GroupBox3", {0, 0, 0, -30}},   {"GroupBox2", {0, -30, 0, 30}}, {"StringGrid1", {0, 0, 0, 30}},
        {"Button5", {-100, 0, 0, 0}},    {"Button6", {-100, 0, 0, 0}},   {"GroupBox8", {0, 0, 0, 100}},
        {"Button20", {0, 30, 0, 0}},     {"Button21", {0, 30, 0, 0}},    {"Memo1", {0, -45, 0, 45}},
        {"GroupBox1", {0, 0, 0, 0}},     {"GroupBox6", {0, 0, 0, 0}},
    };
    // Each rectangle is compared field by field, so a failure names which of x, y, width or height
    // differs.
    for (const auto& change : changes) {
        const QRect before = resource.findChild<QWidget*>(change.name)->geometry();
        const QRect after = form.findChild<QWidget*>(change.name)->geometry();
        EXPECT_EQ(after.x() - before.x(), change.delta.x()) << change.name;
        EXPECT_EQ(after.y() - before.y(), change.delta.y()) << change.name;
        EXPECT_EQ(after.width() - before.width(), change.delta.width()) << change.name;
        EXPECT_EQ(after.height() - before.height(), change.delta.height()) << change.name;
    }
    for (const char* name : {"Button35", "Button36"}) {
        const QWidget* before = resource.findChild<QWidget*>(name);
        const QWidget* after = form.findChild<QWidget*>(name);
        // Both storage buttons move 80 to the left and end 81 wide.
        EXPECT_EQ(after->x(), before->x() - 80) << name;
        EXPECT_EQ(after->width(), 81) << name;
    }
}

// What a person sees: every caption fits its control, no two visible
// controls of one parent overlap, and every control lies inside its parent.
TEST_F(MainWindowTest, VisibleControlsShowTheirWholeTextWithoutOverlapping)
{
    TForm1 form(Release::current());
    form.show();
    // Both notebooks turn to the same page together, so each page of each is checked once.
    for (int page = 0; page < 3; ++page) {
        form.TabbedNotebook1->setCurrentIndex(page);
        form.TabbedNotebook2->setCurrentIndex(page);
        const std::vector<QWidget*> controls = namedControls(form);
        // Invisible controls, such as those on pages not shown, are skipped.
        for (QWidget* control : controls) {
            if (!control->isVisible())
                continue;
            const std::string name = control->objectName().toStdString();
            const QString text = shownText(control);
            // The width the caption needs plus the room the control itself takes: 22 for a check
            // or radio indicator, 8 for a button or line edit.
            int needed = control->fontMetrics().horizontalAdvance(text);
            if (qobject_cast<QCheckBox*>(control) || qobject_cast<QRadioButton*>(control))
                needed += 22;  // the indicator and its gap
            else if (qobject_cast<QAbstractButton*>(control) || qobject_cast<QLineEdit*>(control))
                needed += 8;
            // Disabled line edits are exempt from the width check.
            if (!qobject_cast<QLineEdit*>(control) || control->isEnabled()) {
                EXPECT_LE(needed, control->width()) << name;
            }
            EXPECT_GE(control->fontMetrics().height(), 12) << name;
            EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << name;
            for (QWidget* other : controls) {
                // Overlap is checked only among visible controls of one parent, since each
                // geometry is in its parent's coordinates.
                if (other != control && other->isVisible() && other->parentWidget() == control->parentWidget()) {
                    EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                        << name << " overlaps " << other->objectName().toStdString();
                }
            }
        }
    }
}

TEST_F(MainWindowTest, PortListIsSortedAsTextAndFirstPortIsSelected)
{
    // As text, COM10 sorts before COM2 and COM3 because '1' comes before '2', so they must follow
    // it directly.
    for (int port : {3, 10, 2})
        comDir.link(port, "/dev/null");
    TForm1 form(Release::current());

    QStringList listed;
    for (int i = 0; i < form.ComboBox1->count(); ++i)
        listed << form.ComboBox1->itemText(i);
    // COM10 must be present, since its position anchors the next two checks.
    const qsizetype com10 = listed.indexOf("COM10");
    ASSERT_GE(com10, 0);
    EXPECT_EQ(listed.indexOf("COM2"), com10 + 1);
    EXPECT_EQ(listed.indexOf("COM3"), com10 + 2);
    QStringList sorted = listed;
    // Sorts by the byte order of std::string, the order the list must already have.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.toStdString() < b.toStdString(); });
    EXPECT_EQ(listed, sorted);
    // The combo lists exactly as many ports as listComPorts finds.
    EXPECT_EQ(listed.size(), qsizetype(platform::listComPorts().size()));
    // The first port is selected and Label1 asks for the port to be opened.
    EXPECT_EQ(form.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(form.Label1->text(), u("请先打开对应串口！"));
}

TEST_F(MainWindowTest, NoPortLeavesTheListEmptyAndSaysSo)
{
    // An empty device folder hides the machine's own ports.
    ASSERT_EQ(setenv(platform::TtyClassDirVariable, folder.path().c_str(), 1), 0);
    TForm1 form(Release::current());
    // Unset at once so later code sees the machine's ports again.
    unsetenv(platform::TtyClassDirVariable);
    EXPECT_EQ(form.ComboBox1->count(), 0);
    EXPECT_EQ(form.Label1->text(), u("该电脑无可用串口！"));
}

TEST_F(MainWindowTest, ChoosingAModeOrTheWebAddressUpdatesTheModemPage)
{
    TForm1 form(Release::current());
    // CheckBox2 swaps which of the server IP box and the web address box can be typed in.
    form.CheckBox2->click();
    EXPECT_FALSE(form.Edit7->isEnabled());
    EXPECT_TRUE(form.Edit20->isEnabled());
    form.CheckBox2->click();
    EXPECT_TRUE(form.Edit7->isEnabled());
    EXPECT_FALSE(form.Edit20->isEnabled());

    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // test emits it by hand.
    form.ComboBox3->setCurrentIndex(1);  // GSM: a dial-up link
    emit form.ComboBox3->activated(1);
    EXPECT_TRUE(form.Edit9->isEnabled());
    EXPECT_FALSE(form.Edit8->isEnabled());
    form.ComboBox2->setCurrentIndex(0);  // VRS with CDMA opens the CORS boxes
    form.ComboBox3->setCurrentIndex(2);
    emit form.ComboBox2->activated(0);
    EXPECT_TRUE(form.Edit11->isEnabled());
    EXPECT_FALSE(form.Edit9->isEnabled());
}

TEST_F(MainWindowTest, ModemPageFollowsNetworkModeCommunicationModeAndWebAddressChoice)
{
    TForm1 form(Release::current());
    struct Row {
        int network, communication;
        bool groupIds, server, dialUp, accessPoint, webAddress, cors;
    };
    // One row per network and communication index; e.g. network 1 with communication 1 turns on
    // only Edit9 and CheckBox1 of the boxes the row covers.
    const Row table[] = {
        {0, 0, false, true, false, true, true, true},   {0, 1, false, false, true, false, false, false},
        {0, 2, false, true, false, false, true, true},   {1, 0, true, true, false, true, true, false},
        {1, 1, false, false, true, false, false, false}, {1, 2, true, true, false, false, true, false},
    };
    // A disabled input is painted with the standard palette's Button colour, an enabled one with
    // another colour.
    const QColor offColour = form.style()->standardPalette().color(QPalette::Button);
    for (const Row& row : table) {
        // Each row is tried with the web-address box checked and unchecked, giving 12 cases.
        for (bool webAddress : {false, true}) {
            const std::string where = std::to_string(row.network) + "/" + std::to_string(row.communication) +
                                      (webAddress ? " web" : " ip");
            form.ComboBox2->setCurrentIndex(row.network);
            form.ComboBox3->setCurrentIndex(row.communication);
            form.CheckBox2->setChecked(webAddress);
            // Called directly, since the combos' setCurrentIndex emits no activated signal.
            form.ApplyModemPageState();

            auto expectInput = [&](QLineEdit* edit, bool on) {
                EXPECT_EQ(edit->isEnabled(), on) << where << " " << edit->objectName().toStdString();
                EXPECT_EQ(edit->palette().color(QPalette::Base) == offColour, !on)
                    << where << " " << edit->objectName().toStdString();
            };
            expectInput(form.Edit5, row.groupIds);
            expectInput(form.Edit6, row.groupIds);
            expectInput(form.Edit8, row.server);
            expectInput(form.Edit9, row.dialUp);
            expectInput(form.Edit10, row.accessPoint);
            for (QLineEdit* edit : {form.Edit11, form.Edit12, form.Edit13})
                expectInput(edit, row.cors);
            EXPECT_EQ(form.CheckBox1->isEnabled(), row.dialUp) << where;
            EXPECT_EQ(form.CheckBox2->isEnabled(), row.webAddress) << where;
            // The web-address choice has the last word on the two address boxes.
            EXPECT_EQ(form.Edit7->isEnabled(), !webAddress) << where;
            EXPECT_EQ(form.Edit20->isEnabled(), webAddress) << where;
        }
    }
}

// An index of -1 on both combos matches row 1/0 of the table above on the three boxes checked:
// group IDs and access point on, CORS boxes off.
TEST_F(MainWindowTest, ModemModesWithoutSelectionCountAsOrvAndGprs)
{
    TForm1 form(Release::current());
    form.ComboBox2->setCurrentIndex(-1);
    form.ComboBox3->setCurrentIndex(-1);
    form.ApplyModemPageState();
    EXPECT_TRUE(form.Edit5->isEnabled());    // ORV
    EXPECT_TRUE(form.Edit10->isEnabled());   // GPRS
    EXPECT_FALSE(form.Edit11->isEnabled());  // ORV
}

}  // namespace
