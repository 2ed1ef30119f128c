#pragma once
// The application object: the event loop, the application title, and the
// default display of an exception that escapes an event handler, after
// which the loop goes on.
#include <QApplication>

#include <exception>
#include <string>

namespace platform {

class Application : public QApplication {
    Q_OBJECT
public:
    Application(int& argc, char** argv);

    // The title that message boxes without a title of their own show. It is
    // not the toolkit's display name, which window systems add to every
    // window caption.
    static void SetTitle(const std::string& title);
    static QString Title();
    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the exception's message through the installed dialogs; an
    // exception of unknown kind shows an empty message.
    static void ShowException(std::exception_ptr error);
};

}  // namespace platform
