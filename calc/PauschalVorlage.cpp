/*
 * Reads a template file into a PauschalVorlage. The bytes are cut at Ctrl-Z, CR LF pairs become
 * LF, and the text is split into pieces that end at a line feed or after 199 characters. ReadLine
 * sorts each piece by its first character into code, amount, account or text. Text pieces keep
 * their line ends; the collected text is then wrapped to the 46 columns of a lump-sum line and
 * joined with "\n".
 */
#include "calc/PauschalVorlage.h"

#include <algorithm>
#include <limits>
#include <string>
#include <string_view>

#include "base/MessageBeep.h"
#include "base/MsgPipe.h"
#include "base/TextWrap.h"
#include "calc/PauschalLines.h"
#include "platform/runtime/Scan.h"
#include "platform/system/FileBytes.h"

namespace {

// Templates are read the way a line-oriented text reader would: CR LF is a line feed,
// Ctrl-Z ends the file, and a line longer than 199 characters continues as a line of its
// own.
constexpr size_t kMaxLineLength = 199;

// The rest of an amount line keeps its line end, so a trailing "\n" is allowed after the number.
bool IsBlankRest(std::string_view rest) { return rest.find_first_not_of(" \t\n") == std::string_view::npos; }

std::optional<int64_t> ScanAmount(std::string_view text) {
  int64_t hundredths = 0;
  const qv::ScanResult scan = qv::ScanFixed(text, hundredths, 2, {.skipBlanks = true});
  // The number must be followed only by blanks or the line end; otherwise the line counts as a
  // syntax error.
  if (!scan.ok || scan.overflow || !IsBlankRest(text.substr(scan.end))) return std::nullopt;
  // Values outside the int32 range are refused, so an accepted amount always fits a line's 32-bit
  // amount field.
  if (hundredths < std::numeric_limits<int32_t>::min() || hundredths > std::numeric_limits<int32_t>::max())
    return std::nullopt;
  return hundredths;
}

// The leading whole number, 0 without one.
int32_t ScanAccount(std::string_view text) {
  int64_t number = 0;
  if (!qv::ScanInteger(text, number, {.skipBlanks = true}).ok) return 0;
  // An out-of-range account is clamped rather than refused: 5000000000 becomes 2147483647.
  return static_cast<int32_t>(
      std::clamp<int64_t>(number, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Each piece has at least one character, so front() is defined; rest keeps the piece's line end,
// which is why a code carries its line end.
void ReadLine(std::string_view line, PauschalVorlage& vorlage, std::string& text) {
  const std::string_view rest = line.substr(1);
  switch (line.front()) {
    case '#':
      vorlage.code = CString(rest);
      return;
    case '$':
      if (const std::optional<int64_t> amount = ScanAmount(rest))
        vorlage.amount = amount;
      else
        CTMsgPipeHandler::GetCurrent().Error("Syntaxfehler in der Betragszeile");
      return;
    case '&':
      vorlage.account = ScanAccount(rest);
      return;
    default:
      // Text lines are appended with their line ends, so the wrapping below still sees the file's
      // line breaks.
      text += line;
  }
}

}  // namespace

bool ReadPauschalVorlage(const CString& path, PauschalVorlage& vorlage) {
  std::string bytes;
  if (!qv::ReadFileBytes(path.GetString(), bytes)) {
    PrintMessageBeep("Kann Datei nicht lesen: %s", path);
    return false;
  }
  // With no Ctrl-Z, find answers npos and min keeps the whole size.
  bytes.resize(std::min(bytes.find('\x1a'), bytes.size()));
  std::string normal;
  normal.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); ++i)
    if (!(bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')) normal += bytes[i];

  // Reset first, so a field that the file never names stays an empty optional.
  vorlage = {};
  std::string text;
  const std::string_view all = normal;
  for (size_t start = 0; start < all.size();) {
    const size_t lineEnd = all.find('\n', start);
    // A 450-character line without a line feed gives pieces of 199, 199 and 52 characters, and
    // each of them is sorted by its own first character.
    const size_t end = std::min({lineEnd == std::string_view::npos ? all.size() : lineEnd + 1, all.size(),
                                 start + kMaxLineLength});
    ReadLine(all.substr(start, end - start), vorlage, text);
    start = end;
  }

  CStringArray lines;
  WrapTextToArray(CString(text), lines, CPauschalLines::kTextWidth,
                  CPauschalLines::kTextWidth);
  for (INT_PTR i = 0; i < lines.GetSize(); ++i) {
    // The separator goes before every line but the first, so the text has no trailing line feed.
    if (i > 0) vorlage.text += "\n";
    vorlage.text += lines[i];
  }
  return true;
}
