#pragma once
// Files the host creates must be new: a name that already exists (a link included) is
// never written through or replaced.

#include <string_view>

namespace qv {

// Creates the file at the local path (1252) exclusively and writes the bytes; on failure
// errno tells why and nothing is left behind that this call created.
bool WriteNewFile(std::string_view localPath, std::string_view bytes);

}  // namespace qv
