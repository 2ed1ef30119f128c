#pragma once
// The main window's unit.
#include "app/window/TForm1.h"
