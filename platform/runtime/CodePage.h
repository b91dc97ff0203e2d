#pragma once
// Text conversion between the program's code page 1252 and Unicode, the DOS code
// pages 850 and 437, and case rules for code page 1252 (German: ß has no capital).
// Never uses the C library's locale.

#include <string>
#include <string_view>

namespace qv {

enum class CodePage { Cp1252, Cp850, Cp437 };

// What a conversion into a code page writes for a character the page lacks.
enum class Unmapped {
  DefaultByte,  // the byte 0xFF
  Escape,       // "\u" and four lower-case hex digits per UTF-16 unit
};

// The Unicode character of a byte.
char32_t ToUnicode(CodePage page, unsigned char byte);
// The byte of a Unicode character, or -1 when the page has none.
int FromUnicode(CodePage page, char32_t ch);

// Appends a Unicode character as UTF-8.
void AppendUtf8(std::string& out, char32_t ch);

std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view utf8, Unmapped policy = Unmapped::DefaultByte);
std::u16string Cp1252ToUtf16(std::string_view text);
std::string Utf16ToCp1252(std::u16string_view utf16, Unmapped policy = Unmapped::DefaultByte);

// A wide text from a 1252 text (its first `length` bytes, or all of it when length is
// negative) in which each "\u" or "\U" followed by exactly four hex digits of a value
// other than 0 becomes that UTF-16 unit; other backslashes stay as they are.
std::u16string MakeWideStringUnescaped(std::string_view text, int length = -1);

// The inverse of Utf16ToCp1252 with Unmapped::Escape: a wide text from a 1252 text in
// which only the escapes that conversion writes are read back, "\u" and four lower-case
// hex digits of a unit code page 1252 has no byte for. Any other backslash stays as it
// is, so a user's "C:\Daten\u00e4" keeps its six characters "\u00e4".
std::u16string Cp1252ToUtf16Unescaped(std::string_view text);

// Byte-for-byte conversion between two code pages; a character the target lacks
// becomes '?'.
std::string ConvertCodePage(std::string_view text, CodePage from, CodePage to);

// Case in code page 1252.
unsigned char ToUpper1252(unsigned char byte);
unsigned char ToLower1252(unsigned char byte);
bool IsLetter1252(unsigned char byte);
bool IsUpper1252(unsigned char byte);
bool IsLower1252(unsigned char byte);
void MakeUpper1252(std::string& text);
void MakeLower1252(std::string& text);
// Compares after folding both texts to lower case; <0, 0 or >0 like strcmp.
int CompareNoCase1252(std::string_view a, std::string_view b);
bool EqualNoCase1252(std::string_view a, std::string_view b);

}  // namespace qv
