#include "platform/runtime/Collation.h"

#include <string>

#include "platform/runtime/CodePage.h"

namespace qv {

namespace {

// The letters 0xC0-0xFF stand for, without accent and case; "" keeps the byte.
constexpr const char* kLatin1Letters[64] = {
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // C0
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",  "ss", // D0
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",  // E0
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "",  "y",  // F0
};

std::string_view BaseLetters(unsigned char byte) {
  switch (byte) {
    case 0x8A: case 0x9A: return "s";   // Š š
    case 0x8C: case 0x9C: return "oe";  // Œ œ
    case 0x8E: case 0x9E: return "z";   // Ž ž
    case 0x9F: return "y";              // Ÿ
    default: break;
  }
  return byte >= 0xC0 ? kLatin1Letters[byte - 0xC0] : "";
}

// The primary key (letters folded) and, per key character, whether it came from an
// upper-case letter.
void Keys(std::string_view text, std::string& primary, std::string& upper) {
  for (char ch : text) {
    const auto byte = static_cast<unsigned char>(ch);
    std::string_view base = BaseLetters(byte);
    const char flag = IsUpper1252(byte) ? 1 : 0;
    if (base.empty()) {
      primary += static_cast<char>(ToLower1252(byte));
      upper += flag;
    } else {
      primary += base;
      upper.append(base.size(), flag);
    }
  }
}

int Sign(int value) { return (value > 0) - (value < 0); }

}  // namespace

int CompareGerman1252(std::string_view a, std::string_view b) {
  std::string primaryA, upperA, primaryB, upperB;
  Keys(a, primaryA, upperA);
  Keys(b, primaryB, upperB);
  if (const int order = primaryA.compare(primaryB)) return Sign(order);
  if (const int order = upperA.compare(upperB)) return Sign(order);
  return Sign(a.compare(b));
}

}  // namespace qv
