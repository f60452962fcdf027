#pragma once
// The exchange writers use the project's world frame.
#include "exchange/CExportFile.h"
#include "model/CWorldFrame.h"
