/*
 * Turns tabs into blanks and narrow or wide text spans into the program's 1252 strings; the
 * functions are independent and share no state.
 */
#include "base/TextConvert.h"

#include <cstring>
#include <string>

#include "platform/runtime/CodePage.h"

namespace {

constexpr int kTabWidth = 8;

}  // namespace

bool ExpandTabs(CString& text) {
  if (text.Find('\t') < 0) return false;
  std::string expanded;
  for (const char c : std::string_view(text)) {
    // The width is counted in the expanded text, so a tab after "abc" (3 characters) adds 8 - 3 %
    // 8 = 5 blanks, and one at column 8 adds a full 8.
    if (c == '\t')
      expanded.append(kTabWidth - expanded.size() % kTabWidth, ' ');
    else
      expanded += c;
  }
  text = CString(std::move(expanded));
  return true;
}

CString TextSpanToString(const char* text, int length) {
  if (!text || length == 0) return {};
  // strnlen stops at the first zero, so a length past the terminator reads no further.
  return std::string_view(text, length < 0 ? std::strlen(text) : strnlen(text, length));
}

CString WideToAnsiEscaped(const char16_t* text, int length) {
  if (!text || length == 0) return {};
  std::u16string_view wide(text);
  if (length > 0 && static_cast<size_t>(length) < wide.size()) wide = wide.substr(0, length);
  return qv::Utf16ToCp1252(wide, qv::Unmapped::Escape);
}
