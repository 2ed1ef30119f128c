// The smallest Qt Widgets program: one empty window, ending once it is shown.
#include "StartupProbe.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(770, 648);
    window.show();
    QTimer::singleShot(0, &application, reportShownAndQuit);
    return application.exec();
}
