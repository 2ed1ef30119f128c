/*
 * Chooses the offscreen platform before the application is built, then selects the simulator's
 * published port in a new window and clicks Button1.
 */
#include "bench/WindowBench.h"

#include "platform/qt/QtGuiQueue.h"

#include <QComboBox>

#include <cstdlib>

WindowBench::OffscreenByDefault::OffscreenByDefault()
{
    // The 0 keeps any QT_QPA_PLATFORM the caller set.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

WindowBench::WindowBench(int& argc, char** argv) : application(argc, argv)
{
    platform::installQtGuiQueue();
}

WindowBench::~WindowBench() = default;

TForm1& WindowBench::openWindow()
{
    const std::string comName = sim.publish(comDir.path());
    sim.start();
    form_ = std::make_unique<TForm1>(Release::current());
    form_->ComboBox1->setCurrentIndex(form_->ComboBox1->findText(QString::fromStdString(comName)));
    form_->Button1Click();
    return *form_;
}
