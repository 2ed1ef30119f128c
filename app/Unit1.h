#pragma once
// The main window's unit.
#include "app/TForm1.h"
