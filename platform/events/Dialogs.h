#pragma once
// The user's dialogs: messages, confirmations, file choosers and modal
// forms. The windowed programs install the toolkit's implementation, tests a
// scripted one, so no test ever waits on a modal window. Texts are UTF-8.
#include <functional>
#include <string>

namespace platform {

class ModalForm;

// The class library's modal results; message boxes answer with the same codes.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrYes = 6,
    mrNo = 7,
};

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };

struct MessageRequest {
    std::string text;
    std::string title;  // empty: the application's title
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// A file chooser's settings; FileName carries the start name in and the
// chosen path out. Filter is in the class library's form:
// "description|pattern|description|pattern".
struct FileDialogRequest {
    std::string Filter;
    std::string FileName;
    std::string InitialDir;
    std::string Title;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Each runs the work registered with BeforeEveryModal first, then opens
    // its window and waits for the user.
    //
    // Returns the modal result of the button chosen (closing the box counts
    // as its last button: Cancel or No, or OK when it has one button).
    int MessageBox(const MessageRequest& request);
    // True and the chosen path in FileName when the user chose a file.
    bool ExecuteOpen(FileDialogRequest& request);
    bool ExecuteSave(FileDialogRequest& request);
    // Runs the form modally until it sets a modal result or is closed
    // (which gives mrCancel); returns that result.
    int ShowModal(ModalForm& form);

    // The class library's plain message: application title, no icon, OK.
    void ShowMessage(const std::string& text) { MessageBox({text, {}, MessageIcon::None, MessageButtons::Ok}); }
    // A confirmation with OK and Cancel; true for OK.
    bool Confirm(const std::string& text)
    {
        return MessageBox({text, "Confirm", MessageIcon::Question, MessageButtons::OkCancel}) == mrOk;
    }
    // The application's Yes/No question; true for Yes.
    bool AskYesNo(const std::string& text)
    {
        return MessageBox({text, "提示信息", MessageIcon::Question, MessageButtons::YesNo}) == mrYes;
    }

protected:
    virtual int showMessageBox(const MessageRequest& request) = 0;
    virtual bool runOpenChooser(FileDialogRequest& request) = 0;
    virtual bool runSaveChooser(FileDialogRequest& request) = 0;
    virtual int runModalForm(ModalForm& form) = 0;

private:
    static void runBeforeModal();
};

// Work that must not wait behind a modal window the user may keep open for
// long: while this object lives, its work runs each time a box, a file
// chooser or a modal form is about to open. GUI thread only.
class BeforeEveryModal {
public:
    explicit BeforeEveryModal(std::function<void()> work);
    ~BeforeEveryModal();
    BeforeEveryModal(const BeforeEveryModal&) = delete;
    BeforeEveryModal& operator=(const BeforeEveryModal&) = delete;

private:
    friend class Dialogs;
    std::function<void()> work_;
};

// The dialogs in use. Installing replaces the previous ones (nullptr
// uninstalls); the caller keeps ownership. Using them with none installed
// throws std::logic_error.
Dialogs& dialogs();
void installDialogs(Dialogs* dialogs);

}  // namespace platform
