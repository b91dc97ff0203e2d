#pragma once
// Whole-file reads and writes. Paths are program paths (see Path.h); failures leave
// the reason in errno.

#include <string>
#include <string_view>

namespace qv {

// The bytes of an existing file (found as FindExisting finds it).
bool ReadFileBytes(std::string_view path, std::string& bytes);

// Replaces a file's bytes or creates it. A file whose owner write bit is clear (the
// read-only attribute) is refused with EACCES. The bytes go to a new file in the same
// folder that takes the old file's mode and is then renamed over it, so a failed write
// keeps the old file. A link is followed: the file it names is replaced.
bool WriteFileBytes(std::string_view path, std::string_view bytes);

}  // namespace qv
