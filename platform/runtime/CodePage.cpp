#include "platform/runtime/CodePage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "platform/runtime/CodePageTables.h"

namespace qv {
namespace {

const char32_t* TableOf(CodePage page) {
  switch (page) {
    case CodePage::Cp850: return tables::kCp850;
    case CodePage::Cp437: return tables::kCp437;
    case CodePage::Cp1252: break;
  }
  // Cp1252, and any value not listed, falls through to the 1252 table.
  return tables::kCp1252;
}

// Reverse tables for the upper halves, built once.
struct Reverse {
  // One (character, byte) pair for each of the bytes 128 to 255.
  std::array<std::pair<char32_t, unsigned char>, 128> entries{};
  explicit Reverse(const char32_t* table) {
    for (int i = 0; i < 128; ++i) entries[i] = {table[128 + i], static_cast<unsigned char>(128 + i)};
  }
  int Find(char32_t ch) const {
    for (const auto& [code, byte] : entries)
      if (code == ch) return byte;
    return -1;
  }
};

const Reverse& ReverseOf(CodePage page) {
  // Function-local statics: all three tables are built together on the first call and reused
  // afterwards.
  static const Reverse r1252(tables::kCp1252), r850(tables::kCp850), r437(tables::kCp437);
  switch (page) {
    case CodePage::Cp850: return r850;
    case CodePage::Cp437: return r437;
    case CodePage::Cp1252: break;
  }
  return r1252;
}

void AppendEscape(std::string& out, char16_t unit) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(unit >> shift) & 0xF];
}

void AppendUnmapped(std::string& out, char32_t ch, Unmapped policy) {
  if (policy == Unmapped::DefaultByte) {
    // One 0xFF per call, whatever the character.
    out += '\xFF';
  } else if (ch >= 0x10000) {
    ch -= 0x10000;
    // Example: U+1F600 minus 0x10000 is 0xF600. Its high ten bits, 0x3D, give 0xD83D, and its low
    // ten bits, 0x200, give 0xDE00.
    AppendEscape(out, static_cast<char16_t>(0xD800 + (ch >> 10)));
    AppendEscape(out, static_cast<char16_t>(0xDC00 + (ch & 0x3FF)));
  } else {
    AppendEscape(out, static_cast<char16_t>(ch));
  }
}

void AppendCp1252(std::string& out, char32_t ch, Unmapped policy) {
  const int byte = FromUnicode(CodePage::Cp1252, ch);
  if (byte >= 0)
    out += static_cast<char>(byte);
  else
    AppendUnmapped(out, ch, policy);
}

// Decodes one UTF-8 character at text[pos]; malformed input gives U+FFFD and
// advances by one byte.
char32_t DecodeUtf8(std::string_view text, size_t& pos) {
  // The caller guarantees pos < text.size().
  const auto lead = static_cast<unsigned char>(text[pos]);
  int length = 0;
  char32_t ch = 0;
  char32_t minimum = 0;
  if (lead < 0x80) {
    ++pos;
    return lead;
  } else if ((lead & 0xE0) == 0xC0) {
    // `minimum` rejects overlong forms later: C0 80 decodes to 0, below 0x80, and so becomes
    // U+FFFD.
    length = 2, ch = lead & 0x1F, minimum = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, ch = lead & 0x0F, minimum = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, ch = lead & 0x07, minimum = 0x10000;
  } else {
    ++pos;
    return 0xFFFD;
  }
  // The sequence runs past the end of the text.
  if (pos + length > text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + i]);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    // Example: C3 A4 gives (0x03 << 6) | 0x24 = 0xE4.
    ch = (ch << 6) | (next & 0x3F);
  }
  // Also rejects surrogate values and anything beyond U+10FFFF.
  if (ch < minimum || ch > 0x10FFFF || (ch >= 0xD800 && ch <= 0xDFFF)) {
    ++pos;
    return 0xFFFD;
  }
  // Only a valid sequence consumes all its bytes. Every failure advances by one byte, so the next
  // byte is read as a new lead.
  pos += length;
  return ch;
}

// The unit of a "\u" escape with four hex digits at `at`; with `anyCase` also "\U" and
// upper-case digits. Nothing where no such escape stands.
std::optional<char16_t> EscapeAt(std::string_view text, size_t at, bool anyCase) {
  // An escape needs six characters starting at `at`.
  if (at + 6 > text.size() || text[at] != '\\' || !(text[at + 1] == 'u' || (anyCase && text[at + 1] == 'U')))
    return std::nullopt;
  char16_t unit = 0;
  for (size_t k = at + 2; k < at + 6; ++k) {
    const char c = text[k];
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (anyCase && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return std::nullopt;
    unit = static_cast<char16_t>(unit * 16 + digit);
  }
  return unit;
}

// A 1252 text as UTF-16, each escape (EscapeAt) of a unit that `takes` read as that unit.
template <class Takes>
std::u16string Unescaped(std::string_view text, bool anyCase, Takes takes) {
  std::u16string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (const std::optional<char16_t> unit = EscapeAt(text, i, anyCase); unit && takes(*unit)) {
      out += *unit;
      // Together with the loop's increment, this skips the whole six-character escape; an escape
      // that `takes` rejects is copied character by character instead.
      i += 5;
      continue;
    }
    out += static_cast<char16_t>(tables::kCp1252[static_cast<unsigned char>(text[i])]);
  }
  return out;
}

}  // namespace

// Eight bytes at a time and without an early exit: most texts are ASCII, and a
// calculation's block alone is 962 hex digits.
bool IsAscii(std::string_view text) {
  uint64_t bits = 0;
  size_t i = 0;
  // memcpy reads eight bytes at any alignment.
  for (; i + 8 <= text.size(); i += 8) {
    uint64_t word;
    std::memcpy(&word, text.data() + i, sizeof word);
    bits |= word;
  }
  for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
  // Any byte with its high bit set leaves a bit in one of the 0x80 positions.
  return (bits & 0x8080808080808080ULL) == 0;
}

void AppendUtf8(std::string& out, char32_t ch) {
  // The ranges choose 1, 2, 3 or 4 bytes. For example, 0xE4 is below 0x800 and becomes C3 A4.
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

char32_t ToUnicode(CodePage page, unsigned char byte) { return TableOf(page)[byte]; }

int FromUnicode(CodePage page, char32_t ch) {
  // Answered as its own byte without consulting the page.
  if (ch < 0x80) return static_cast<int>(ch);
  return ReverseOf(page).Find(ch);
}

std::string Cp1252ToUtf8(std::string_view text) {
  // ASCII text reads the same in both encodings, so it is copied unchanged.
  if (IsAscii(text)) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) AppendUtf8(out, tables::kCp1252[static_cast<unsigned char>(c)]);
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8, Unmapped policy) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  for (size_t pos = 0; pos < utf8.size();) AppendCp1252(out, DecodeUtf8(utf8, pos), policy);
  return out;
}

std::u16string Cp1252ToUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (const char c : text) out += static_cast<char16_t>(tables::kCp1252[static_cast<unsigned char>(c)]);
  return out;
}

std::string Utf16ToCp1252(std::u16string_view utf16, Unmapped policy) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t ch = utf16[i];
    // Only a high surrogate followed by a low one counts as a pair. A lone surrogate falls to
    // AppendCp1252, which finds no byte for it and escapes it alone.
    if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] < 0xE000) {
      // A surrogate pair is never in code page 1252; escape each unit on its own.
      AppendUnmapped(out, ch, policy);
      // Under DefaultByte the whole pair yields a single 0xFF and the low unit is skipped.
      if (policy == Unmapped::Escape) AppendUnmapped(out, utf16[++i], policy);
      else ++i;
      continue;
    }
    AppendCp1252(out, ch, policy);
  }
  return out;
}

std::u16string MakeWideStringUnescaped(std::string_view text, int length) {
  // A negative length, or one at least as long as the text, keeps all of it.
  if (length >= 0 && static_cast<size_t>(length) < text.size()) text = text.substr(0, length);
  return Unescaped(text, true, [](char16_t unit) { return unit != 0; });
}

std::u16string Cp1252ToUtf16Unescaped(std::string_view text) {
  return Unescaped(text, false, [](char16_t unit) { return FromUnicode(CodePage::Cp1252, unit) < 0; });
}

std::string ConvertCodePage(std::string_view text, CodePage from, CodePage to) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const int byte = FromUnicode(to, ToUnicode(from, static_cast<unsigned char>(c)));
    // A character the target lacks becomes '?'.
    out += byte >= 0 ? static_cast<char>(byte) : '?';
  }
  return out;
}

unsigned char ToUpper1252(unsigned char byte) { return tables::kUpper1252[byte]; }
unsigned char ToLower1252(unsigned char byte) { return tables::kLower1252[byte]; }
bool IsLetter1252(unsigned char byte) { return tables::kLetter1252[byte] != 0; }
// A letter that maps to itself in both directions counts as neither upper nor lower case.
bool IsUpper1252(unsigned char byte) { return IsLetter1252(byte) && ToLower1252(byte) != byte; }
bool IsLower1252(unsigned char byte) { return IsLetter1252(byte) && ToUpper1252(byte) != byte; }

void MakeUpper1252(std::string& text) {
  for (char& c : text) c = static_cast<char>(ToUpper1252(static_cast<unsigned char>(c)));
}

void MakeLower1252(std::string& text) {
  for (char& c : text) c = static_cast<char>(ToLower1252(static_cast<unsigned char>(c)));
}

int CompareNoCase1252(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const int ca = ToLower1252(static_cast<unsigned char>(a[i]));
    const int cb = ToLower1252(static_cast<unsigned char>(b[i]));
    // The sign of the difference between the folded bytes orders the texts.
    if (ca != cb) return ca - cb;
  }
  if (a.size() == b.size()) return 0;
  // With an equal prefix, the shorter text sorts first: "ab" before "abc".
  return a.size() < b.size() ? -1 : 1;
}

bool EqualNoCase1252(std::string_view a, std::string_view b) {
  // Checking the lengths first avoids the scan when they differ.
  return a.size() == b.size() && CompareNoCase1252(a, b) == 0;
}

}  // namespace qv
