/*
 * Converts texts between code pages 850 and 1252 byte for byte, using two 256-entry tables. Each
 * table is built on first use from the runtime's code page mappings and then patched so the euro
 * byte 0x80 survives. Translate only looks bytes up, so a text's length never changes.
 */
#include "base/OemText.h"

#include <array>

#include "platform/runtime/CodePage.h"

namespace {

using ByteTable = std::array<char, 256>;

constexpr unsigned char kEuro = 0x80;
constexpr unsigned char kCedillaC1252 = 0xC7;  // "Ç"

// What stands in code page 850 for a character of 1252 that 850 lacks.
char OemStandIn(char32_t ch) {
  switch (ch) {
    case U'\u201E': case U'\u201C': case U'\u201D': return '"';
    case U'\u201A': case U'\u2018': case U'\u2019': return '\'';
    case U'\u2039': return '<';
    case U'\u203A': return '>';
    case U'\u2013': case U'\u2014': return '-';
    case U'\u2026': return '.';
    case U'\u2022': return static_cast<char>(0xFA);  // the middle dot of 850
    case U'\u02C6': return '^';
    case U'\u02DC': return '~';
    case U'\u2030': return '%';
    case U'\u0160': return 'S';
    case U'\u0161': return 's';
    case U'\u017D': return 'Z';
    case U'\u017E': return 'z';
    case U'\u0178': return 'Y';
    case U'\u0152': return 'O';
    case U'\u0153': return 'o';
    default: return '?';
  }
}

// What stands in code page 1252 for a character of 850 that 1252 lacks.
char AnsiStandIn(char32_t ch) {
  switch (ch) {
    case U'\u2500': case U'\u2550': return '-';  // horizontal lines
    case U'\u2502': case U'\u2551': return '|';  // vertical lines
    case U'\u2591': case U'\u2592': case U'\u2593':
    case U'\u2580': case U'\u2584': case U'\u2588': case U'\u25A0': return '#';
    case U'\u0131': return 'i';
    case U'\u2017': return '_';
    default: return ch >= U'\u2500' && ch <= U'\u257F' ? '+' : '?';  // corners and junctions
  }
}

ByteTable MakeTable(qv::CodePage from, qv::CodePage to, char (*standIn)(char32_t)) {
  ByteTable table{};
  for (int byte = 0; byte < 256; ++byte) {
    const char32_t ch = qv::ToUnicode(from, static_cast<unsigned char>(byte));
    const int mapped = qv::FromUnicode(to, ch);
    table[byte] = mapped >= 0 ? static_cast<char>(mapped) : standIn(ch);
  }
  return table;
}

void Translate(CString& text, const ByteTable& table) {
  std::string translated(text);
  // The cast to unsigned char keeps bytes above 0x7F from giving a negative index where char is
  // signed.
  for (char& c : translated) c = table[static_cast<unsigned char>(c)];
  text = CString(std::move(translated));
}

}  // namespace

void OemToAnsiEuro(CString& text) {
  // A function-local static is initialized once, even when threads call in together, so the table
  // is built only on the first conversion.
  static const ByteTable table = [] {
    ByteTable t = MakeTable(qv::CodePage::Cp850, qv::CodePage::Cp1252, AnsiStandIn);
    // The patch runs after the mapping, so it also catches the Ç that 850's byte 0x80 maps to: 850
    // 0x80 gives Ç, which is 0xC7 in 1252, and the patch turns that into 0x80.
    for (char& c : t)
      if (static_cast<unsigned char>(c) == kCedillaC1252) c = static_cast<char>(kEuro);
    return t;
  }();
  Translate(text, table);
}

void AnsiToOemEuro(CString& text) {
  static const ByteTable table = [] {
    ByteTable t = MakeTable(qv::CodePage::Cp1252, qv::CodePage::Cp850, OemStandIn);
    t[kEuro] = static_cast<char>(kEuro);
    return t;
  }();
  Translate(text, table);
}
