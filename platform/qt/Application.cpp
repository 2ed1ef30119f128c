/*
 * Wraps the toolkit's event dispatch so that an exception from a handler is shown as a message
 * rather than ending the program, and keeps the message-box title.
 */
#include "platform/qt/Application.h"

#include "platform/events/Dialogs.h"
#include "platform/text/Exception.h"
#include "platform/qt/WidgetText.h"

namespace platform {
namespace {

QString& title()
{
    static QString text;
    return text;
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

void Application::SetTitle(const std::string& text)
{
    title() = qtText(text);
}

QString Application::Title()
{
    return title();
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        // The event counts as not handled, and the loop goes on.
        return false;
    }
}

void Application::ShowException(std::exception_ptr error)
{
    std::string text;
    try {
        // Rethrowing lets the catch clauses sort the error by kind, most specific first.
        std::rethrow_exception(error);
    } catch (const Exception& e) {
        text = utf8Text(exceptionText(e));
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
    }
    dialogs().ShowMessage(text);
}

}  // namespace platform
