#pragma once
// The port settings dialog of a device component. It lives beside the
// windows so that the component itself needs no toolkit.
class QWidget;
class TZelCustomCommDevice;

// Shows the dialog modally for device, owned by owner; with openAfter the
// port is opened once the settings are taken. True when closed with OK.
bool SettingsDialog(TZelCustomCommDevice* device, QWidget* owner, bool openAfter);
