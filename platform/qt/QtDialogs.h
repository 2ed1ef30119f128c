#pragma once
// The dialogs on Qt widgets: message boxes, file choosers, modal forms.
#include "platform/events/Dialogs.h"

namespace platform {

class QtDialogs : public Dialogs {
protected:
    int showMessageBox(const MessageRequest& request) override;
    bool runOpenChooser(FileDialogRequest& request) override;
    bool runSaveChooser(FileDialogRequest& request) override;
    int runModalForm(ModalForm& form) override;
};

// "desc|pattern|desc|pattern" as Qt's "desc (pattern);;desc (pattern)".
std::string qtFileFilter(const std::string& filter);

}  // namespace platform
