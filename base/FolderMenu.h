#pragma once
// A popup menu of the files below a folder that match a pattern: one sub-menu per
// sub-folder that holds such files, one item per file (its name without extension), with
// the command id of its full path's position in the paths (index + 1).

#include <string_view>

#include "platform/mfc/Array.h"
#include "platform/win32/WindowTypes.h"

// The menu, or null when nothing matches. The pattern's "*" and "?" match without case.
// Entries are visited sorted by name without case; folders whose names start with "." and
// links to folders are not entered.
HMENU BuildFolderMenu(std::string_view pattern, std::string_view folder, CStringArray& paths);

// Whether the name matches the pattern ("*" any run, "?" one character), without case.
bool MatchesPattern(std::string_view name, std::string_view pattern);
