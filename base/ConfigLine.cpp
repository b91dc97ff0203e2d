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

void CutComment(std::string& line) {
  if (const size_t comment = line.find("//"); comment != std::string::npos) line.erase(comment);
}

void TrimRight(std::string& line) {
  line.erase(std::min(line.size(), line.find_last_not_of(kWhiteSpaceButVerticalTab) + 1));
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

void TrimConfigLine(CString& line) {
  std::string text(line);
  CutComment(text);
  TrimRight(text);
  text.erase(0, std::min(text.size(), text.find_first_not_of(kWhiteSpaceButVerticalTab)));
  line = CString(std::move(text));
}

void TrimRightComment(CString& line, bool cutComment) {
  std::string text(line);
  if (cutComment) CutComment(text);
  TrimRight(text);
  line = CString(std::move(text));
}

int ReadConfigLine(CStdioFile& file, CString& line) {
  CString physical;
  if (!file.ReadString(physical)) return 0;
  std::string logical;
  int count = 0;
  for (;;) {
    ++count;
    TrimConfigLine(physical);
    std::string_view part = physical;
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
  line = CString(DecodeByteEscapes(logical));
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
