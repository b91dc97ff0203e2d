#pragma once
// Files the host creates must be new: a name that already exists (a link included) is
// never written through or replaced.

#include <functional>
#include <string_view>

namespace qv {

// Creates the file at the local path (1252) exclusively and writes the bytes; on failure
// errno tells why and nothing is left behind that this call created. `made`, when given,
// gets the open file first (the archive gives it the office's group and modes).
bool WriteNewFile(std::string_view localPath, std::string_view bytes, const std::function<void(int fd)>& made = {});

}  // namespace qv
