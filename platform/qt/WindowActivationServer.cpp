/*
 * Registers a raiser for the window under a number. When a listening socket for the block opens, a
 * QSocketNotifier serves each activation request on the GUI thread. Raising restores the window,
 * then any active modal dialog parented below it.
 */
#include "platform/qt/WindowActivationServer.h"

#include "platform/events/WindowActivation.h"

#include <QApplication>
#include <QSocketNotifier>

#include <unistd.h>

namespace platform {

namespace {

void bringToFront(QWidget* window)
{
    if (window->isMinimized() || window->isHidden())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

// Dialogs are windows of their own, so ownership is followed through the
// parents rather than within one window.
bool ownedBy(const QWidget* widget, const QWidget* owner)
{
    for (const QWidget* p = widget->parentWidget(); p != nullptr; p = p->parentWidget())
        if (p == owner)
            return true;
    return false;
}

}  // namespace

bool raiseAndActivate(QWidget* window)
{
    if (window == nullptr)
        return false;
    bringToFront(window);
    QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && ownedBy(modal, window))
        bringToFront(modal);
    return true;
}

WindowActivationServer::WindowActivationServer(QWidget* window, const char* blockName, QObject* parent)
    : QObject(parent),
      window_(window),
      windowNumber_(registerWindowRaiser([this] { return raiseAndActivate(window_.data()); })),
      listener_(listenForWindowActivation(blockName))
{
    if (listener_ < 0)
        return;
    notifier_ = std::make_unique<QSocketNotifier>(listener_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { serveWindowActivation(listener_); });
}

WindowActivationServer::~WindowActivationServer()
{
    unregisterWindowRaiser(windowNumber_);
    // The notifier is destroyed before the descriptor is closed, so it never watches a closed
    // descriptor.
    notifier_.reset();
    if (listener_ >= 0)
        ::close(listener_);
}

}  // namespace platform
