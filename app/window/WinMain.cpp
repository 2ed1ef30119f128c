/*
 * Installs the process-wide services in a set order before any window exists: the file-size
 * behaviour, the application object, the dialog service, the GUI queue, then the dialog language.
 * The three forms are then built on the stack inside a try block. The dialog service lives on this
 * stack frame, so it is uninstalled once the event loop has ended.
 */
#include "app/window/WinMain.h"

#include "app/window/Unit1.h"
#include "app/window/Unit2.h"
#include "app/window/Unit3.h"
#include "base/text/TAppLang.h"
#include "platform/serial/DebugTrace.h"
#include "platform/system/FileSizeLimitSignal.h"
#include "platform/qt/Application.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtGuiQueue.h"
#include "platform/qt/ToolkitLanguage.h"

#include <QTimer>

void InstallStandardDialogLanguage()
{
    using namespace TKestrumFuncs;
    // A failure only traces a note, and start-up continues.
    if (!platform::installToolkitLanguage(AppLang.LangType == langTraditional))
        platform::traceNote("the toolkit's Chinese translation is missing, so standard dialogs speak English");
}

int WinMain(int argc, char** argv, const Release& release, const std::function<void()>& whenShown)
{
    platform::failWritesPastFileSizeLimit();
    platform::Application application(argc, argv);
    platform::QtDialogs dialogs;
    platform::installDialogs(&dialogs);
    platform::installQtGuiQueue();
    InstallStandardDialogLanguage();
    try {
        application.SetTitle(ApplicationTitle);
        TForm1 Form1(release);
        TForm2 Form2;
        Form1.UnlockDialog = &Form2;
        TForm3 Form3;
        Form1.show();
        // A zero-delay single shot runs whenShown only after exec has started processing events,
        // never before the loop runs.
        if (whenShown)
            QTimer::singleShot(0, &application, whenShown);
        application.exec();
    } catch (...) {
        platform::Application::ShowException(std::current_exception());
    }
    platform::installDialogs(nullptr);
    return 0;
}
