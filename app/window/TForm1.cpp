/*
 * Builds the main window. The constructor wires each page's controls, reply routes and Timer2
 * routes, then sets the settings path when the release keeps one. It then runs FormCreate and only
 * after that installs the hook that handles waiting replies before a modal window opens.
 * FormCreate lists the serial ports, shifts and resizes controls by fixed offsets, fills grid
 * headers and combo boxes, and hides the controls this window leaves unused. Last, it writes a
 * settings file from the boxes when none exists and reads it back. The destructor removes the hook
 * before saving the settings.
 */
#include "app/window/TForm1.h"

#include "platform/serial/ComPorts.h"
#include "platform/system/LongPath.h"
#include "platform/qt/StringGrid.h"
#include "platform/qt/WidgetText.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include <algorithm>
#include <filesystem>

using platform::qtText;

namespace {

void moveBy(QWidget* widget, int dx, int dy)
{
    widget->move(widget->x() + dx, widget->y() + dy);
}

void growBy(QWidget* widget, int dw, int dh)
{
    widget->resize(widget->width() + dw, widget->height() + dh);
}

// A directory the platform cannot name (removed while in use) is still the
// one the program works in, so it is named relative to itself.
std::string currentDirectory()
{
    std::error_code error;
    const std::filesystem::path directory = std::filesystem::current_path(error);
    // On an error the settings path becomes "./recvcfg.ini", relative to the working directory.
    return error ? std::string(".") : directory.string();
}

}  // namespace

TForm1::TForm1(const Release& release, QWidget* parent) : TForm1Resource(parent), release_(release)
{
    setUpTimer2();
    setUpPortGroup();
    setUpStaticGroup();
    setUpRadioPage();
    setUpModemPage();
    setUpOutputPage();
    setUpOdmPage();
    setUpPasswordsPage();
    setUpUpgradePage();
    // Set before FormCreate, which may create the file at this path and reads it from there.
    if (release_.keepsSettingsFile)
        IniPath = currentDirectory() + "/recvcfg.ini";
    FormCreate();
    // Installed after FormCreate, so dialogs opened during construction do not start reply
    // handling.
    RepliesBeforeModal.emplace([this] { receiveReplies(); });
}

TForm1::~TForm1()
{
    // Removed first, so an error box from the write below does not start reply handling while the
    // window is being destroyed.
    RepliesBeforeModal.reset();
    if (release_.keepsSettingsFile)
        WriteConfigFile();
}

void TForm1::FormCreate()
{
    if (!ListSerialPorts())
        Label1->setText(qtText("该电脑无可用串口！"));
    else
        ComboBox1->setCurrentIndex(0);

    // GroupBox3 gives up 30 pixels of height; GroupBox2 moves up into that space and grows by the
    // same 30, and its grid grows with it.
    growBy(GroupBox3, 0, -30);
    moveBy(GroupBox2, 0, -30);
    growBy(GroupBox2, 0, 30);
    growBy(StringGrid1, 0, 30);

    OpenDialog1.Filter = "固件文件(*.098.rfw)|*.098.rfw|固件文件(*.088.rfw)|*.088.rfw|所有文件(*.*)|*.*";
    SaveDialog1.Filter = "所有文件(*.*)|*.*";

    setWindowTitle(qtText(release_.caption()));

    ComboBox2->addItems({"VRS", "ORV"});
    ComboBox2->setCurrentIndex(1);

    StringGrid1->SetCells(0, 0, "0");
    StringGrid1->SetCells(1, 0, qtText("文件名"));
    StringGrid1->SetCells(2, 0, qtText("文件大小"));
    StringGrid1->SetCells(3, 0, qtText("建立时间"));
    StringGrid2->SetCells(0, 0, qtText("频道"));
    StringGrid2->SetCells(1, 0, qtText("发射频率MHz"));
    StringGrid2->SetCells(2, 0, qtText("接收频率MHz"));
    // Rows 1 to 16 get channel numbers 0 to 15, under the header row.
    for (int channel = 0; channel < 16; ++channel)
        StringGrid2->SetCells(0, channel + 1, QString::number(channel));

    TabbedNotebook2->setTabText(0, qtText("固件升级"));
    TabbedNotebook2->setTabText(1, qtText("手簿远程连接密码"));
    Label31->setText(qtText("密码:"));
    Label33->setText(qtText("确认密码:"));
    Button34->setText(qtText("设置"));

    for (QWidget* hidden : std::initializer_list<QWidget*>{Label36, Label37, Label38, Label39, Edit23, Edit24})
        hidden->hide();

    moveBy(Button5, -100, 0);
    moveBy(Button6, -100, 0);
    for (QPushButton* storeButton : {Button35, Button36}) {
        moveBy(storeButton, -80, 0);
        storeButton->resize(81, storeButton->height());
    }

    Kt7->addItems({qtText("主机"), qtText("模块")});
    Kt7->setCurrentIndex(0);
    ComboBox5->setCurrentIndex(0);
    GroupBox7->hide();

    growBy(GroupBox8, 0, 100);
    moveBy(Button20, 0, 30);
    moveBy(Button21, 0, 30);

    for (QWidget* sound : std::initializer_list<QWidget*>{Button30, Button31, RadioButton3})
        sound->setVisible(release_.showsSoundControls);

    moveBy(Memo1, 0, -45);
    growBy(Memo1, 0, 45);

    for (QWidget* odm : std::initializer_list<QWidget*>{Button32, Button33, Label28, ComboBox6, Edit27, Edit32})
        odm->hide();

    ApplyModemPageState();

    if (release_.keepsSettingsFile) {
        // A missing file is first written from the boxes' current texts, so the read that follows
        // finds every key.
        if (!platform::fileExists(IniPath))
            WriteConfigFile();
        ReadConfigFile();
    }
}

void TForm1::connectButtons(std::initializer_list<std::pair<QPushButton*, void (TForm1::*)()>> buttons)
{
    for (auto [button, handler] : buttons)
        connect(button, &QPushButton::clicked, this, handler);
}

bool TForm1::ListSerialPorts()
{
    std::vector<std::string> ports = platform::listComPorts();
    // Sorted as text, so for example "COM10" comes before "COM2".
    std::sort(ports.begin(), ports.end());
    ComboBox1->clear();
    for (const std::string& port : ports)
        if (!port.empty())
            ComboBox1->addItem(qtText(port));
    // Set even when ports exist; FormCreate replaces it when the list is empty.
    Label1->setText(qtText("请先打开对应串口！"));
    return ComboBox1->count() > 0;
}
