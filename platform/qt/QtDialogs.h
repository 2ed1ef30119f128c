#pragma once
// The dialogs on Qt widgets: message boxes, file choosers, modal forms.
#include "platform/events/Dialogs.h"

namespace platform {

class QtDialogs : public Dialogs {
public:
    int MessageBox(const MessageRequest& request) override;
    bool ExecuteOpen(FileDialogRequest& request) override;
    bool ExecuteSave(FileDialogRequest& request) override;
    int ShowModal(ModalForm& form) override;
};

// "desc|pattern|desc|pattern" as Qt's "desc (pattern);;desc (pattern)".
std::string qtFileFilter(const std::string& filter);

}  // namespace platform
