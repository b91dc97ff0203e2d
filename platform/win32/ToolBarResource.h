#pragma once
// Tool-bar records of the resources: a bar's commands in button order, 0 for a separator.
// The bar's picture is the bitmap of the same number, one square image per command.
// Registered in code at start-up like menus; they live as long as the window kernel.

#include <vector>

#include "platform/win32/WindowTypes.h"

namespace qv {

void RegisterToolBarResource(UINT id, std::vector<UINT> commands);
// Null when no record has that number.
const std::vector<UINT>* FindToolBarResource(UINT id);

}  // namespace qv
