#pragma once
// The serial component library's about box: the component it was opened
// for, the library's version and links, and the system it runs on.
#include "platform/text/AnsiString.h"
#include "platform/qt/ModalForm.h"

class QFrame;
class QLabel;
class QPushButton;

class TForm_ZELComm32_About : public platform::ModalForm {
    Q_OBJECT
public:
    TForm_ZELComm32_About(QWidget* owner, const AnsiString& title);

    void LabelHomepageClick();
    void LabelEmailClick();
    void BnOKClick();

    QPushButton* BnOK;
    QLabel* Image1;
    QLabel* LabelCaption;
    QLabel* LabelVersion;
    QLabel* LabelCo;
    QLabel* LabelHomepage;
    QLabel* LabelEmail;
    QFrame* Bevel1;
    QLabel* LabelOSVer;
    QLabel* LabelPmtUser;
    QLabel* LabelPmtOrgn;
    QLabel* LabelUser;
    QLabel* LabelUserOrg;

private:
    void createControls();
    void setTexts(const AnsiString& title);
    void showSystem();
};
