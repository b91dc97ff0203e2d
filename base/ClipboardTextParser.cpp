/*
 * Copies the clipboard's text in the constructor, then walks it line by line and hands each line
 * to the derived OnLine.
 */
#include "base/ClipboardTextParser.h"

#include <cstring>

#include "platform/system/GlobalMemory.h"
#include "platform/win32/Clipboard.h"

CClipboardTextParser::CClipboardTextParser() {
  if (!::OpenClipboard(nullptr)) return;
  if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
    const auto* bytes = static_cast<const char*>(::GlobalLock(data));
    const size_t size = ::GlobalSize(data);
    if (bytes) {
      // strnlen stops at the first zero byte or at the block's size, whichever comes first.
      text_.assign(bytes, strnlen(bytes, size));
      found_ = true;
    }
    ::GlobalUnlock(data);
  }
  ::CloseClipboard();
}

int CClipboardTextParser::ParseLines() {
  constexpr std::string_view kWhiteSpace = " \t\r\n\v\f";
  for (size_t feed = text_.find('\n'); feed != std::string::npos;) {
    // Searching from a line feed skips blank lines too, and the first line is never handed over
    // because the search starts at the first feed.
    const size_t start = text_.find_first_not_of(kWhiteSpace, feed);
    if (start == std::string::npos) break;
    feed = text_.find('\n', start);
    size_t end = feed == std::string::npos ? text_.size() : feed;
    if (end > start && text_[end - 1] == '\r') --end;
    if (!OnLine(CString(std::string_view(text_).substr(start, end - start)))) break;
    ++lines_;
  }
  return 1;
}
