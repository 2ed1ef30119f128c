/*
 * Runs the settings form for the device modally and reports whether it closed with OK.
 */
#include "comm/ui/SettingsDialog.h"

#include "comm/ui/TForm_ZelCommDevice_Settings.h"
#include "platform/events/Dialogs.h"

bool SettingsDialog(TZelCustomCommDevice* device, QWidget* owner, bool openAfter)
{
    TForm_ZelCommDevice_Settings form(owner, openAfter, device);
    return platform::dialogs().ShowModal(form) == platform::mrOk;
}
