#pragma once
// The unlock dialog: asks for a fixed text before a radio setting that could
// make the receiver's radio unusable is written. It guards against slips,
// not against people.
#include "platform/qt/ModalForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

class TForm2 : public platform::ModalForm {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    static constexpr const char* UnlockText = "marigold";

    void OnCreat();
    void Button1Click();
    void Button2Click();

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* Button1;
    QPushButton* Button2;
};
