// The program of the earlier release 1.3.6.
#include "app/window/WinMain.h"

int main(int argc, char** argv)
{
    return WinMain(argc, argv, Release::earlier());
}
