#pragma once
// Takes a tool-bar resource (platform/win32/ToolBarResource.h) into a manager: every
// command of the record gets its image of the bitmap strip of the same number, image
// number id << 16 | position in the strip (separators take no image).

#include "platform/kit/ToolBarManager.h"

// FALSE, and no image taken, when the record or its bitmap is missing or the strip is not
// one square image per command.
BOOL LoadToolBarResource(SECToolBarManager& manager, UINT resourceId);
