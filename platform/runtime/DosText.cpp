/*
 * Turns DOS text into lines and back. SplitLines stops at the first Ctrl-Z and cuts at each CR, LF
 * or CR LF; JoinLines puts the chosen end after every line, the last one included.
 */
#include "platform/runtime/DosText.h"

namespace qv {
namespace {

constexpr char kCtrlZ = '\x1A';

}  // namespace

std::vector<std::string> SplitLines(std::string_view text) {
  // Without a Ctrl-Z, find gives npos and substr keeps the whole text.
  text = text.substr(0, text.find(kCtrlZ));
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    // For "a\r\nb" end is 1 and start becomes 3, so CR LF ends one line instead of leaving an
    // empty one.
    start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines, LineEnd lineEnd) {
  const std::string_view end = lineEnd == LineEnd::CrLf ? "\r\n" : "\n";
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += end;
  }
  return text;
}

}  // namespace qv
