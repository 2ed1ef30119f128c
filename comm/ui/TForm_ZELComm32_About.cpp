/*
 * Builds the about box by hand. The constructor sets up the window, creates the fixed-position
 * controls and fills them from the Texts table in AppLang's language with the given title. It then
 * shows the system's version and registered owner and organisation. Two link labels get a
 * ClickAction that opens their target with the system's default handler, and OK ends the modal
 * run.
 */
#include "comm/ui/TForm_ZELComm32_About.h"

#include "base/system/TSysInfo.h"
#include "comm/ui/InterfaceCaption.h"
#include "platform/text/TextCodec.h"
#include "platform/qt/WidgetText.h"

#include <QDesktopServices>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QUrl>

#include <cstdio>
#include <functional>

using TKestrumFuncs::TInterfaceText;

namespace {

// Each row's number equals its position, which text() relies on when it indexes by number; the
// three strings hold the row's text for each interface language.
const TInterfaceText Texts[] = {
    {0, "About ", "关于 ", "關於 "},
    {1, "...", "……", "……"},
    {2, "User:", "用户:", "用戶:"},
    {3, "Orgn:", "单位:", "單位:"},
    {4, "Version: 1.3.3.5", "版本: 1.3.3.5", "版本: 1.3.3.5"},
    {5, "Serial component library of rovanta", "Serial component library of rovanta",
     "Serial component library of rovanta"},
    {6, "https://rovanta.example.org/", "https://rovanta.example.org/", "https://rovanta.example.org/"},
    {7, "support@rovanta.example.org", "support@rovanta.example.org", "support@rovanta.example.org"},
    {8, "mailto:support@rovanta.example.org", "mailto:support@rovanta.example.org",
     "mailto:support@rovanta.example.org"},
    {9, "OK", "确定", "確定"},
    {10, "&Settings...", "设置(&S)...", "設置(&S)..."},
    {11, "&About...", "关于(&A)...", "關於(&A)..."},
};

QString text(int no)
{
    // no must be a row position, 0 to 11.
    return interfaceCaption(Texts[no]);
}

// Runs an action when the label is clicked.
class ClickAction : public QObject {
public:
    // Parented to the label, so Qt deletes it together with the label; the bare new in
    // createControls needs no delete.
    ClickAction(QLabel* label, std::function<void()> action) : QObject(label), action_(std::move(action))
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Runs on the release of any mouse button, and the event is then passed on unchanged, so
        // the label still receives it.
        if (event->type() == QEvent::MouseButtonRelease)
            action_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

QLabel* label(QWidget* parent, const char* name, int x, int y, int width)
{
    auto* control = new QLabel(parent);
    control->setObjectName(name);
    control->setGeometry(x, y, width, 14);
    return control;
}

QLabel* link(QWidget* parent, const char* name, int y)
{
    QLabel* control = label(parent, name, 48, y, 210);
    control->setCursor(Qt::PointingHandCursor);
    control->setStyleSheet("color: blue; text-decoration: underline");
    return control;
}

// Failures of the system's handler are not the box's to report.
void openWithDefaultHandler(const QString& target)
{
    QDesktopServices::openUrl(QUrl(target));
}

QString gbkText(const TKestrumFuncs::TKestrumString& text)
{
    // System strings are read as GBK into Qt text.
    return platform::fromGbk(AnsiString(text));
}

}  // namespace

TForm_ZELComm32_About::TForm_ZELComm32_About(QWidget* owner, const AnsiString& title) : ModalForm(owner)
{
    setObjectName("Form_ZELComm32_About");
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(266, 132);
    // The font is set on the form before the controls exist, so each new child takes it up through
    // Qt's font inheritance; only the caption overrides it.
    setInterfaceFont(*this);
    createControls();
    setTexts(title);
    showSystem();
}

void TForm_ZELComm32_About::createControls()
{
    BnOK = new QPushButton(this);
    BnOK->setObjectName("BnOK");
    BnOK->setGeometry(190, 8, 68, 25);
    BnOK->setDefault(true);
    connect(BnOK, &QPushButton::clicked, this, &TForm_ZELComm32_About::BnOKClick);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setGeometry(8, 8, 32, 32);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_ComputerIcon).pixmap(32, 32));

    LabelCaption = label(this, "LabelCaption", 48, 6, 140);
    LabelCaption->setFixedHeight(20);
    // 12 points give (48 + 2) / 3 = 16 pixels, which is why the caption is 20 pixels high instead
    // of 14.
    setInterfaceFont(*LabelCaption, 12);
    LabelVersion = label(this, "LabelVersion", 48, 30, 140);
    LabelCo = label(this, "LabelCo", 48, 44, 210);
    LabelHomepage = link(this, "LabelHomepage", 58);
    LabelEmail = link(this, "LabelEmail", 72);
    new ClickAction(LabelHomepage, [this] { LabelHomepageClick(); });
    new ClickAction(LabelEmail, [this] { LabelEmailClick(); });

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName("Bevel1");
    Bevel1->setGeometry(8, 89, 250, 2);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);

    LabelOSVer = label(this, "LabelOSVer", 8, 93, 250);
    LabelPmtUser = label(this, "LabelPmtUser", 8, 106, 40);
    LabelUser = label(this, "LabelUser", 50, 106, 208);
    LabelPmtOrgn = label(this, "LabelPmtOrgn", 8, 118, 40);
    LabelUserOrg = label(this, "LabelUserOrg", 50, 118, 208);
}

void TForm_ZELComm32_About::setTexts(const AnsiString& title)
{
    const QString name = platform::fromGbk(title);
    // The title is row 0, then the product name, then row 1.
    setWindowTitle(text(0) + name + text(1));
    LabelCaption->setText(name);
    LabelVersion->setText(text(4));
    LabelCo->setText(text(5));
    LabelHomepage->setText(text(6));
    LabelHomepage->setToolTip(text(6));
    LabelEmail->setText(text(7));
    // The e-mail label shows row 7, while its tooltip shows row 8, the same target that
    // LabelEmailClick opens.
    LabelEmail->setToolTip(text(8));
    LabelPmtUser->setText(text(2));
    LabelPmtOrgn->setText(text(3));
    BnOK->setText(text(9));
}

void TForm_ZELComm32_About::showSystem()
{
    TKestrumFuncs::TSysInfo system;
    char version[64];
    // Example: major 6, minor 1 and build 7601 give " 6.01.7601 "; snprintf cuts off anything past
    // 63 characters.
    std::snprintf(version, sizeof version, " %u.%02u.%04u ", system.fGetMajorVersion(), system.fGetMinorVersion(),
                  system.fGetBuildNumber());
    LabelOSVer->setText(gbkText(system.fGetOsName()) + platform::qtText(version) +
                        gbkText(system.fGetCsdVersion()));
    LabelUser->setText(gbkText(system.fGetRegisteredOwner()));
    LabelUserOrg->setText(gbkText(system.fGetRegisteredOrganization()));
}

void TForm_ZELComm32_About::LabelHomepageClick()
{
    // Opens the homepage row, the same text the label itself shows.
    openWithDefaultHandler(text(6));
}

void TForm_ZELComm32_About::LabelEmailClick()
{
    openWithDefaultHandler(text(8));
}

void TForm_ZELComm32_About::BnOKClick()
{
    // Ends the modal run with the OK result that SettingsDialog-style callers test for.
    SetModalResult(platform::mrOk);
}
