#pragma once
// Hands the lines of the clipboard's text to a handler, after its first line (a header
// line its user checks itself).

#include <string>
#include <string_view>

#include "platform/mfc/String.h"

class CClipboardTextParser {
 public:
  // Takes a copy of the clipboard's text (CF_TEXT), when there is one.
  CClipboardTextParser();
  CClipboardTextParser(const CClipboardTextParser&) = delete;
  CClipboardTextParser& operator=(const CClipboardTextParser&) = delete;
  virtual ~CClipboardTextParser() = default;

  // One line without its line end and without the white space before it; false stops.
  virtual bool OnLine(const CString& line) = 0;

  // Hands over every line after the first until the handler stops; answers 1.
  int ParseLines();
  bool FoundText() const { return found_; }
  // The whole text, so the user can check its header line.
  std::string_view GetText() const { return text_; }
  // The lines the handler accepted.
  int GetLineCount() const { return lines_; }

 private:
  bool found_ = false;
  int lines_ = 0;
  std::string text_;
};
