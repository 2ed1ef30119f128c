/*
 * Declares the main window's controls as public pointers grouped by panel, so TForm1 and tests
 * reach each one by name without accessors. Widget types are only forward-declared. The
 * communication device and the two file-dialog requests need their full headers: the first because
 * a unique_ptr member must see a complete type to be destroyed, the second because they are held
 * by value. Apart from the fields and the constructor, the only members are the private create
 * helpers.
 */
#pragma once
// The main window's form resource: every control under its name, with its
// caption, default text, items, visibility and place, in a fixed-size window.
// TForm1 builds on it; tests compare its geometry with the window's.
#include "comm/TZelCommDevice.h"
#include "platform/events/Dialogs.h"

#include <QWidget>

#include <memory>

// Forward declarations are enough here because every member below is a pointer. A file that calls
// into a control must include that control's Qt header itself.
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTimer;

namespace platform {
// Must be declared inside namespace platform so that platform::StringGrid below names the same
// type as its definition.
class StringGrid;
}

class TForm1Resource : public QWidget {
    Q_OBJECT
public:
    explicit TForm1Resource(QWidget* parent = nullptr);

    // These are compile-time constants, so a test can read the expected client size without
    // building the form.
    static constexpr int ClientWidth = 770;
    static constexpr int ClientHeight = 648;

    // Serial port
    QGroupBox* GroupBox1;
    QComboBox* ComboBox1;
    QPushButton* Button1;
    QPushButton* Button17;
    QPushButton* Button2;

    // Receiver information
    QGroupBox* GroupBox3;
    QLabel* Label21;
    QLabel* Label22;
    QLabel* Label29;
    QLabel* Label30;
    QLabel* Label26;
    QLabel* Label32;
    QLabel* Label34;

    // Static data
    QGroupBox* GroupBox2;
    QLabel* Label2;
    QLineEdit* Edit2;
    QLabel* Label3;
    QLineEdit* Edit3;
    QPushButton* Button5;
    QPushButton* Button6;
    QLabel* Label36;
    QLabel* Label37;
    QLineEdit* Edit23;
    QLabel* Label38;
    QLineEdit* Edit24;
    QPushButton* Button35;
    QPushButton* Button36;
    QPushButton* Button7;
    QPushButton* Button8;
    QPushButton* Button9;
    platform::StringGrid* StringGrid1;
    QPushButton* Button_Load;
    QLineEdit* Edit_Load;
    QPushButton* Button_Startload;
    QLabel* Label41;
    QProgressBar* ProgressBar2;

    // Internal radio
    QGroupBox* GroupBox6;
    platform::StringGrid* StringGrid2;
    QPushButton* Button16;
    QPushButton* Button13;
    QPushButton* Button14;
    QPushButton* Button15;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QComboBox* ComboBox4;
    QPushButton* Button19;
    QPushButton* Button18;

    // Modem, APN and other settings
    QTabWidget* TabbedNotebook1;
    QGroupBox* GroupBox4;
    QLabel* Label6;
    QComboBox* ComboBox2;
    QLabel* Label7;
    QComboBox* ComboBox3;
    QLabel* Label8;
    QLineEdit* Edit5;
    QLabel* Label9;
    QLineEdit* Edit6;
    QLabel* Label10;
    QLineEdit* Edit7;
    QLabel* Label11;
    QLineEdit* Edit8;
    QCheckBox* CheckBox2;
    QLineEdit* Edit20;
    QCheckBox* CheckBox1;
    QLabel* Label12;
    QLineEdit* Edit9;
    QLabel* Label16;
    QLineEdit* Edit13;
    QLabel* Label13;
    QLineEdit* Edit10;
    QLabel* Label14;
    QLineEdit* Edit11;
    QLabel* Label15;
    QLineEdit* Edit12;
    QLabel* Label35;
    QPushButton* Button11;
    QPushButton* Button12;
    QGroupBox* GroupBox8;
    QLabel* Label17;
    QLineEdit* Edit21;
    QLabel* Label18;
    QLineEdit* Edit22;
    QPushButton* Button20;
    QPushButton* Button21;
    QGroupBox* GroupBox7;
    QComboBox* ComboBox5;
    QPushButton* Button28;
    QPushButton* Button29;
    QPushButton* Button22;
    QPushButton* Button23;
    QPushButton* Button27;
    QPushButton* Button24;
    QPushButton* Button30;
    QPushButton* Button31;
    QRadioButton* RadioButton3;
    QLabel* Label28;
    QComboBox* ComboBox6;
    QLineEdit* Edit27;
    QLineEdit* Edit32;
    QPushButton* Button32;
    QPushButton* Button33;
    QLabel* Label39;
    QPlainTextEdit* Memo1;
    QPushButton* Button25;
    QPushButton* Button26;

    // Firmware upgrade and passwords
    QTabWidget* TabbedNotebook2;
    QGroupBox* GroupBox9;
    QLineEdit* Edit1;
    QPushButton* Button3;
    QComboBox* Kt7;
    QPushButton* Button4;
    QProgressBar* ProgressBar1;
    QLabel* Label31;
    QLineEdit* Edit28;
    QLabel* Label33;
    QLineEdit* Edit29;
    QPushButton* Button34;
    QLabel* Label40;
    QLineEdit* Edit26;
    QPushButton* Button37;
    QLabel* Label42;

    // Status bar
    QLabel* Label19;
    QLabel* Label5;
    QLabel* Label1;

    // Non-visual
    std::unique_ptr<TZelCommDevice> ZelCommDevice1;
    // Shared by the static file download and the firmware upgrade. TForm1::Timer2Timer hands each
    // tick to the routes they register, and drops the tick while a reply is being handled.
    QTimer* Timer2;
    // These are plain values rather than widgets.
    platform::FileDialogRequest OpenDialog1;
    platform::FileDialogRequest SaveDialog1;

private:
    void createSerialPortGroup();
    void createReceiverInfoGroup();
    void createStaticGroup();
    void createRadioGroup();
    void createSettingsNotebook();
    void createModemPage(QWidget* page);
    void createApnPage(QWidget* page);
    void createOtherPage(QWidget* page);
    void createUpgradeNotebook();
    void createStatusBar();
    void createCommDevice();
};
