#pragma once
// Prints a form archive back as form source (UTF-8), which compiles to the same archive.

#include <string>

#include "platform/mfc/String.h"

namespace qv::formc {

// The source of every object of the archive; false when it cannot be read.
bool DumpArchive(LPCTSTR path, std::string& source);

}  // namespace qv::formc
