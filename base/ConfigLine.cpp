#include "base/ConfigLine.h"

#include <cstring>
#include <string>

#include "base/MsgPipe.h"

namespace {

// White space as the C library counts it, the vertical tab set apart: configuration
// lines use it to keep blanks at their start.
constexpr std::string_view kWhiteSpaceButVerticalTab = " \t\n\f\r";

// Pieces as a line reader of up to 999 characters delivers them.
constexpr UINT kPieceSize = 1000;

// The line without a "//" comment (when asked) and trailing white space.
std::string_view TrimmedRight(std::string_view line, bool cutComment) {
  if (cutComment) line = line.substr(0, line.find("//"));
  return line.substr(0, std::min(line.size(), line.find_last_not_of(kWhiteSpaceButVerticalTab) + 1));
}

// As TrimConfigLine, as a view into the line.
std::string_view TrimmedConfigText(std::string_view line) {
  line = TrimmedRight(line, true);
  return line.substr(std::min(line.size(), line.find_first_not_of(kWhiteSpaceButVerticalTab)));
}

// Cuts the line in place to the part of it the view shows.
void Keep(CString& line, std::string_view kept) {
  const std::string_view all = line;
  if (kept.size() == all.size()) return;
  const auto start = static_cast<int>(kept.data() - all.data());
  line.Delete(start + static_cast<int>(kept.size()), static_cast<int>(all.size()));
  line.Delete(0, start);
}

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0' < base ? c - '0' : -1;
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "\x41" and "\65" become "A"; other backslashes stay.
std::string DecodeByteEscapes(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    const bool hex = text[i] == '\\' && i + 2 < text.size() && text[i + 1] == 'x' && DigitValue(text[i + 2], 16) >= 0;
    const bool decimal = text[i] == '\\' && i + 1 < text.size() && DigitValue(text[i + 1], 10) >= 0;
    if (!hex && !decimal) {
      decoded += text[i];
      continue;
    }
    const int base = hex ? 16 : 10;
    size_t pos = i + (hex ? 2 : 1);
    unsigned value = 0;
    for (int digit; pos < text.size() && (digit = DigitValue(text[pos], base)) >= 0; ++pos)
      value = (value * base + digit) % 256;
    decoded += static_cast<char>(value);
    i = pos - 1;
  }
  return decoded;
}

}  // namespace

void UnescapeControlChars(CString& text) {
  std::string result;
  const std::string_view source = text;
  for (size_t i = 0; i < source.size(); ++i) {
    if (source[i] != '\\') {
      result += source[i];
      continue;
    }
    if (++i == source.size()) break;
    switch (source[i]) {
      case 'f': result += '\f'; break;
      case 'n': result += '\n'; break;
      case 'r': result += '\r'; break;
      case 't': result += '\t'; break;
      default: result += source[i]; break;
    }
  }
  text = CString(std::move(result));
}

void TrimConfigLine(CString& line) { Keep(line, TrimmedConfigText(line)); }

void TrimRightComment(CString& line, bool cutComment) { Keep(line, TrimmedRight(line, cutComment)); }

int ReadConfigLine(CStdioFile& file, CString& line) {
  // Read into the caller's text, whose buffer is reused.
  CString& physical = line;
  if (!file.ReadString(physical)) return 0;
  // Most lines are one physical line without any backslash: taken as they are.
  if (const std::string_view part = TrimmedConfigText(physical);
      !part.empty() && std::string_view(physical).find('\\') == std::string_view::npos) {
    Keep(physical, part);
    return 1;
  }
  std::string logical;
  int count = 0;
  for (;;) {
    ++count;
    std::string_view part = TrimmedConfigText(physical);
    if (part.empty()) break;
    if (part.starts_with("\\ ")) part.remove_prefix(1);
    if (!part.ends_with('\\')) {
      logical += part;
      break;
    }
    part.remove_suffix(1);
    logical += part;
    if (!file.ReadString(physical)) break;
  }
  line = CString(logical.find('\\') == std::string::npos ? std::move(logical) : DecodeByteEscapes(logical));
  return count;
}

CString ReadTextFileJoined(std::string_view path) {
  const std::string terminatedPath(path);
  CStdioFile file;
  if (!file.Open(terminatedPath.c_str(), CFile::modeRead | CFile::typeText)) {
    CTMsgPipeHandler::GetCurrent().Error("Kann Datein %s nicht lesen", path);
    return {};
  }
  std::string text;
  char piece[kPieceSize];
  while (file.ReadString(piece, kPieceSize)) {
    text.append(piece, std::strlen(piece));
    if (text.ends_with("\\\n")) text.resize(text.size() - 2);
  }
  return CString(std::move(text));
}
