#pragma once
// Dialogs for tests: every message is recorded and answered from a script,
// file choosers return scripted paths, modal forms run a scripted user.
// Constructing one installs it; destroying it uninstalls it.
#include "platform/events/Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class ScriptedDialogs : public platform::Dialogs {
public:
    using ModalScript = std::function<void(platform::ModalForm&)>;

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The texts of all messages shown so far, in order.
    std::vector<std::string> texts() const;

    std::vector<platform::MessageRequest> messages;
    // Answers to the next message boxes; without one a box takes its first button.
    std::deque<int> messageAnswers;
    // What happens while each box is open, before the user answers it: the
    // time a user reads it, replies that arrive meanwhile.
    std::function<void(const platform::MessageRequest&)> whileOpen;

    std::vector<platform::FileDialogRequest> fileRequests;
    // The next file choosers' results; nullopt or none left cancels.
    std::deque<std::optional<std::string>> fileAnswers;

    // What the user does in the next modal forms; a form the script leaves
    // open is closed by its system menu (mrCancel).
    std::deque<ModalScript> modalScripts;
    int modalRuns = 0;

    // Also writes each message to stderr, for tests that watch a program end.
    bool echoToStderr = false;

protected:
    int showMessageBox(const platform::MessageRequest& request) override;
    bool runOpenChooser(platform::FileDialogRequest& request) override;
    bool runSaveChooser(platform::FileDialogRequest& request) override;
    int runModalForm(platform::ModalForm& form) override;

private:
    bool chooseFile(platform::FileDialogRequest& request);
};
