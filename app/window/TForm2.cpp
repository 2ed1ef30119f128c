/*
 * Builds the fixed-size password dialog by hand and decides its modal result. OK gives mrOk only
 * when the typed text equals UnlockText; otherwise a message box appears and the dialog stays
 * open. Cancel always gives mrCancel. OnCreat runs last and replaces the title and the prompt, and
 * the new prompt also shows the expected text.
 */
#include "app/window/TForm2.h"

#include "platform/events/Dialogs.h"
#include "platform/qt/FormFont.h"
#include "platform/qt/WidgetText.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using platform::qtText;

TForm2::TForm2(QWidget* parent) : ModalForm(parent)
{
    setObjectName("Form2");
    // CustomizeWindowHint, together with only the title, system-menu and close hints, leaves out
    // the minimise and maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(qtText("请输入密码"));
    setFixedSize(263, 124);
    platform::setFormFont(*this);

    Label1 = new QLabel(qtText("防止误操作，请输入修改允许密码："), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 8, 236, 36);

    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(16, 48, 230, 28);
    Edit1->setEchoMode(QLineEdit::Password);
    Edit1->setStyleSheet("lineedit-password-character: 42");  // '*'

    QFont bold = Edit1->font();
    bold.setBold(true);
    bold.setPixelSize(16);
    Edit1->setFont(bold);

    Button1 = new QPushButton(qtText("确定"), this);
    Button1->setObjectName("Button1");
    Button1->setGeometry(40, 88, 75, 26);
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm2::Button1Click);

    Button2 = new QPushButton(qtText("取消"), this);
    Button2->setObjectName("Button2");
    Button2->setGeometry(148, 88, 75, 26);
    connect(Button2, &QPushButton::clicked, this, &TForm2::Button2Click);

    // Must come after Label1 is created, since OnCreat rewrites Label1's text.
    OnCreat();
}

void TForm2::OnCreat()
{
    setWindowTitle(qtText("OrvaneNorrow系列GPS接收机管理软件V1.3.0"));
    Label1->setText(qtText(std::string("防止误操作,请输入修改允许密码:\r\n ") + UnlockText));
}

void TForm2::Button1Click()
{
    // The whole text is compared exactly and case-sensitively. A wrong entry leaves the dialog
    // open for another try.
    if (Edit1->text() == qtText(UnlockText))
        SetModalResult(platform::mrOk);
    else
        platform::dialogs().ShowMessage("密码错误！");
}

void TForm2::Button2Click()
{
    SetModalResult(platform::mrCancel);
}
