// Which controls of the modem page take input, by network mode and
// communication mode.
#include "app/window/TForm1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPalette>
#include <QStyle>

#include <initializer_list>

namespace {

struct ModemPageRow {
    bool groupIds;    // Edit5, Edit6
    bool server;      // Edit7, Edit8
    bool dialUp;      // CheckBox1, Edit9
    bool accessPoint; // Edit10
    bool webAddress;  // CheckBox2, Edit20
    bool cors;        // Edit11 - Edit13
};

// [network mode: VRS, ORV][communication mode: GPRS, GSM, CDMA]
constexpr ModemPageRow ModemPageTable[2][3] = {
    {{false, true, false, true, true, true}, {false, false, true, false, false, false},
     {false, true, false, false, true, true}},
    {{true, true, false, true, true, false}, {false, false, true, false, false, false},
     {true, true, false, false, true, false}},
};

// On: enabled on the input colour; off: disabled on the button colour.
void setInput(QLineEdit* edit, bool on)
{
    edit->setEnabled(on);
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, on ? edit->style()->standardPalette().color(QPalette::Base)
                                        : edit->style()->standardPalette().color(QPalette::Button));
    edit->setPalette(palette);
}

int modeIndex(const QComboBox* box, int whenNone)
{
    return box->currentIndex() < 0 ? whenNone : box->currentIndex();
}

}  // namespace

void TForm1::ApplyModemPageState()
{
    const int network = modeIndex(ComboBox2, 1);
    const int communication = modeIndex(ComboBox3, 0);
    if (network < 2 && communication < 3) {
        const ModemPageRow& row = ModemPageTable[network][communication];
        for (QLineEdit* edit : {Edit5, Edit6})
            setInput(edit, row.groupIds);
        for (QLineEdit* edit : {Edit7, Edit8})
            setInput(edit, row.server);
        CheckBox1->setEnabled(row.dialUp);
        setInput(Edit9, row.dialUp);
        setInput(Edit10, row.accessPoint);
        CheckBox2->setEnabled(row.webAddress);
        Edit20->setEnabled(row.webAddress);
        for (QLineEdit* edit : {Edit11, Edit12, Edit13})
            setInput(edit, row.cors);
    }
    CheckBox2Click();
}

void TForm1::CheckBox2Click()
{
    Edit7->setEnabled(!CheckBox2->isChecked());
    Edit20->setEnabled(CheckBox2->isChecked());
}

void TForm1::ComboBox2Change()
{
    ApplyModemPageState();
}

void TForm1::ComboBox3Change()
{
    ApplyModemPageState();
}
