/*
 * Builds the settings dialog in code, shows the component's current values in it, and on OK writes
 * the edited values back into the component. The constructor reads every value into saved_ before
 * any field is shown. showSettings turns those values into list positions, and fieldsValid and
 * fieldValues turn positions back into values. steps fixes the order of the writes, and both apply
 * and restoreSaved run it: apply with the field values, restoreSaved with saved_. A refused write
 * is therefore followed by an attempt to put every saved value back. Captions come from the Texts
 * table by number.
 */
#include "comm/ui/TForm_ZelCommDevice_Settings.h"

#include "comm/TCommSerialPortInfo.h"
#include "comm/ui/InterfaceCaption.h"
#include "comm/ui/TForm_ZELComm32_About.h"
#include "platform/text/ClassName.h"
#include "platform/events/Dialogs.h"
#include "platform/text/Exception.h"
#include "platform/qt/WidgetText.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <charconv>
#include <functional>
#include <climits>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

using KestrumComm32::TCommSerialPortInfo;
using TKestrumFuncs::TInterfaceText;

namespace {

// Each entry carries its number, the English caption and two others. text looks entries up by
// array position, so the numbers must keep running from 0 in order, and a new caption goes at the
// end.
const TInterfaceText Texts[] = {
    {0, "&OK", "确定", "確定"},
    {1, "&Cancel", "取消", "取消"},
    {2, "COM port Setup", "端口设置", "序列埠設置"},
    {3, "COM port", "端口", "序 列 埠"},
    {4, "Baud", "波特率", "傳輸速率"},
    {5, "Parity", "奇偶校验", "奇偶校驗"},
    {6, "Byte Size", "数据位", "資料位元"},
    {7, "Stop Bits", "停止位", "停止位元"},
    {8, "Flow Control", "数据流控", "資料流控"},
    {9, "No parity", "No parity (无)", "No parity (無)"},
    {10, "Odd", "Odd (奇)", "Odd (奇)"},
    {11, "Even", "Even (偶)", "Even (偶)"},
    {12, "Mark", "Mark (标记)", "Mark (標記)"},
    {13, "None", "None (无)", "None (無)"},
    {14, "RTS/CTS", "RTS/CTS (硬件)", "RTS/CTS (硬體)"},
    {15, "Xon/Xoff", "Xon/Xoff (软件)", "Xon/Xoff (軟體)"},
    {16, "RTS/CTS & Xon/Xoff", "RTS/CTS & Xon/Xoff (硬&软)", "RTS/CTS & Xon/Xoff (硬&軟)"},
    {17, "Must select COM Port", "必须选择端口", "必須選擇序列埠"},
    {18, "Must select baud rate", "必须输入/选择波特率", "必須輸入/選擇序列傳輸速率"},
    {19, "Invalid baud rate", "无效的波特率", "無效的序列傳輸速率"},
    {20, "Must select byte size", "必须选择数据位", "必須選擇資料位元"},
    {21, "Must select parity check", "必须选择奇偶校验", "必須選擇奇偶校驗"},
    {22, "Must select stop bits", "必须选择停止位", "必須選擇停止位元"},
    {23, "Must select flow control", "必须选择数据流控制", "必須選擇資料流程控制"},
    {24, "&About", "关于", "關於"},
    {25, "&Default", "默认", "默認"},
    {26, "Port", "端口选项", "埠選項"},
    {27, "Modem", "调制解调器选项", "數據機選項"},
    {28, "Buffer", "缓存容量", "緩存容量"},
    {29, "Auto Answer", "自动应答", "自動回應"},
    {30, "Input Buf.", "输入缓存", "輸入緩存"},
    {31, "Output Buf.", "输出缓存", "輸出緩存"},
    {32, "Auto Answer: 0 - 255", "自动应答必须是 0 - 255 的整数", "自動回應必須是 0 - 255 的整數"},
    {33, "Input Buffer size error", "输入缓存容量错误", "輸入緩存容量錯誤"},
    {34, "Output Buffer size error", "输出缓存容量错误", "輸出緩存容量錯誤"},
    {35, "Space Parity", "Space (空格)", "Space (空白)"},
};

// Passes the entry to interfaceCaption, which gives the caption shown; callers must pass a number
// from 0 to 35.
QString text(int no)
{
    return interfaceCaption(Texts[no]);
}

constexpr int ClientWidth = 393;
constexpr int ClientHeight = 228;
constexpr int ButtonWidth = 75;
// The lowest input and output ring size fieldsValid accepts; the default of 8192 lies above it.
constexpr int SmallestRing = 4096;

// A baud item's position is used as the TBaudRate value both when showing and when saving, so
// these items must stay in the enum's order.
const char* const BaudItems[] = {"110",   "300",   "600",   "1200",  "2400",   "4800",   "9600",  "14400",
                                 "19200", "38400", "56000", "57600", "115200", "128000", "256000"};

// Flow control as the list shows it: fcTranXonXoff is shown as Xon/Xoff.
int flowItem(TFlowControl flow)
{
    // Round trip: fcTranXonXoff shows as item 2, and if OK is pressed it is written back through
    // FlowOfItem as fcXonXoff.
    switch (flow) {
    case fcRtsCts: return 1;
    case fcXonXoff:
    case fcTranXonXoff: return 2;
    case fcRtsCtsXonXoff: return 3;
    default: return 0;
    }
}

// Inverse of flowItem by list position; fieldValues indexes it only after fieldsValid has made
// sure an item is selected.
constexpr TFlowControl FlowOfItem[] = {fcNone, fcRtsCts, fcXonXoff, fcRtsCtsXonXoff};

// The item when the value lies in 0..count-1, else no selection.
int itemOrNone(int value, int count)
{
    // Example: a saved byte size of 4 gives -1 here, so the list shows nothing and OK refuses with
    // caption 20 until a size is chosen.
    return value >= 0 && value < count ? value : -1;
}

// A decimal integer with an optional sign and blanks around it, within the
// 32 bits of the component's numbers; nothing for anything else.
std::optional<std::int32_t> integerOf(const QString& text)
{
    const std::string digits = text.trimmed().toStdString();
    const char* first = digits.data();
    const char* last = first + digits.size();
    // std::from_chars takes a leading minus but not a plus, so one plus is stepped over here.
    if (first != last && *first == '+')
        ++first;
    std::int32_t value = 0;
    // Traced: " +42 " gives 42; "4k" stops at the k, so end differs from last; "3000000000"
    // reports out of range; an empty or plus-only text leaves first equal to last. Only the first
    // of these yields a value.
    const auto [end, error] = std::from_chars(first, last, value);
    if (first == last || error != std::errc() || end != last)
        return std::nullopt;
    return value;
}

// The range is inclusive: for the auto-answer field, "0" and "255" pass and "256" fails.
bool numberIn(const QString& text, std::int32_t low, std::int32_t high)
{
    const std::optional<std::int32_t> value = integerOf(text);
    return value && *value >= low && *value <= high;
}

QString messageOf(const std::exception& error)
{
    // The platform Exception carries its own text, read through exceptionText; any other
    // std::exception shows its what() string.
    if (const auto* exception = dynamic_cast<const Exception*>(&error))
        return platform::exceptionText(*exception);
    return platform::qtText(error.what());
}

// This helper and the ones below create a child owned by parent, name it, and place it in absolute
// pixels; labels are 16 high, lists and edits 22.
QLabel* label(QWidget* parent, const char* name, int x, int y, int width)
{
    auto* control = new QLabel(parent);
    control->setObjectName(name);
    control->setGeometry(x, y, width, 16);
    return control;
}

QComboBox* dropDownList(QWidget* parent, const char* name, int x, int y, int width)
{
    auto* control = new QComboBox(parent);
    control->setObjectName(name);
    control->setGeometry(x, y, width, 22);
    return control;
}

QLineEdit* edit(QWidget* parent, const char* name, int x, int y, int width)
{
    auto* control = new QLineEdit(parent);
    control->setObjectName(name);
    control->setGeometry(x, y, width, 22);
    return control;
}

QGroupBox* groupBox(QWidget* parent, const char* name, int x, int y, int width, int height)
{
    auto* control = new QGroupBox(parent);
    control->setObjectName(name);
    control->setGeometry(x, y, width, height);
    return control;
}

// All buttons share one row at y 195. autoDefault is off so that Enter goes only to OK, which
// createControls makes the default.
QPushButton* button(QWidget* parent, const char* name, int x)
{
    auto* control = new QPushButton(parent);
    control->setObjectName(name);
    control->setGeometry(x, 195, ButtonWidth, 25);
    control->setAutoDefault(false);
    return control;
}

}  // namespace

// Order matters: the controls must exist before texts and lists are set, the lists must be filled
// before items can be selected, and saved_ must be read from the device before showSettings, which
// shows only saved_.
TForm_ZelCommDevice_Settings::TForm_ZelCommDevice_Settings(QWidget* owner, bool openAfter,
                                                           TZelCustomCommDevice* device)
    : ModalForm(owner), device_(device), openAfter_(openAfter)
{
    setObjectName("Form_ZelCommDevice_Settings");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientWidth, ClientHeight);
    setInterfaceFont(*this);
    createControls();
    setTexts();
    fillLists();
    centreOkAndCancel();
    saved_ = {device_->fGetActive(),   device_->fGetPort(),     device_->fGetBaud(),   device_->fGetByteSize(),
              device_->fGetParity(),   device_->fGetStopBits(), device_->fGetFlCtrl(), device_->fGetAutAns(),
              device_->fGetInBufSize(), device_->fGetOutBufSize()};
    showSettings();
}

void TForm_ZelCommDevice_Settings::createControls()
{
    GBoxBuffer = groupBox(this, "GBoxBuffer", 206, 96, 179, 92);
    lbInbs = label(GBoxBuffer, "lbInbs", 10, 27, 70);
    lbOutbs = label(GBoxBuffer, "lbOutbs", 10, 59, 70);
    EditInBufSize = edit(GBoxBuffer, "EditInBufSize", 84, 24, 86);
    EditOutBufSize = edit(GBoxBuffer, "EditOutBufSize", 84, 56, 86);

    BnAbout = button(this, "BnAbout", 8);
    BnDefault = button(this, "BnDefault", 152);
    BnOK = button(this, "BnOK", 232);
    BnCancel = button(this, "BnCancel", 312);
    BnOK->setDefault(true);
    connect(BnOK, &QPushButton::clicked, this, &TForm_ZelCommDevice_Settings::BnOKClick);
    connect(BnCancel, &QPushButton::clicked, this, &TForm_ZelCommDevice_Settings::BnCancelClick);
    connect(BnDefault, &QPushButton::clicked, this, &TForm_ZelCommDevice_Settings::BnDefaultClick);
    connect(BnAbout, &QPushButton::clicked, this, &TForm_ZelCommDevice_Settings::BnAboutClick);

    GboxBase = groupBox(this, "GboxBase", 8, 4, 192, 184);
    lbPort = label(GboxBase, "lbPort", 10, 27, 62);
    lbBaud = label(GboxBase, "lbBaud", 10, 58, 62);
    lbCheck = label(GboxBase, "lbCheck", 10, 89, 62);
    lbBits = label(GboxBase, "lbBits", 10, 120, 62);
    lbStops = label(GboxBase, "lbStops", 10, 151, 62);
    CbStopBits = dropDownList(GboxBase, "CbStopBits", 76, 148, 108);
    CbSelBaud = dropDownList(GboxBase, "CbSelBaud", 76, 55, 108);
    CbParity = dropDownList(GboxBase, "CbParity", 76, 86, 108);
    CbByteSize = dropDownList(GboxBase, "CbByteSize", 76, 117, 108);
    CbPort = dropDownList(GboxBase, "CbPort", 76, 24, 108);
    // Stop bits and byte sizes are fixed items whose positions fieldValues turns into values: stop
    // bits as a TStopBits position, byte size as position plus 5.
    for (const char* item : {"1", "1.5", "2"})
        CbStopBits->addItem(item);
    for (const char* item : BaudItems)
        CbSelBaud->addItem(item);
    for (const char* item : {"5", "6", "7", "8"})
        CbByteSize->addItem(item);

    GBoxModem = groupBox(this, "GBoxModem", 206, 4, 179, 88);
    lbFlow = label(GBoxModem, "lbFlow", 10, 27, 70);
    lbAAns = label(GBoxModem, "lbAAns", 10, 59, 70);
    CbFlow = dropDownList(GBoxModem, "CbFlow", 84, 24, 86);
    EditAutoAns = edit(GBoxModem, "EditAutoAns", 84, 56, 86);

    // Tab order: the fields in the order Enter walks them, then the buttons.
    QWidget* order[] = {CbPort, CbSelBaud, CbParity,      CbByteSize,     CbStopBits, CbFlow, EditAutoAns,
                        EditInBufSize, EditOutBufSize, BnOK, BnCancel};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        setTabOrder(order[i], order[i + 1]);
}

void TForm_ZelCommDevice_Settings::setTexts()
{
    setWindowTitle(text(2));
    GboxBase->setTitle(text(26));
    GBoxModem->setTitle(text(27));
    GBoxBuffer->setTitle(text(28));
    BnAbout->setText(text(24));
    BnDefault->setText(text(25));
    BnOK->setText(text(0));
    BnCancel->setText(text(1));
    lbPort->setText(text(3));
    lbBaud->setText(text(4));
    lbCheck->setText(text(5));
    lbBits->setText(text(6));
    lbStops->setText(text(7));
    lbFlow->setText(text(8));
    lbAAns->setText(text(29));
    lbInbs->setText(text(30));
    lbOutbs->setText(text(31));
}

void TForm_ZelCommDevice_Settings::fillLists()
{
    CbPort->clear();
    // The port list is read fresh from TCommSerialPortInfo, so only ports present now can be
    // chosen; a saved port that is missing leaves no selection.
    const TCommSerialPortInfo ports;
    for (int i = 0; i < ports.PortList().Count(); ++i)
        CbPort->addItem(platform::qtText(AnsiString(ports.PortList().fGetItem(i))));
    CbParity->clear();
    // Positions 0 to 4 serve as TParity values, so Space, though caption 35, must stay fifth.
    for (int no : {9, 10, 11, 12, 35})
        CbParity->addItem(text(no));
    CbFlow->clear();
    for (int no : {13, 14, 15, 16})
        CbFlow->addItem(text(no));
}

// The running program offers only OK and Cancel, centred 120 pixels apart.
void TForm_ZelCommDevice_Settings::centreOkAndCancel()
{
    BnAbout->hide();
    BnDefault->hide();
    // Worked: with a width of 393 and a button width of 75, the centred start is 159, so OK goes
    // to x 99 and Cancel to x 219.
    BnOK->move((width() - BnOK->width()) / 2 - 60, BnOK->y());
    BnCancel->move((width() - BnCancel->width()) / 2 + 60, BnCancel->y());
}

void TForm_ZelCommDevice_Settings::showSettings()
{
    // findText gives -1 when the saved port's name is not in the list, which leaves the port list
    // without a selection.
    CbPort->setCurrentIndex(CbPort->findText(platform::qtText(TCommSerialPortInfo::PortName(saved_.port))));
    CbSelBaud->setCurrentIndex(itemOrNone(saved_.baud, CbSelBaud->count()));
    // Byte sizes 5 to 8 sit at positions 0 to 3, so a saved 8 selects position 3.
    CbByteSize->setCurrentIndex(itemOrNone(saved_.byteSize - 5, CbByteSize->count()));
    CbParity->setCurrentIndex(itemOrNone(saved_.parity, CbParity->count()));
    CbStopBits->setCurrentIndex(itemOrNone(saved_.stopBits, CbStopBits->count()));
    CbFlow->setCurrentIndex(flowItem(saved_.flow));
    EditAutoAns->setText(QString::number(saved_.autoAnswer));
    EditInBufSize->setText(QString::number(saved_.inBufSize));
    EditOutBufSize->setText(QString::number(saved_.outBufSize));
}

void TForm_ZelCommDevice_Settings::BnOKClick()
{
    // While a field other than the last has focus, OK only walks focus forward; checking and
    // writing happen once focus is on the last field or outside the fields.
    if (focusNextField())
        return;
    if (!fieldsValid())
        return;
    try {
        // fieldValues dereferences the parsed numbers, which holds only because fieldsValid has
        // just accepted every edit.
        apply(fieldValues());
    } catch (const std::exception& error) {
        // After a refused write the saved values are put back and focus returns to the first
        // field. The message shown is the one from the refused write, and the dialog stays open.
        restoreSaved();
        CbPort->setFocus();
        showError(messageOf(error));
        return;
    }
    // The dialog closes with OK only when every write succeeded.
    SetModalResult(platform::mrOk);
}

bool TForm_ZelCommDevice_Settings::focusNextField()
{
    QWidget* const fields[] = {CbPort, CbSelBaud, CbParity, CbByteSize, CbStopBits,
                               CbFlow, EditAutoAns, EditInBufSize, EditOutBufSize};
    // The loop looks only at the first eight fields, so focus on the output buffer edit, or
    // anywhere else, returns false and lets OK go on.
    QWidget* const focused = QApplication::focusWidget();
    for (std::size_t i = 0; i + 1 < std::size(fields); ++i)
        if (fields[i] == focused) {
            fields[i + 1]->setFocus();
            return true;
        }
    return false;
}

bool TForm_ZelCommDevice_Settings::fieldsValid()
{
    const struct {
        QWidget* field;
        int refusal;
        bool valid;
    } checks[] = {
        {CbPort, 17, CbPort->currentIndex() >= 0},
        {CbSelBaud, 18, CbSelBaud->currentIndex() >= 0},
        {CbByteSize, 20, CbByteSize->currentIndex() >= 0},
        {CbParity, 21, CbParity->currentIndex() >= 0},
        {CbStopBits, 22, CbStopBits->currentIndex() >= 0},
        {CbFlow, 23, CbFlow->currentIndex() >= 0},
        {EditAutoAns, 32, numberIn(EditAutoAns->text(), 0, 255)},
        {EditInBufSize, 33, numberIn(EditInBufSize->text(), SmallestRing, INT32_MAX)},
        {EditOutBufSize, 34, numberIn(EditOutBufSize->text(), SmallestRing, INT32_MAX)},
    };
    // Every check is computed up front, but only the first failing one in table order is reported;
    // byte size is checked before parity, unlike the tab order.
    for (const auto& check : checks)
        if (!check.valid) {
            check.field->setFocus();
            showError(text(check.refusal));
            return false;
        }
    return true;
}

TForm_ZelCommDevice_Settings::Settings TForm_ZelCommDevice_Settings::fieldValues() const
{
    // active is carried over unchanged, and apply decides the final state; the port number comes
    // from the selected name through PortNo.
    return {saved_.active,
            TCommSerialPortInfo::PortNo(platform::utf8Text(CbPort->currentText())),
            TBaudRate(CbSelBaud->currentIndex()),
            CbByteSize->currentIndex() + 5,
            TParity(CbParity->currentIndex()),
            TStopBits(CbStopBits->currentIndex()),
            FlowOfItem[CbFlow->currentIndex()],
            *integerOf(EditAutoAns->text()),
            *integerOf(EditInBufSize->text()),
            *integerOf(EditOutBufSize->text())};
}

std::vector<std::function<void()>> TForm_ZelCommDevice_Settings::steps(const Settings& settings, bool active)
{
    // Each lambda copies settings, active and the device pointer, so the returned list does not
    // depend on the caller's object. The active state is written last, after every other value.
    TZelCustomCommDevice* const d = device_;
    return {
        [=] { d->fSetPort(settings.port); },
        [=] { d->fSetBaud(settings.baud); },
        [=] { d->fSetParity(settings.parity); },
        [=] { d->fSetByteSize(settings.byteSize); },
        [=] { d->fSetStopBits(settings.stopBits); },
        [=] { d->fSetFlCtrl(settings.flow); },
        [=] { d->fSetAutAns(settings.autoAnswer); },
        [=] { d->fSetInBufSize(settings.inBufSize); },
        [=] { d->fSetOutBufSize(settings.outBufSize); },
        [=] { d->fSetActive(active); },
    };
}

void TForm_ZelCommDevice_Settings::apply(const Settings& settings)
{
    // The device ends active when it was active before or the dialog was opened with openAfter, so
    // a device that was active is never closed here.
    for (const std::function<void()>& step : steps(settings, saved_.active || openAfter_))
        step();
}

// Uses saved_.active rather than openAfter_, so a device that apply opened is closed again.
void TForm_ZelCommDevice_Settings::restoreSaved()
{
    // Every value is tried, so one that cannot be put back keeps none of the
    // others from it; the user hears of the error that started this.
    for (const std::function<void()>& step : steps(saved_, saved_.active)) {
        try {
            step();
        } catch (const std::exception&) {
        }
    }
}

void TForm_ZelCommDevice_Settings::showError(const QString& message)
{
    // The message box is titled with the dialog's own window title and has a single OK button.
    platform::dialogs().MessageBox({platform::utf8Text(message), platform::utf8Text(windowTitle()),
                                    platform::MessageIcon::Error, platform::MessageButtons::Ok});
}

void TForm_ZelCommDevice_Settings::BnCancelClick()
{
    SetModalResult(platform::mrCancel);
}

void TForm_ZelCommDevice_Settings::BnDefaultClick()
{
    // Fills the fields only; nothing reaches the device until OK. Enum values serve as list
    // positions, position 3 of the byte sizes is 8, and 8192 clears the 4096 floor.
    CbSelBaud->setCurrentIndex(br115200);
    CbParity->setCurrentIndex(ptNoParity);
    CbByteSize->setCurrentIndex(3);
    CbStopBits->setCurrentIndex(sbOneStopBit);
    CbFlow->setCurrentIndex(0);
    EditAutoAns->setText("0");
    EditInBufSize->setText("8192");
    EditOutBufSize->setText("8192");
}

void TForm_ZelCommDevice_Settings::BnAboutClick()
{
    // The about box gets the device's dynamic class name, found through typeid on the pointed-to
    // object, and has no owner.
    TForm_ZELComm32_About about(nullptr, platform::className(typeid(*device_)));
    platform::dialogs().ShowModal(about);
}
