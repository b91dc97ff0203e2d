/*
 * Implements the 1252 text helpers. Comparisons without case share the CompareUpper loop over
 * qv::ToUpper1252. The bounded copies end with a zero whenever the buffer has room. Record fields
 * are converted through a per-thread buffer. The rest parses numbers, groups thousands and splits
 * paths.
 */
#include "base/StringFunctions.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "base/Fatal.h"
#include "base/TextConvert.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Scan.h"

namespace {

constexpr size_t kFieldBufferSize = 1024;

bool IsWhiteSpace(char c) { return CString::kWhitespace.find(c) != std::string_view::npos; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Compares the upper-cased bytes of at most limit positions; the end of a text counts as
// a zero byte.
int CompareUpper(std::string_view a, std::string_view b, size_t limit) {
  auto upperAt = [](std::string_view text, size_t i) -> unsigned char {
    return i < text.size() ? qv::ToUpper1252(static_cast<unsigned char>(text[i])) : 0;
  };
  // limit bounds the positions compared; a zero on both sides at the same position ends the loop
  // early as equal.
  for (size_t i = 0; i < limit; ++i) {
    const unsigned char ca = upperAt(a, i), cb = upperAt(b, i);
    if (ca != cb) return ca - cb;
    if (ca == 0) break;
  }
  return 0;
}

}  // namespace

CString MakeString(const char* text) { return CString(text); }

CString MakeStringN(const char* text, int n) { return TextSpanToString(text, n < 0 ? 0 : n); }

CString FeldInhaltToString(const CFeldInhalt& value) { return value.GetText(); }

LONG StringToLong(std::string_view text) {
  // For a text of only white space, find answers npos; min turns it into the size, so substr
  // yields "" instead of throwing.
  const size_t start = std::min(text.find_first_not_of(CString::kWhitespace), text.size());
  int64_t value = 0;
  qv::ScanInteger(text.substr(start), value);
  // A value beyond 32 bits is held at the nearest limit, so "99999999999" gives 2147483647.
  return static_cast<LONG>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

void StrNCpyZ(std::span<char> destination, std::string_view source) {
  if (destination.empty()) return;
  // One byte is kept for the zero: a 4-byte destination takes 3 source bytes and one zero.
  const size_t count = std::min(source.size(), destination.size() - 1);
  std::copy_n(source.data(), count, destination.data());
  std::fill(destination.begin() + count, destination.end(), '\0');
}

size_t StrNLen(const char* text, size_t n) { return text ? strnlen(text, n) : 0; }

char* StrCopyToEnd(std::span<char> destination, std::string_view source) {
  if (destination.empty()) return destination.data();
  const size_t count = std::min(source.size(), destination.size() - 1);
  std::copy_n(source.data(), count, destination.data());
  destination[count] = '\0';
  return destination.data() + count;
}

char ToUpperUmlaut(char c) { return static_cast<char>(qv::ToUpper1252(static_cast<unsigned char>(c))); }

void ToUpperUmlautN(char* text, size_t n) {
  for (size_t i = 0; i < n && text[i] != '\0'; ++i) text[i] = ToUpperUmlaut(text[i]);
}

int StrICmpUmlaut(std::string_view a, std::string_view b) {
  // The limit reaches one position beyond the longer text so that its end is compared: "ab"
  // against "abc" meets 0 against 'C' and answers a negative value.
  return CompareUpper(a, b, std::max(a.size(), b.size()) + 1);
}

int StrNICmpUmlaut(std::string_view a, std::string_view b, int n) {
  // A count of 0 or less compares nothing and answers equal.
  return n > 0 ? CompareUpper(a, b, static_cast<size_t>(n)) : 0;
}

int StrNICmpString(const CString& a, std::string_view b, int n) { return StrNICmpUmlaut(a, b, n); }

bool IsPrefixNoCase(std::string_view prefix, std::string_view text) {
  // Only the prefix's length counts, so "ab" is a prefix of "ABC"; a text shorter than the prefix
  // meets a zero there and differs.
  return CompareUpper(prefix, text, prefix.size()) == 0;
}

bool IsYesChar(char c) { return c == '\0' || std::string_view("1jJyY").find(c) != std::string_view::npos; }

const char* FieldToString(const char* field, size_t width) {
  thread_local char buffer[kFieldBufferSize];
  // The width + 1 bytes used below must fit the 1024-byte buffer.
  if (width >= kFieldBufferSize)
    FatalError(0, "FieldToString: Feldbreite %I64u nicht kleiner als %I64u", uint64_t{width},
               uint64_t{kFieldBufferSize});
  // strnlen stops at a zero byte inside the field, and the span keeps index width free for the
  // terminating zero.
  StrNCpyZ(std::span(buffer, width + 1), std::string_view(field, strnlen(field, width)));
  return buffer;
}

void ReplaceAllInPlace(CString& text, std::string_view pattern, std::string_view replacement) {
  text.Replace(pattern, replacement);
}

void InsertThousandsSeparators(CString& text, char separator, int tailLength) {
  std::string digits(text);
  // pos is the place for the next separator, three digits left of the tail, and the loop stops
  // when no digit precedes it. For "1234567,89" with tail 3 it starts at 4, giving "1234.567,89",
  // then moves to 1, giving "1.234.567,89".
  for (int64_t pos = static_cast<int64_t>(digits.size()) - tailLength - 3; pos > 0 && IsDigit(digits[pos - 1]);) {
    if (digits[0] == '_' || IsWhiteSpace(digits[0])) {
      // A padded field: the part in front moves left into one fill character.
      digits.erase(0, 1);
      digits.insert(digits.begin() + (pos - 1), separator);
      pos -= 4;
    } else {
      digits.insert(digits.begin() + pos, separator);
      pos -= 3;
    }
  }
  text = CString(std::move(digits));
}

int SplitDirName(std::string_view path, CString* folder, CString* name) {
  const size_t separator = path.find_last_of("/:\\");
  const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
  if (name) *name = CString(path.substr(nameStart));
  if (!folder) return 0;
  *folder = CString(path.substr(0, nameStart));
  folder->Replace('\\', '/');
  // The folder is written even without a separator; it is then "".
  return separator == std::string_view::npos ? -1 : 0;
}
