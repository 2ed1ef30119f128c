/*
 * Routes message boxes, file choosers and modal forms through one installed Dialogs object, and
 * runs the work of each live BeforeEveryModal before any of them opens. A BeforeEveryModal adds
 * itself to a global list when constructed and removes itself when destroyed, so its work runs
 * only while the object lives.
 */
#include "platform/events/Dialogs.h"

#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

namespace platform {
namespace {

Dialogs* installed = nullptr;
std::vector<BeforeEveryModal*> beforeEveryModal;

}  // namespace

BeforeEveryModal::BeforeEveryModal(std::function<void()> work) : work_(std::move(work))
{
    beforeEveryModal.push_back(this);
}

BeforeEveryModal::~BeforeEveryModal()
{
    std::erase(beforeEveryModal, this);
}

// The work may itself open a modal window, which runs the list again; a
// copy keeps this run's list whatever registers or leaves meanwhile.
void Dialogs::runBeforeModal()
{
    const std::vector<BeforeEveryModal*> registered = beforeEveryModal;
    for (BeforeEveryModal* before : registered)
        if (std::find(beforeEveryModal.begin(), beforeEveryModal.end(), before) != beforeEveryModal.end())
            before->work_();
}

int Dialogs::MessageBox(const MessageRequest& request)
{
    runBeforeModal();
    return showMessageBox(request);
}

bool Dialogs::ExecuteOpen(FileDialogRequest& request)
{
    runBeforeModal();
    return runOpenChooser(request);
}

bool Dialogs::ExecuteSave(FileDialogRequest& request)
{
    runBeforeModal();
    return runSaveChooser(request);
}

int Dialogs::ShowModal(ModalForm& form)
{
    runBeforeModal();
    return runModalForm(form);
}

Dialogs& dialogs()
{
    // installDialogs must run before any dialog is shown; before that, or after installing
    // nullptr, this throws.
    if (!installed)
        throw std::logic_error("no dialogs installed");
    return *installed;
}

void installDialogs(Dialogs* dialogs)
{
    installed = dialogs;
}

}  // namespace platform
