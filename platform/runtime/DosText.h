#pragma once
// Text as DOS and Windows programs write it: line ends and the Ctrl-Z end mark.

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

}  // namespace qv
