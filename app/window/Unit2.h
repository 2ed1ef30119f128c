#pragma once
// The unlock dialog's unit.
#include "app/window/TForm2.h"
