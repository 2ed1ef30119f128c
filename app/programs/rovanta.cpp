// The program of release 1.4.2.
#include "app/window/WinMain.h"

int main(int argc, char** argv)
{
    return WinMain(argc, argv, Release::current());
}
