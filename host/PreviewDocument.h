#pragma once
// A preview a program handed over is shown to the clerk: the host opens the archived
// document with the desktop's opener, as it opens any file. When the desktop cannot show
// it, the log says so and where the document lies.

#include <string_view>

#include "host/HostLog.h"

namespace qv {

// Opens "rechnung" of the archive folder (1252) with the desktop; false (logged with the
// document's place) when it could not be shown.
bool ShowPreviewDocument(std::string_view archive, HostLog& log);

}  // namespace qv
