#pragma once
// The packet layer unit: package ring, framing and the layer itself.
#include "comm/HeadTailFraming.h"
#include "comm/TCommPackage.h"
#include "comm/TCommPackageQueue.h"
#include "comm/TPackageRecord.h"
