#pragma once
// The instructions window's unit.
#include "app/TForm3.h"
