#pragma once
// The instructions window's unit.
#include "app/window/TForm3.h"
