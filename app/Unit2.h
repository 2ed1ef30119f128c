#pragma once
// The unlock dialog's unit.
#include "app/TForm2.h"
