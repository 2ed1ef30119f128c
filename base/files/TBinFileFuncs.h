#pragma once
// The library's file and path functions, namespace TBinFileFuncs.
#include "base/files/DirectoryFuncs.h"
#include "base/files/MakePercent.h"
#include "base/files/PathText.h"
#include "base/files/ShellErrorText.h"
#include "base/files/ShutDownWindows.h"
#include "base/files/WriteLogFileInfo.h"
