// The program of release 1.4.2, ending as soon as its main window is shown.
#include "StartupProbe.h"
#include "app/window/WinMain.h"

int main(int argc, char** argv)
{
    return WinMain(argc, argv, Release::current(), reportShownAndQuit);
}
