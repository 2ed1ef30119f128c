/*
 * Records every dialog request a test causes and answers it from the queues the test filled,
 * falling back to a fixed default when a queue is empty. The constructor installs this object as
 * the platform's dialogs and the destructor installs null in its place, so the object must outlive
 * any code under test that shows a dialog. Open and save choosers share one queue of answers.
 */
#include "tests/support/ScriptedDialogs.h"

#include "platform/qt/ModalForm.h"

#include <cstdio>

using namespace platform;

ScriptedDialogs::ScriptedDialogs()
{
    installDialogs(this);
}

ScriptedDialogs::~ScriptedDialogs()
{
    installDialogs(nullptr);
}

// The message is recorded and whileOpen runs before an answer is taken. With no answer queued, a
// YesNo box returns mrYes and any other box returns mrOk.
int ScriptedDialogs::showMessageBox(const MessageRequest& request)
{
    messages.push_back(request);
    if (echoToStderr)
        std::fprintf(stderr, "%s\n", request.text.c_str());
    if (whileOpen)
        whileOpen(request);
    if (!messageAnswers.empty()) {
        const int answer = messageAnswers.front();
        messageAnswers.pop_front();
        return answer;
    }
    return request.buttons == MessageButtons::YesNo ? mrYes : mrOk;
}

bool ScriptedDialogs::chooseFile(FileDialogRequest& request)
{
    // The copy is recorded before FileName is set, so it keeps the name the program proposed, not
    // the scripted answer.
    fileRequests.push_back(request);
    if (fileAnswers.empty())
        return false;
    const std::optional<std::string> answer = fileAnswers.front();
    fileAnswers.pop_front();
    if (!answer)
        return false;
    request.FileName = *answer;
    return true;
}

bool ScriptedDialogs::runOpenChooser(FileDialogRequest& request)
{
    return chooseFile(request);
}

bool ScriptedDialogs::runSaveChooser(FileDialogRequest& request)
{
    return chooseFile(request);
}

int ScriptedDialogs::runModalForm(ModalForm& form)
{
    ++modalRuns;
    // Resetting first means only what the script sets counts; a form still at mrNone afterwards
    // reports mrCancel.
    form.SetModalResult(mrNone);
    if (!modalScripts.empty()) {
        const ModalScript script = modalScripts.front();
        modalScripts.pop_front();
        script(form);
    }
    return form.ModalResult() != mrNone ? form.ModalResult() : mrCancel;
}

std::vector<std::string> ScriptedDialogs::texts() const
{
    std::vector<std::string> result;
    for (const MessageRequest& message : messages)
        result.push_back(message.text);
    return result;
}
