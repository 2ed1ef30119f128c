#pragma once
// The main window: its life from creation to destruction, the port list,
// the modem page state and the settings file.
#include "app/Release.h"
#include "app/TForm1Resource.h"

#include <string>

namespace platform {
class IniFile;
}

class TForm1 : public TForm1Resource {
    Q_OBJECT
public:
    // Builds the controls, fixes IniPath, then runs FormCreate.
    explicit TForm1(const Release& release, QWidget* parent = nullptr);
    // Writes the settings file while every control still exists.
    ~TForm1() override;

    void FormCreate();
    // Fills ComboBox1 with the machine's ports, sorted as text; true when
    // there was at least one.
    bool ListSerialPorts();
    // Enables and colours the modem page by network and communication mode.
    void ApplyModemPageState();

    // Both end the program with exit code -1 after telling the user when the
    // file cannot be written or read.
    void WriteConfigFile();
    void ReadConfigFile();

    const Release& release() const { return release_; }

    // Full path of recvcfg.ini; empty in a release without a settings file.
    std::string IniPath;

private:
    void readOdmSection(const platform::IniFile& ini);

    const Release& release_;
};
