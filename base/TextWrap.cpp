#include "base/TextWrap.h"

#include <cstdint>
#include <string>

namespace {

enum class BreakKind { None, Blank, Hyphen, Hint, Word };

struct BreakPoint {
  size_t pos = 0;
  BreakKind kind = BreakKind::None;
};

BreakKind KindOf(char c) {
  return c == ' ' ? BreakKind::Blank : c == '-' ? BreakKind::Hyphen : BreakKind::Word;
}

bool TakesNoColumn(unsigned char c) { return c < 0x20 && c != '\r' && c != 0x15; }

class Wrapper {
 public:
  Wrapper(std::string& text, int width, int breakZone, bool continuation)
      : text_(text), width_(width), breakZone_(breakZone), continuation_(continuation) {}

  void Run(int usedColumns) {
    int left = width_ - usedColumns;
    size_t lineStart = 0;
    BreakPoint candidate;
    for (size_t i = 0; i < text_.size();) {
      const unsigned char c = text_[i];
      if (left > 0 && c > ' ' && c != '~' && c != '-') {
        // An ordinary character with room on the line: the common case.
        --left;
        ++i;
        continue;
      }
      if (c == '\n') {
        left = width_;
        candidate = {};
        lineStart = ++i;
      } else if (TakesNoColumn(c)) {
        i = EndOfEscape(i);
      } else if (c == '~') {
        text_.erase(i, 1);
        if (left > 0 && left <= breakZone_) candidate = BreakPoint{i, BreakKind::Hint};
      } else {
        // A blank or hyphen that finds no column is its own candidate.
        if ((c == ' ' || c == '-') && left <= breakZone_) candidate = BreakPoint{i, KindOf(c)};
        if (left > 0) {
          --left;
          ++i;
          continue;
        }
        const BreakPoint at = candidate.kind != BreakKind::None ? candidate : BreakPoint{i, KindOf(c)};
        lineStart = i = Break(at, i, lineStart);
        left = width_;
        candidate = {};
      }
    }
  }

 private:
  // Behind a control character, and behind a "[...]" that follows it.
  size_t EndOfEscape(size_t i) const {
    if (i + 1 < text_.size() && text_[i + 1] == '[') {
      const size_t close = text_.find(']', i + 2);
      return close == std::string::npos ? text_.size() : close + 1;
    }
    return i + 1;
  }

  // Breaks the line; answers where the next line starts. overflow is the character that
  // found no column.
  size_t Break(BreakPoint at, size_t overflow, size_t lineStart) {
    if ((at.kind == BreakKind::Word || at.kind == BreakKind::Hint) && at.pos > lineStart) {
      const BreakKind before = KindOf(text_[at.pos - 1]);
      if (before != BreakKind::Word) at = {at.pos - 1, before};
    }
    switch (at.kind) {
      case BreakKind::Blank:
        if (!continuation_) {
          text_[at.pos] = '\n';
          return at.pos + 1;
        }
        if (at.pos + 1 >= overflow && at.pos > lineStart) {
          // No room behind the blank: it begins the next line.
          text_.insert(at.pos, "\\\n");
          return at.pos + 2;
        }
        text_.insert(at.pos + 1, "\\\n");
        return at.pos + 3;
      case BreakKind::Hyphen:
        text_.insert(at.pos + 1, "\n");
        return at.pos + 2;
      case BreakKind::Hint:
        text_.insert(at.pos, "\n");
        return at.pos + 1;
      case BreakKind::Word:
      case BreakKind::None:
        break;
    }
    if (at.pos == 0) {
      // The first word has no room on the first line.
      text_.insert(0, "\n");
      return 1;
    }
    text_.insert(at.pos, "-\n");
    return at.pos + 2;
  }

  std::string& text_;
  const int width_;
  const int breakZone_;
  const bool continuation_;
};

}  // namespace

void WrapText(std::string& text, int width, int usedColumns, int breakZone, bool continuation) {
  if (width < 1) return;
  // Most texts fit their column: no hint to remove and no line to break.
  const bool fits = static_cast<int64_t>(text.size()) <= int64_t{width} - usedColumns &&
                    text.find_first_of("\n~") == std::string::npos;
  if (!fits) Wrapper(text, width, breakZone, continuation).Run(usedColumns);
}

void WrapText(CString& text, int width, int usedColumns, int breakZone, bool continuation) {
  std::string wrapped(text);
  WrapText(wrapped, width, usedColumns, breakZone, continuation);
  text = CString(std::move(wrapped));
}

void WrapTextToArray(const CString& text, CStringArray& lines, int width, int breakZone, int usedColumns,
                     bool continuation) {
  std::string wrapped(text);
  WrapText(wrapped, width, usedColumns, breakZone, continuation);
  std::string_view rest = wrapped;
  for (size_t end; (end = rest.find('\n')) != std::string_view::npos; rest.remove_prefix(end + 1))
    lines.Add(CString(rest.substr(0, end)));
  if (!rest.empty()) lines.Add(CString(rest));
}

void WrapTextToArray(const CString& text, CStringArray& lines, int firstWidth, int nextWidth) {
  WrapTextToArray(text, lines, nextWidth, nextWidth, nextWidth - firstWidth, false);
}
