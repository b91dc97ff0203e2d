/*
 * Replaces SQLite's like() for two and three arguments. It reads each value as UTF-16, joins
 * surrogate pairs into code points, and matches greedily, comparing letters through a lower-case
 * map built from the 1252 tables. A NULL argument gives NULL, and an ESCAPE other than one
 * character is an error.
 */
#include "platform/db/SqliteLike.h"

#include <sqlite3.h>

#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/runtime/CodePage.h"

namespace qv {
namespace {

// Lower case of every character of code page 1252 that has one.
char32_t Fold(char32_t ch) {
  // Built once, on the first call, keyed by Unicode value, so each 1252 letter is found by the
  // code point it has in the text.
  static const std::unordered_map<char32_t, char32_t> lower = [] {
    std::unordered_map<char32_t, char32_t> map;
    for (int byte = 0; byte < 256; ++byte) {
      const auto b = static_cast<unsigned char>(byte);
      if (ToLower1252(b) != b) map[ToUnicode(CodePage::Cp1252, b)] = ToUnicode(CodePage::Cp1252, ToLower1252(b));
    }
    return map;
  }();
  const auto found = lower.find(ch);
  return found == lower.end() ? ch : found->second;
}

// The characters of an SQL value, surrogate pairs joined.
std::u32string Characters(sqlite3_value* value) {
  const auto* units = static_cast<const char16_t*>(sqlite3_value_text16(value));
  const size_t count = static_cast<size_t>(sqlite3_value_bytes16(value)) / 2;
  std::u32string out;
  out.reserve(count);
  for (size_t i = 0; i < count; ++i) {
    char32_t ch = units[i];
    // An unpaired surrogate stays as it is, one unit.
    if (ch >= 0xD800 && ch < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000)
      ch = 0x10000 + ((ch - 0xD800) << 10) + (units[++i] - 0xDC00);
    out += ch;
  }
  return out;
}

// "m%r" against "Müller": m matches M, "%" records the position, r fails against ü, l, l and e as
// the retry moves one character on each time, then matches the final r, and the pattern is used
// up.
bool LikeMatches1252(std::u32string_view pattern, std::u32string_view text, char32_t escape) {
  // Greedy match that backtracks only to the last "%": linear in practice,
  // at worst pattern length times text length.
  size_t p = 0, t = 0;
  size_t starPattern = std::u32string_view::npos, starText = 0;
  while (t < text.size()) {
    if (p < pattern.size()) {
      if (pattern[p] == U'%' && pattern[p] != escape) {
        starPattern = ++p;
        starText = t;
        continue;
      }
      const bool escaped = escape != 0 && pattern[p] == escape;
      // A pattern that ends in the escape character matches nothing.
      if (escaped && p + 1 == pattern.size()) return false;  // an escape with nothing after it
      const char32_t wanted = pattern[escaped ? p + 1 : p];
      if ((!escaped && wanted == U'_') || Fold(wanted) == Fold(text[t])) {
        p += escaped ? 2 : 1;
        ++t;
        continue;
      }
    }
    // With no "%" seen, a mismatch is final. Otherwise the part after the last "%" is tried again
    // one character further into the text.
    if (starPattern == std::u32string_view::npos) return false;
    p = starPattern;
    t = ++starText;
  }
  while (p < pattern.size() && pattern[p] == U'%' && pattern[p] != escape) ++p;
  return p == pattern.size();
}

void Like(sqlite3_context* context, int argc, sqlite3_value** argv) {
  for (int i = 0; i < argc; ++i)
    if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return;  // NULL result
  char32_t escape = 0;
  if (argc == 3) {
    const std::u32string escapeText = Characters(argv[2]);
    if (escapeText.size() != 1) {
      sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
      return;
    }
    escape = escapeText[0];
  }
  sqlite3_result_int(context, LikeMatches1252(Characters(argv[0]), Characters(argv[1]), escape) ? 1 : 0);
}

}  // namespace

bool RegisterLike1252(sqlite3* db) {
  // SQLITE_UTF16 matches the sqlite3_value_text16 reads in Characters. SQLITE_DETERMINISTIC tells
  // SQLite the same arguments always give the same result.
  constexpr int flags = SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  // SQLite turns "x LIKE y" into like(y, x), so argv[0] is the pattern, and overriding both
  // arities covers LIKE with and without ESCAPE.
  return sqlite3_create_function_v2(db, "like", 2, flags, nullptr, Like, nullptr, nullptr, nullptr) == SQLITE_OK &&
         sqlite3_create_function_v2(db, "like", 3, flags, nullptr, Like, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace qv
