// The first instance of a program for the window activation tests. Usage:
//   window_activation_peer NAME [late]
// Shows its main window minimized and another window active, listens on the
// channel of block NAME, stores the main window's number in the block and
// prints "ready". Late, it makes the block first, prints "block" and waits
// for a line on its input before it listens and stores the number, as an
// instance does that has not finished starting. When the main window is
// activated it prints "activated" and whether it is still minimized, and
// exits; it also exits at the end of its input, and after 20 s, printing
// "timeout".
#include "base/system/TSharedMemory.h"
#include "platform/qt/WindowActivationServer.h"

#include <QApplication>
#include <QEvent>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

class ActivationWatch : public QObject {
public:
    explicit ActivationWatch(QWidget* window) : window_(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WindowActivate) {
            std::printf("activated minimized=%d\n", window_->isMinimized() ? 1 : 0);
            std::fflush(stdout);
            QApplication::quit();
        }
        return false;
    }

private:
    QWidget* window_;
};

void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Reads up to the end of a line, unbuffered, so that the input's watch
// later sees what follows.
void awaitInputLine()
{
    char c;
    while (::read(STDIN_FILENO, &c, 1) == 1 && c != '\n') {
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const bool late = argc == 3 && std::strcmp(argv[2], "late") == 0;
    if (argc != 2 && !late)
        return 2;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    QWidget mainWindow;
    mainWindow.setWindowTitle("main");
    mainWindow.showMinimized();
    QWidget other;
    other.setWindowTitle("other");
    other.show();

    TKestrumFuncs::TSharedMemory memory(argv[1], 64, platform::PAGE_READWRITE);
    if (late) {
        say("block");
        awaitInputLine();
    }
    platform::WindowActivationServer server(&mainWindow, argv[1]);
    if (memory.Buffer == nullptr || memory.Existed || !server.isListening()) {
        say("failed");
        return 1;
    }

    // Showing activates windows; the watch starts once the other one is
    // active, and only then is the number there for a second instance.
    std::unique_ptr<ActivationWatch> watch;
    QTimer::singleShot(0, [&] {
        other.activateWindow();
        QApplication::processEvents();
        if (QApplication::activeWindow() != &other) {
            say("failed");
            QApplication::exit(1);
            return;
        }
        watch = std::make_unique<ActivationWatch>(&mainWindow);
        const std::uint32_t number = server.windowNumber();
        std::memcpy(memory.Buffer, &number, sizeof number);
        say("ready");
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            QApplication::quit();
    });
    QTimer::singleShot(20000, [] {
        say("timeout");
        QApplication::exit(1);
    });
    return application.exec();
}
