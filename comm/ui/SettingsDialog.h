#pragma once
// The device component's settings dialog, kept out of the component so that
// the component needs no window toolkit.
class QWidget;
class TZelCustomCommDevice;

// Shows the port settings dialog for the device modally; true when the user
// closed it with OK (the device then holds the new settings, open when it
// was open before or when openAfter is set).
bool SettingsDialog(TZelCustomCommDevice* device, QWidget* owner, bool openAfter);
