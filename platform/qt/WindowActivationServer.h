#pragma once
// The Qt side of window activation: gives a window its number and, while
// this object lives, raises and activates that window when this process
// asks (SetForegroundWindow) or another instance asks through the channel of
// the named block. Lives on the GUI thread.
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QSocketNotifier;

namespace platform {

class WindowActivationServer : public QObject {
public:
    WindowActivationServer(QWidget* window, const char* blockName, QObject* parent = nullptr);
    ~WindowActivationServer() override;

    // The number to store in the block's first 4 bytes.
    std::uint32_t windowNumber() const { return windowNumber_; }
    // False when another instance already listens on the block's channel;
    // the window can still be raised from this process.
    bool isListening() const { return listener_ >= 0; }

private:
    QPointer<QWidget> window_;
    std::uint32_t windowNumber_;
    int listener_;
    std::unique_ptr<QSocketNotifier> notifier_;
};

// Shows the window normally, raises and activates it, then does the same
// for its modal dialog on top, if it has one. False when it is gone.
bool raiseAndActivate(QWidget* window);

}  // namespace platform
