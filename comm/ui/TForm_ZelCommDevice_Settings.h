#pragma once
// The port settings dialog of one device component: port, line settings,
// modem auto-answer count and ring sizes. OK checks every field, then writes
// all of them into the component, or, when the component refuses one, puts
// every value back as it was.
#include "comm/TZelCustomCommDevice.h"
#include "platform/qt/ModalForm.h"

#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TForm_ZelCommDevice_Settings : public platform::ModalForm {
    Q_OBJECT
public:
    TForm_ZelCommDevice_Settings(QWidget* owner, bool openAfter, TZelCustomCommDevice* device);

    void BnOKClick();
    void BnCancelClick();
    void BnDefaultClick();
    void BnAboutClick();

    QGroupBox* GBoxBuffer;
    QLabel* lbInbs;
    QLabel* lbOutbs;
    QLineEdit* EditInBufSize;
    QLineEdit* EditOutBufSize;
    QPushButton* BnAbout;
    QPushButton* BnDefault;
    QPushButton* BnOK;
    QPushButton* BnCancel;
    QGroupBox* GboxBase;
    QLabel* lbPort;
    QLabel* lbBaud;
    QLabel* lbCheck;
    QLabel* lbBits;
    QLabel* lbStops;
    QComboBox* CbStopBits;
    QComboBox* CbSelBaud;
    QComboBox* CbParity;
    QComboBox* CbByteSize;
    QComboBox* CbPort;
    QGroupBox* GBoxModem;
    QLabel* lbFlow;
    QLabel* lbAAns;
    QComboBox* CbFlow;
    QLineEdit* EditAutoAns;

private:
    // The device's values, as read when the dialog was made.
    struct Settings {
        bool active;
        int port;
        TBaudRate baud;
        int byteSize;
        TParity parity;
        TStopBits stopBits;
        TFlowControl flow;
        int autoAnswer;
        long inBufSize;
        long outBufSize;
    };

    void createControls();
    void setTexts();
    void fillLists();
    void centreOkAndCancel();
    void showSettings();
    // Focus moves on to the next field while one of the fields has it.
    bool focusNextField();
    // Tells the user about the first field that is wrong, and focuses it.
    bool fieldsValid();
    Settings fieldValues() const;
    // The writes into the device, in the order they are made.
    std::vector<std::function<void()>> steps(const Settings& settings, bool active);
    void apply(const Settings& settings);
    void restoreSaved();
    void showError(const QString& text);

    TZelCustomCommDevice* device_;
    bool openAfter_;
    Settings saved_;
};
