#pragma once
// Texts by id for the framework: the program's string table (StringTable.h), with German
// defaults for the framework's own ids.

#include "platform/mfc/String.h"
#include "platform/runtime/WinTypes.h"

namespace qv::mfc {

// The text of an id; empty when neither the string table nor the framework has one.
CString ResourceText(UINT id);
// The first line of it: a command's prompt, a resource's title.
CString ResourceTextFirstLine(UINT id);

}  // namespace qv::mfc
