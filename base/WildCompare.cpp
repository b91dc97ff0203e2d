/*
 * Compares two names character by character through Cursor, which upper-cases on request and
 * yields 0 past the end. A "*" on either side ends the comparison as equal. An umlaut or ß on one
 * side is matched against two characters of the other.
 */
#include "base/WildCompare.h"

#include "platform/runtime/CodePage.h"

namespace {

// The two-letter form of an umlaut or ß, or none.
struct TwoLetters {
  unsigned char base = 0;
  unsigned char second = 0;
};

TwoLetters TwoLettersOf(unsigned char c) {
  switch (c) {
    case 0xC4: return {'A', 'E'};  // Ä
    case 0xD6: return {'O', 'E'};  // Ö
    case 0xDC: return {'U', 'E'};  // Ü
    case 0xE4: return {'a', 'e'};  // ä
    case 0xF6: return {'o', 'e'};  // ö
    case 0xFC: return {'u', 'e'};  // ü
    case 0xDF: return {'S', 'S'};  // ß
    default: return {};
  }
}

class Cursor {
 public:
  Cursor(std::string_view text, bool ignoreCase) : text_(text), ignoreCase_(ignoreCase) {}
  // pos_ keeps advancing past the end, so every further read gives a 0 character.
  unsigned char Next() {
    const unsigned char c = pos_ < text_.size() ? static_cast<unsigned char>(text_[pos_]) : 0;
    ++pos_;
    return ignoreCase_ ? qv::ToUpper1252(c) : c;
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
  bool ignoreCase_;
};

int CompareWild(std::string_view a, std::string_view b, int n, bool ignoreCase) {
  Cursor left(a, ignoreCase), right(b, ignoreCase);
  while (n > 0) {
    const unsigned char ca = left.Next(), cb = right.Next();
    --n;
    if (ca == '*' || cb == '*') return 0;
    const TwoLetters ta = TwoLettersOf(ca), tb = TwoLettersOf(cb);
    // Two umlauts compare by their base letters alone.
    if (ta.base != 0 && tb.base != 0) {
      if (ta.base != tb.base) return ta.base - tb.base;
      continue;
    }
    if (ta.base != 0 || tb.base != 0) {
      // One side's letter stands for two characters of the other side.
      const bool umlautLeft = ta.base != 0;
      const TwoLetters& two = umlautLeft ? ta : tb;
      const unsigned char other = umlautLeft ? cb : ca;
      if (two.base != other) return umlautLeft ? two.base - other : other - two.base;
      // For "Müller" against "Mueller" without case, ü upper-cases to Ü with base 'U', which
      // matches 'U'; then the other side's next character, 'E', is checked against the second
      // letter 'E'.
      const unsigned char next = umlautLeft ? right.Next() : left.Next();
      if (--n < 0) return 1;
      if (next == '*') return 0;
      // Without case both sides are upper case already.
      if (two.second == next) continue;
      const int sign = two.second < next ? -1 : 1;
      return umlautLeft ? sign : -sign;
    }
    // Equal characters at 0 mean that both texts ended together.
    if (ca != cb) return ca - cb;
    if (ca == 0) return 0;
  }
  return 0;
}

}  // namespace

int StrNICmpWild(std::string_view a, std::string_view b, int n) { return CompareWild(a, b, n, true); }

int StrNCmpWild(std::string_view a, std::string_view b, int n) { return CompareWild(a, b, n, false); }
