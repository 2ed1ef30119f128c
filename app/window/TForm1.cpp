#include "app/window/TForm1.h"

#include "platform/ComPorts.h"
#include "platform/LongPath.h"
#include "platform/qt/StringGrid.h"
#include "platform/qt/WidgetText.h"

#include <QCheckBox>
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
    return error ? std::string(".") : directory.string();
}

}  // namespace

TForm1::TForm1(const Release& release, QWidget* parent) : TForm1Resource(parent), release_(release)
{
    ZelCommDevice1->OnPackage = [this](void* sender, int notifyType) { ZelCommDevice1Package(sender, notifyType); };
    ZelCommDevice1->OnCommNotify = [this](void* sender, int notifyType) {
        ZelCommDevice1CommNotify(sender, notifyType);
    };
    bindReplyRoutes();
    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button17, &QPushButton::clicked, this, &TForm1::Button17Click);
    connect(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    connect(Button16, &QPushButton::clicked, this, &TForm1::Button16Click);
    connect(Button13, &QPushButton::clicked, this, &TForm1::Button13Click);
    connect(Button14, &QPushButton::clicked, this, &TForm1::Button14Click);
    connect(Button15, &QPushButton::clicked, this, &TForm1::Button15Click);
    connect(Button19, &QPushButton::clicked, this, &TForm1::Button19Click);
    connect(Button18, &QPushButton::clicked, this, &TForm1::Button18Click);
    // Like the original check box, a tick set by the program (the settings
    // file) runs the handler too; the mode boxes react to the user only.
    connect(CheckBox2, &QCheckBox::toggled, this, &TForm1::CheckBox2Click);
    connect(ComboBox2, &QComboBox::activated, this, &TForm1::ComboBox2Change);
    connect(ComboBox3, &QComboBox::activated, this, &TForm1::ComboBox3Change);
    // Modem, output, ODM and password pages.
    for (auto [button, handler] : std::initializer_list<std::pair<QPushButton*, void (TForm1::*)()>>{
             {Button11, &TForm1::Button11Click}, {Button12, &TForm1::Button12Click},
             {Button20, &TForm1::Button20Click}, {Button21, &TForm1::Button21Click},
             {Button28, &TForm1::Button28Click}, {Button29, &TForm1::Button29Click},
             {Button22, &TForm1::Button22Click}, {Button23, &TForm1::Button23Click},
             {Button27, &TForm1::Button27Click}, {Button24, &TForm1::Button24Click},
             {Button25, &TForm1::Button25Click}, {Button26, &TForm1::Button26Click},
             {Button30, &TForm1::Button30Click}, {Button31, &TForm1::Button31Click},
             {Button32, &TForm1::Button32Click}, {Button33, &TForm1::Button33Click},
             {Button34, &TForm1::Button34Click}, {Button37, &TForm1::Button37Click},
             {Button3, &TForm1::Button3Click},   {Button4, &TForm1::Button4Click}})
        connect(button, &QPushButton::clicked, this, handler);
    // The typing checks answer the user's typing, not texts the program sets.
    for (auto [edit, handler] : std::initializer_list<std::pair<QLineEdit*, void (TForm1::*)()>>{
             {Edit5, &TForm1::Edit5Change}, {Edit6, &TForm1::Edit6Change}, {Edit7, &TForm1::Edit7Change},
             {Edit8, &TForm1::Edit8Change}, {Edit9, &TForm1::Edit9Change}})
        connect(edit, &QLineEdit::textEdited, this, handler);
    connect(ComboBox6, &QComboBox::textActivated, this, &TForm1::ComboBox6Change);
    connect(ComboBox6->lineEdit(), &QLineEdit::textEdited, this, &TForm1::ComboBox6Change);
    connect(Kt7, &QComboBox::currentIndexChanged, this, &TForm1::Kt7Change);
    setUpStaticGroup();
    if (release_.keepsSettingsFile)
        IniPath = currentDirectory() + "/recvcfg.ini";
    FormCreate();
}

TForm1::~TForm1()
{
    if (release_.keepsSettingsFile)
        WriteConfigFile();
}

void TForm1::FormCreate()
{
    if (!ListSerialPorts())
        Label1->setText(qtText("该电脑无可用串口！"));
    else
        ComboBox1->setCurrentIndex(0);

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
        if (!platform::fileExists(IniPath))
            WriteConfigFile();
        ReadConfigFile();
    }
}

bool TForm1::ListSerialPorts()
{
    std::vector<std::string> ports = platform::listComPorts();
    std::sort(ports.begin(), ports.end());
    ComboBox1->clear();
    for (const std::string& port : ports)
        if (!port.empty())
            ComboBox1->addItem(qtText(port));
    Label1->setText(qtText("请先打开对应串口！"));
    return ComboBox1->count() > 0;
}
