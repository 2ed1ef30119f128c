/*
 * Builds every control of the form's fixed-size window and the serial device it talks through. The
 * constructor sets the window flags, size and font, then runs the create helpers in order. Each
 * helper builds one group of controls and stores their pointers in members. The
 * anonymous-namespace helpers make each widget under its parent, set its object name and its
 * geometry, which is in pixels relative to that parent. Widgets belong to Qt's parent-child tree,
 * while the device is held in a unique_ptr; no signal is connected and no timer is started in this
 * code.
 */
#include "app/window/TForm1Resource.h"

#include "app/static/StaticFileList.h"
#include "platform/qt/StringGrid.h"
#include "platform/qt/FormFont.h"
#include "platform/qt/WidgetText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>
#include <initializer_list>
#include <string>

using platform::qtText;
using platform::StringGrid;

namespace {

// The display keeps the newest lines only, as a terminal's scroll-back does:
// a receiver left streaming would otherwise fill memory without end.
constexpr int kDisplayLines = 10'000;

// Index of the fourth column of StringGrid1; columns 0 to 2 get fixed widths in createStaticGroup
// and this one is sized from its text.
constexpr int kFileDateColumn = 3;

// The date column as wide as the widest date an entry can give, and the grid
// wide enough to show it whole beside the scroll bar that a long list brings.
void fitFileDates(StringGrid& grid)
{
    // The metrics come from the grid's own font, so the form font must already be set (the
    // constructor calls setFormFont before createStaticGroup) or the measured width would not
    // match what is drawn.
    const QFontMetrics metrics = grid.fontMetrics();
    // The lambda measures a string in pixels, so the file list can choose the widest creation text
    // by rendered width rather than by character count.
    const std::string widestDate = StaticFileList::WidestCreationText(
        [&metrics](const std::string& text) { return metrics.horizontalAdvance(qtText(text)); });
    grid.SizeColumnFor(kFileDateColumn, qtText(widestDate));
    // std::max lets this only widen the grid: a grid already wider than WidthShowingColumns keeps
    // its width, and its height never changes.
    grid.resize(std::max(grid.width(), grid.WidthShowingColumns()), grid.height());
}

// Returns the same pointer it was given, so a widget can be created, named and placed in one
// expression and still keep its concrete type.
template <class Widget>
Widget* placed(Widget* widget, const char* name, const QRect& geometry)
{
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QPushButton* button(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    // Every factory passes the parent to the Qt constructor, so the new widget is owned and
    // deleted by that parent and needs no delete here.
    return placed(new QPushButton(qtText(caption), parent), name, geometry);
}

// Laid out from the top, so a text with a line break shows its first line
// whole in a one-line label instead of being cut through the middle.
QLabel* label(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    QLabel* control = placed(new QLabel(qtText(caption), parent), name, geometry);
    control->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return control;
}

QLineEdit* edit(QWidget* parent, const char* name, const char* text, const QRect& geometry)
{
    return placed(new QLineEdit(qtText(text), parent), name, geometry);
}

QGroupBox* group(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    return placed(new QGroupBox(qtText(caption), parent), name, geometry);
}

QComboBox* combo(QWidget* parent, const char* name, std::initializer_list<const char*> items, const QRect& geometry)
{
    // An empty item list leaves the box with no entries and a current index of -1.
    auto* box = placed(new QComboBox(parent), name, geometry);
    for (const char* item : items)
        box->addItem(qtText(item));
    return box;
}

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    return placed(new QCheckBox(qtText(caption), parent), name, geometry);
}

QRadioButton* radio(QWidget* parent, const char* name, const char* caption, const QRect& geometry)
{
    return placed(new QRadioButton(qtText(caption), parent), name, geometry);
}

QWidget* page(QTabWidget* notebook, const char* title)
{
    // Created without a parent; addTab reparents it to the tab widget, which then owns it. Tabs
    // are indexed in the order this is called.
    auto* widget = new QWidget;
    notebook->addTab(widget, qtText(title));
    return widget;
}

}  // namespace

// The Qt::Window flag makes the form a top-level window even when it is given a parent.
TForm1Resource::TForm1Resource(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName("Form1");
    // CustomizeWindowHint with no maximize hint leaves the title bar with minimize and close
    // buttons only, which matches the fixed size set next.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    // Set before any child exists, so every control created below inherits this font, and
    // fitFileDates measures with it.
    platform::setFormFont(*this);

    // The order sets only the creation order of the children. Left column: rows 4-60, 62-204 and
    // 206-620. Right column: rows 4-240, 244-512 and 516-620. The status labels sit below both, at
    // 624.
    createSerialPortGroup();
    createReceiverInfoGroup();
    createStaticGroup();
    createRadioGroup();
    createSettingsNotebook();
    createUpgradeNotebook();
    createStatusBar();
    createCommDevice();

    // Owned by the form and left stopped; QTimer is inactive until start is called.
    Timer2 = new QTimer(this);
    Timer2->setObjectName("Timer2");
    // 300 ms between ticks.
    Timer2->setInterval(300);
    // The download's pace is one block per tick: a coarse timer may be 5% late.
    Timer2->setTimerType(Qt::PreciseTimer);
}

void TForm1Resource::createSerialPortGroup()
{
    GroupBox1 = group(this, "GroupBox1", "串行端口", {5, 4, 375, 56});
    // Created with no ports listed.
    ComboBox1 = combo(GroupBox1, "ComboBox1", {}, {10, 22, 88, 24});
    Button1 = button(GroupBox1, "Button1", "打开串口", {104, 21, 80, 26});
    Button17 = button(GroupBox1, "Button17", "刷新仪器信息", {190, 21, 94, 26});
    Button2 = button(GroupBox1, "Button2", "恢复波特率", {290, 21, 78, 26});
}

void TForm1Resource::createReceiverInfoGroup()
{
    // Two columns of labels, at x 12 and x 190, on rows 22 px apart.
    GroupBox3 = group(this, "GroupBox3", "主机信息", {5, 62, 375, 142});
    Label21 = label(GroupBox3, "Label21", "机号:", {12, 20, 170, 20});
    Label22 = label(GroupBox3, "Label22", "主机固件版本:", {12, 42, 170, 20});
    Label29 = label(GroupBox3, "Label29", "模块固件版本:", {12, 64, 170, 20});
    Label30 = label(GroupBox3, "Label30", "硬件版本:", {12, 86, 170, 20});
    Label26 = label(GroupBox3, "Label26", "主板类型:", {190, 20, 178, 20});
    Label32 = label(GroupBox3, "Label32", "固件版本:", {190, 42, 178, 20});
    Label34 = label(GroupBox3, "Label34", "PSN:", {190, 64, 178, 20});
}

void TForm1Resource::createStaticGroup()
{
    // Height 414 ends the group at 620, level with the bottom of TabbedNotebook2 in the right
    // column.
    GroupBox2 = group(this, "GroupBox2", "静态管理", {5, 206, 375, 414});
    Label2 = label(GroupBox2, "Label2", "采集间隔:", {10, 24, 58, 20});
    Edit2 = edit(GroupBox2, "Edit2", "1", {68, 22, 40, 24});
    Label3 = label(GroupBox2, "Label3", "截   止  角:", {114, 24, 62, 20});
    Edit3 = edit(GroupBox2, "Edit3", "12", {176, 22, 40, 24});
    Label36 = label(GroupBox2, "Label36", "Label36", {224, 52, 60, 20});
    Label37 = label(GroupBox2, "Label37", "Prefixion:", {224, 24, 56, 20});
    Edit23 = edit(GroupBox2, "Edit23", "_", {280, 22, 40, 24});
    Label38 = label(GroupBox2, "Label38", "File SN:", {290, 52, 44, 20});
    Edit24 = edit(GroupBox2, "Edit24", "001", {334, 50, 34, 24});
    Button5 = button(GroupBox2, "Button5", "读回参数", {324, 21, 70, 26});
    Button6 = button(GroupBox2, "Button6", "设置参数", {398, 21, 70, 26});

    Button35 = button(GroupBox2, "Button35", "存储到SD卡", {90, 51, 84, 26});
    Button36 = button(GroupBox2, "Button36", "存储到内存", {178, 51, 84, 26});
    Button8 = button(GroupBox2, "Button8", "删除选中", {182, 51, 80, 26});
    Button9 = button(GroupBox2, "Button9", "格式化/全部删除", {266, 51, 102, 26});

    Button7 = button(GroupBox2, "Button7", "刷新目录", {10, 81, 81, 26});
    Button_Startload = button(GroupBox2, "Button_Startload", "开始下载", {95, 81, 81, 26});
    Label41 = label(GroupBox2, "Label41", "进度:", {182, 84, 32, 20});
    // QProgressBar is not built by a factory, so placed names and positions it directly.
    ProgressBar2 = placed(new QProgressBar(GroupBox2), "ProgressBar2", {216, 83, 152, 22});
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setValue(0);

    Button_Load = button(GroupBox2, "Button_Load", "保存路径", {10, 111, 81, 26});
    Edit_Load = edit(GroupBox2, "Edit_Load", "请选择所要下载的静态文件！", {95, 112, 273, 24});

    // Column widths 30 + 94 + 75 take 199 of the 355 px width before the date column is sized.
    StringGrid1 = placed(new StringGrid(4, 15, GroupBox2), "StringGrid1", {10, 142, 355, 262});
    StringGrid1->SetRowSelect(true);
    // The brace list deduces a std::initializer_list of std::pair<int, int>, and the loop unpacks
    // each pair into column and width.
    for (const auto& [col, width] : {std::pair{0, 30}, {1, 94}, {2, 75}})
        StringGrid1->setColumnWidth(col, width);
    // Called after the fixed widths are set, so WidthShowingColumns counts all four columns.
    fitFileDates(*StringGrid1);
}

void TForm1Resource::createRadioGroup()
{
    // Spans 4 to 240 vertically, beside the serial-port, receiver-information and
    // static-management groups.
    GroupBox6 = group(this, "GroupBox6", "电台频率设置（接收机应工作在UHF移动台方式）", {385, 4, 380, 236});
    StringGrid2 = placed(new StringGrid(3, 17, GroupBox6), "StringGrid2", {10, 22, 234, 204});
    // Unlike StringGrid1, this grid's cells accept typing.
    StringGrid2->SetEditable(true);
    // Widths 40 + 88 + 88 = 216 px inside a 234 px grid.
    for (const auto& [col, width] : {std::pair{0, 40}, {1, 88}, {2, 88}})
        StringGrid2->setColumnWidth(col, width);

    Button16 = button(GroupBox6, "Button16", "连接内置电台", {252, 20, 120, 24});
    Button13 = button(GroupBox6, "Button13", "读回频率参数", {252, 46, 120, 24});
    Button14 = button(GroupBox6, "Button14", "设置频率参数", {252, 72, 120, 24});
    Button15 = button(GroupBox6, "Button15", "查看频率默认值", {252, 98, 120, 24});
    // Both radio buttons share GroupBox6 as parent, so Qt's auto-exclusivity lets only one be
    // checked at a time; RadioButton3 has a different parent and is not part of this pair.
    RadioButton1 = radio(GroupBox6, "RadioButton1", "460M", {254, 125, 58, 20});
    RadioButton2 = radio(GroupBox6, "RadioButton2", "230M", {314, 125, 58, 20});
    RadioButton1->setChecked(true);
    ComboBox4 = combo(GroupBox6, "ComboBox4", {"9600", "19200"}, {252, 148, 120, 24});
    // Index 1 selects the second item, so "19200" is shown at start.
    ComboBox4->setCurrentIndex(1);
    Button19 = button(GroupBox6, "Button19", "查询空中波特率", {252, 176, 120, 24});
    Button18 = button(GroupBox6, "Button18", "设置空中波特率", {252, 202, 120, 24});
}

void TForm1Resource::createSettingsNotebook()
{
    // Pages are added in order as tabs 0, 1 and 2; the first one added is the tab shown at start.
    TabbedNotebook1 = placed(new QTabWidget(this), "TabbedNotebook1", {385, 244, 380, 268});
    createModemPage(page(TabbedNotebook1, "GPRS参数设置"));
    createApnPage(page(TabbedNotebook1, "APN参数设置"));
    createOtherPage(page(TabbedNotebook1, "其它设置"));
}

void TForm1Resource::createModemPage(QWidget* page)
{
    GroupBox4 = group(page, "GroupBox4", "GPRS设置", {3, 2, 366, 232});
    Label6 = label(GroupBox4, "Label6", "网络模式:", {8, 20, 70, 20});
    // Created with no items.
    ComboBox2 = combo(GroupBox4, "ComboBox2", {}, {78, 18, 100, 22});
    Label7 = label(GroupBox4, "Label7", "通讯方式:", {186, 20, 70, 20});
    ComboBox3 = combo(GroupBox4, "ComboBox3", {"GPRS", "GSM", "CDMA"}, {256, 18, 102, 22});

    Label8 = label(GroupBox4, "Label8", "用户组号:", {8, 43, 70, 20});
    Edit5 = edit(GroupBox4, "Edit5", "0020001", {78, 41, 100, 22});
    Label9 = label(GroupBox4, "Label9", "子组号:", {186, 43, 70, 20});
    Edit6 = edit(GroupBox4, "Edit6", "001", {256, 41, 102, 22});

    Label10 = label(GroupBox4, "Label10", "服务器IP:", {8, 66, 70, 20});
    Edit7 = edit(GroupBox4, "Edit7", "192.0.2.10", {78, 64, 100, 22});
    Label11 = label(GroupBox4, "Label11", "服务器端口:", {186, 66, 70, 20});
    Edit8 = edit(GroupBox4, "Edit8", "9000", {256, 64, 102, 22});

    CheckBox2 = checkBox(GroupBox4, "CheckBox2", "使用服务器网址方式", {8, 88, 170, 22});
    Edit20 = edit(GroupBox4, "Edit20", "cors.example.com", {186, 87, 172, 22});
    CheckBox1 = checkBox(GroupBox4, "CheckBox1", "使用GSM拨号方式时本机是否是主机（做基站）", {8, 111, 350, 22});

    Label12 = label(GroupBox4, "Label12", "拨号号码:", {8, 135, 70, 20});
    Edit9 = edit(GroupBox4, "Edit9", "1234567890", {78, 133, 100, 22});
    Label16 = label(GroupBox4, "Label16", "源列表名称:", {186, 135, 70, 20});
    Edit13 = edit(GroupBox4, "Edit13", "RTCM", {256, 133, 102, 22});

    Label13 = label(GroupBox4, "Label13", "网 络 运 营 商 简 称（PDP）:", {8, 158, 170, 20});
    Edit10 = edit(GroupBox4, "Edit10", "CMNET", {186, 156, 172, 22});

    Label14 = label(GroupBox4, "Label14", "V R S用户名:", {8, 181, 70, 20});
    Edit11 = edit(GroupBox4, "Edit11", "123", {78, 179, 100, 22});
    Label15 = label(GroupBox4, "Label15", "V R S密码:", {186, 181, 70, 20});
    Edit12 = edit(GroupBox4, "Edit12", "739", {256, 179, 102, 22});

    Label35 = label(GroupBox4, "Label35", "GPRS模块:", {8, 205, 170, 20});
    Button11 = button(GroupBox4, "Button11", "读回参数", {186, 202, 84, 24});
    Button12 = button(GroupBox4, "Button12", "设置参数", {274, 202, 84, 24});
}

void TForm1Resource::createApnPage(QWidget* page)
{
    GroupBox8 = group(page, "GroupBox8", "APN参数", {3, 2, 366, 110});
    Label17 = label(GroupBox8, "Label17", "APN用户名:", {12, 26, 80, 20});
    Edit21 = edit(GroupBox8, "Edit21", "pond", {96, 24, 200, 22});
    Label18 = label(GroupBox8, "Label18", "APN密码:", {12, 54, 80, 20});
    Edit22 = edit(GroupBox8, "Edit22", "pond", {96, 52, 200, 22});
    Button20 = button(GroupBox8, "Button20", "设置APN参数", {96, 80, 96, 24});
    Button21 = button(GroupBox8, "Button21", "读回APN参数", {200, 80, 96, 24});

    GroupBox7 = group(page, "GroupBox7", "频段设置", {3, 116, 366, 64});
    // Created with no items.
    ComboBox5 = combo(GroupBox7, "ComboBox5", {}, {12, 26, 150, 24});
    Button28 = button(GroupBox7, "Button28", "设置频段", {170, 25, 90, 26});
    Button29 = button(GroupBox7, "Button29", "读取频段", {266, 25, 90, 26});
}

void TForm1Resource::createOtherPage(QWidget* page)
{
    Button22 = button(page, "Button22", "COM1输出GGA", {6, 6, 116, 26});
    Button23 = button(page, "Button23", "COM2输出GGA", {128, 6, 116, 26});
    Button27 = button(page, "Button27", "关闭GPS输出", {250, 6, 116, 26});

    Button24 = button(page, "Button24", "测试GPRS信号强度", {6, 36, 130, 26});
    Button30 = button(page, "Button30", "打开声音", {142, 36, 72, 26});
    Button31 = button(page, "Button31", "关闭声音", {218, 36, 72, 26});
    RadioButton3 = radio(page, "RadioButton3", "声音状态", {296, 39, 76, 20});
    // The casts give the brace list one element type, QWidget*; without them std::initializer_list
    // cannot be deduced from three different pointer types.
    for (QWidget* sound : {static_cast<QWidget*>(Button30), static_cast<QWidget*>(Button31),
                           static_cast<QWidget*>(RadioButton3)})
        sound->hide();

    Label28 = label(page, "Label28", "ODM:", {6, 68, 36, 20});
    ComboBox6 = combo(page, "ComboBox6", {}, {42, 66, 96, 22});
    // A model key may be typed as well as chosen from the presets.
    ComboBox6->setEditable(true);
    // With NoInsert, text typed into the editable box stays in its line edit and is never added as
    // a new item, so the preset list does not grow.
    ComboBox6->setInsertPolicy(QComboBox::NoInsert);
    Edit27 = edit(page, "Edit27", "Orvane", {144, 66, 110, 22});
    Edit32 = edit(page, "Edit32", "ODM", {260, 66, 106, 22});
    Button32 = button(page, "Button32", "Get ODM Information", {6, 89, 150, 20});
    Button33 = button(page, "Button33", "Set ODM Information", {160, 89, 150, 20});
    Label39 = label(page, "Label39", "Label39", {316, 89, 50, 20});

    Memo1 = placed(new QPlainTextEdit(page), "Memo1", {6, 111, 360, 93});
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A block is one paragraph of the plain text edit; past the limit, the oldest blocks are
    // removed as new ones are appended.
    Memo1->setMaximumBlockCount(kDisplayLines);

    Button25 = button(page, "Button25", "清除显示", {6, 208, 80, 26});
    Button26 = button(page, "Button26", "暂停显示", {92, 208, 80, 26});
}

void TForm1Resource::createUpgradeNotebook()
{
    // Spans 516 to 620 vertically, the bottom of the right column.
    TabbedNotebook2 = placed(new QTabWidget(this), "TabbedNotebook2", {385, 516, 380, 104});

    QWidget* upgrade = page(TabbedNotebook2, "固件升级");
    GroupBox9 = group(upgrade, "GroupBox9", "固件文件", {3, 0, 366, 72});
    Edit1 = edit(GroupBox9, "Edit1", "选择固件文件路径，升级前请关闭接收机！", {8, 18, 266, 22});
    Button3 = button(GroupBox9, "Button3", "选择文件", {280, 17, 78, 24});
    // Created with no items.
    Kt7 = combo(GroupBox9, "Kt7", {}, {8, 44, 80, 22});
    Button4 = button(GroupBox9, "Button4", "开始升级", {94, 43, 78, 24});
    ProgressBar1 = placed(new QProgressBar(GroupBox9), "ProgressBar1", {180, 45, 178, 20});
    ProgressBar1->setValue(0);

    QWidget* remote = page(TabbedNotebook2, "手簿远程连接密码");
    Label31 = label(remote, "Label31", "密码:", {12, 10, 64, 20});
    // Edit28 and Edit29 start empty.
    Edit28 = edit(remote, "Edit28", "", {80, 8, 180, 22});
    Label33 = label(remote, "Label33", "确认密码:", {12, 38, 64, 20});
    Edit29 = edit(remote, "Edit29", "", {80, 36, 180, 22});
    Button34 = button(remote, "Button34", "设置", {276, 21, 80, 26});

    QWidget* wifi = page(TabbedNotebook2, "WIFI密码设置");
    Label40 = label(wifi, "Label40", "WIFI密码：", {12, 10, 64, 20});
    Edit26 = edit(wifi, "Edit26", "", {80, 8, 180, 22});
    Button37 = button(wifi, "Button37", "设置", {276, 7, 80, 26});
    Label42 = label(wifi, "Label42", "注意：密码长度在8~30个字符之间", {12, 40, 344, 20});

    // Index 2 is the third tab added, the WIFI page, so it is the page shown first.
    TabbedNotebook2->setCurrentIndex(2);
}

void TForm1Resource::createStatusBar()
{
    // Placed directly on the form at y 624, just below the lowest group, which ends at 620.
    Label19 = label(this, "Label19", "机号：", {8, 624, 150, 20});
    Label5 = label(this, "Label5", "提示信息：", {160, 624, 64, 20});
    Label1 = label(this, "Label1", "请先打开对应串口！", {226, 624, 538, 20});
}

void TForm1Resource::createCommDevice()
{
    // Owned by the unique_ptr and destroyed with the form, outside Qt's parent-child tree.
    ZelCommDevice1 = std::make_unique<TZelCommDevice>();
    // The port, rate, byte size, buffer and package settings are only stored on the device here;
    // nothing in this code opens it.
    ZelCommDevice1->fSetPort(5);
    ZelCommDevice1->fSetBaud(br19200);
    ZelCommDevice1->fSetByteSize(8);
    ZelCommDevice1->fSetInBufSize(8192);
    ZelCommDevice1->fSetOutBufSize(8192);
    ZelCommDevice1->fSetHwInSize(1200);
    ZelCommDevice1->fSetHwOutSize(1200);
    ZelCommDevice1->fSetQSize(16);
    ZelCommDevice1->fSetPkgSz(4096);
    ZelCommDevice1->fSetPkgType(cptFrameTimeout);
    ZelCommDevice1->fSetUsePackage(true);
}
