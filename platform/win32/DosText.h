#pragma once
// Text files as DOS and Windows programs write them, and whole-file reads and writes.
// Paths are program paths (see Path.h); failures leave the reason in errno.

#include <string>
#include <string_view>
#include <vector>

namespace qv {

// The lines of a text: CR LF, LF and CR each end a line, and a Ctrl-Z (0x1A) ends the
// text. A last line without a line end counts; an empty text has no lines.
std::vector<std::string> SplitLines(std::string_view text);

enum class LineEnd { CrLf, Lf };

// The lines, each followed by the line end.
std::string JoinLines(const std::vector<std::string>& lines, LineEnd lineEnd);

// The bytes of an existing file (found as FindExisting finds it).
bool ReadFileBytes(std::string_view path, std::string& bytes);

// Replaces a file's bytes or creates it. A file whose owner write bit is clear (the
// read-only attribute) is refused with EACCES. The bytes go to a new file in the same
// folder that takes the old file's mode and is then renamed over it, so a failed write
// keeps the old file. A link is followed: the file it names is replaced.
bool WriteFileBytes(std::string_view path, std::string_view bytes);

}  // namespace qv
