// The first instance of a program for the window activation tests. Usage:
//   window_activation_peer NAME
// Shows its main window minimized and another window active, listens on the
// channel of block NAME, stores the main window's number in the block and
// prints "ready". When the main window is activated it prints "activated"
// and whether it is still minimized, and exits; it also exits at the end of
// its input, and after 20 s, printing "timeout".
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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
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
    platform::WindowActivationServer server(&mainWindow, argv[1]);
    if (memory.Buffer == nullptr || memory.Existed || !server.isListening()) {
        std::printf("failed\n");
        return 1;
    }
    const std::uint32_t number = server.windowNumber();
    std::memcpy(memory.Buffer, &number, sizeof number);

    // Showing activates windows; the watch starts once the other one is active.
    std::unique_ptr<ActivationWatch> watch;
    QTimer::singleShot(0, [&] {
        other.activateWindow();
        QApplication::processEvents();
        if (QApplication::activeWindow() != &other) {
            std::printf("failed\n");
            std::fflush(stdout);
            QApplication::exit(1);
            return;
        }
        watch = std::make_unique<ActivationWatch>(&mainWindow);
        std::printf("ready\n");
        std::fflush(stdout);
    });
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char c;
        if (::read(STDIN_FILENO, &c, 1) <= 0)
            QApplication::quit();
    });
    QTimer::singleShot(20000, [] {
        std::printf("timeout\n");
        std::fflush(stdout);
        QApplication::exit(1);
    });
    return application.exec();
}
