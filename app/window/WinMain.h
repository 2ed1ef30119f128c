#pragma once
// The program entry shared by both releases.
#include "app/window/Release.h"

#include <functional>

// Makes the application object with its title, the main window, the unlock
// dialog and the instructions window, and runs the event loop until the main
// window closes. whenShown, if given, runs once the main window is shown.
// Returns 0 in every case; an exception that escapes is shown to the user.
// A write past the process's file-size limit fails as a write instead of
// ending the program.
int WinMain(int argc, char** argv, const Release& release, const std::function<void()>& whenShown = {});

// Puts the toolkit's standard dialogs (message box buttons, file dialogs) in
// Chinese, as the window's own texts are in every locale: traditional when
// the interface language is traditional Chinese, simplified otherwise.
void InstallStandardDialogLanguage();
