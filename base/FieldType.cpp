/*
 * Describes each field-type code by a TypeInfo and uses it to format, parse and compare raw stored
 * values. The low byte of a type selects kind, size and text format; the next byte is an array
 * count. Stored values are read and written byte-wise with memcpy. Parsing tries the text, then
 * the default text, and throws CParamStringException when neither fits; text, string and date
 * kinds take their own paths. Comparison answers -1, 0 or 1, with -2 for an unknown type.
 */
#include "base/FieldType.h"

#include <algorithm>
#include <cfloat>
#include <cstring>
#include <limits>

#include "base/Datum.h"
#include "base/Fixpunkt.h"
#include "base/ZANException.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Scan.h"

namespace {

enum class Kind { None, Integer, Double, Float, FixedText, String, Date, Hundredths };

struct TypeInfo {
  Kind kind = Kind::None;
  int size = 0;
  bool isSigned = false;  // integers
  bool hex = false;
  bool significantDigits = false;  // floating text "%.*g" instead of "%.*f"
  int precision = 0;
  const char* scanFormat = "";  // the C format named in CParamStringException
};

TypeInfo InfoOf(int type) {
  // Code 19 is 14 bytes and 25 is 120; the index is the code minus 19.
  constexpr int kFixedTextSizes[] = {14, 16, 20, 32, 50, 60, 120};  // codes 19-25
  // Only the low byte names the type; 0x0506 is type 6 with array count 5.
  const int code = type & 0xFF;
  switch (code) {
    case 1: return {Kind::Integer, 4, true, false, false, 0, "%d"};
    case 2: return {Kind::Integer, 4, false, false, false, 0, "%u"};
    case 3: return {Kind::Integer, 2, true, false, false, 0, "%hd"};
    case 4: return {Kind::Integer, 2, false, true, false, 0, "%hx"};
    case 5: return {Kind::Integer, 2, false, false, false, 0, "%hu"};
    case 6: return {Kind::Integer, 4, true, false, false, 0, "%ld"};
    case 7: return {Kind::Integer, 4, false, true, false, 0, "%lx"};
    case 8: return {Kind::Integer, 4, false, false, false, 0, "%lu"};
    case 9: return {Kind::Integer, 1, false, false, false, 0, "%hu"};
    case 10: return {Kind::Integer, 1, true, false, false, 0, "%hd"};
    // Precision is the code minus 10: 12 gives 2 decimals, 14 gives 4.
    case 12: case 13: case 14: return {Kind::Double, 8, false, false, false, code - 10, "%lf"};
    // Float types store 4 bytes; 15 gives 1 decimal, 18 gives 4.
    case 15: case 16: case 17: case 18: return {Kind::Float, 4, false, false, false, code - 14, "%f"};
    case 19: case 20: case 21: case 22: case 23: case 24: case 25:
      return {Kind::FixedText, kFixedTextSizes[code - 19]};
    case 27: return {Kind::String, std::numeric_limits<int32_t>::max()};
    case 28: return {Kind::FixedText, 260};
    case 29: return {Kind::Date, 2};
    case 30: return {Kind::FixedText, 4};
    case 31: return {Kind::FixedText, 8};
    case 32: return {Kind::Hundredths, 4, false, false, false, 0, "%lf"};
    case 35: case 36: case 37: case 38: return {Kind::Double, 8, false, false, true, code - 34, "%lf"};
    // Unlisted codes, such as 11, 26, 33 and 34, give Kind::None with size 0.
    default: return {};
  }
}

template <class T>
T Load(const void* value) {
  T result;
  std::memcpy(&result, value, sizeof result);
  return result;
}

template <class T>
void Store(void* value, T content) {
  std::memcpy(value, &content, sizeof content);
}

int64_t LoadInteger(const TypeInfo& info, const void* value) {
  switch (info.size) {
    // Widening keeps the sign only for signed types, so bytes 0xFFFF read 65535 as code 5 but -1
    // as code 3.
    case 1: return info.isSigned ? int64_t{Load<int8_t>(value)} : int64_t{Load<uint8_t>(value)};
    case 2: return info.isSigned ? int64_t{Load<int16_t>(value)} : int64_t{Load<uint16_t>(value)};
    default: return info.isSigned ? int64_t{Load<int32_t>(value)} : int64_t{Load<uint32_t>(value)};
  }
}

// Stores exactly info.size bytes. The value is in range, so its low bytes are the stored
// form, signed or not.
void StoreInteger(const TypeInfo& info, void* value, int64_t content) {
  if (info.size == 1) Store(value, static_cast<uint8_t>(content));
  else if (info.size == 2) Store(value, static_cast<uint16_t>(content));
  else Store(value, static_cast<uint32_t>(content));
}

bool FitsInteger(const TypeInfo& info, int64_t content) {
  // A signed 2-byte type has limit 32768, accepting -32768 to 32767; an unsigned one has 65536,
  // accepting 0 to 65535.
  const int64_t limit = int64_t{1} << (info.size * 8 - (info.isSigned ? 1 : 0));
  return content < limit && content >= (info.isSigned ? -limit : 0);
}

double LoadFloating(const TypeInfo& info, const void* value) {
  return info.kind == Kind::Float ? double{Load<float>(value)} : Load<double>(value);
}

std::string_view FixedText(const TypeInfo& info, const void* value) {
  const auto* chars = static_cast<const char*>(value);
  // Fixed text may fill its whole size with no terminating zero, so strnlen stops at the size.
  return {chars, strnlen(chars, info.size)};
}

CString FormatHundredths(int32_t hundredths) {
  // Division truncates towards zero: -5 gives units 0 and rest -5, printed "-0.05"; -150 gives -1
  // and -50, printed "-1.50".
  const int32_t units = hundredths / 100;
  const int32_t rest = hundredths % 100;
  const char* sign = units == 0 && rest < 0 ? "-" : "";  // units 0 carry no sign of their own
  return qv::Format("%s%ld.%02ld", sign, units, rest < 0 ? -rest : rest);
}

// Writes a number text into the stored value when it reads as a number the stored form holds.
bool ReadNumber(const TypeInfo& info, std::string_view text, void* value) {
  switch (info.kind) {
    case Kind::Integer: {
      int64_t content = 0;
      const qv::ScanResult scan = qv::ScanInteger(text, content, {.hex = info.hex, .skipBlanks = true});
      // Values outside the stored width, like 300 for a 1-byte type, are refused rather than
      // truncated.
      if (!scan.ok || scan.overflow || !FitsInteger(info, content)) return false;
      StoreInteger(info, value, content);
      return true;
    }
    case Kind::Double:
    case Kind::Float: {
      double content = 0;
      const qv::ScanResult scan = qv::ScanNumber(text, content, {.skipBlanks = true, .exponent = true});
      if (!scan.ok || scan.overflow) return false;
      if (info.kind == Kind::Double) {
        Store(value, content);
        return true;
      }
      // A number beyond the float range is refused before narrowing.
      if (content > FLT_MAX || content < -FLT_MAX) return false;
      Store(value, static_cast<float>(content));
      return true;
    }
    case Kind::Hundredths: {
      const std::optional<int32_t> hundredths = ScanHundredths(text);
      // The stored value is left untouched when the text is no hundredths amount.
      if (hundredths) Store(value, *hundredths);
      return hundredths.has_value();
    }
    default:
      return false;
  }
}

int ReadFixedText(const TypeInfo& info, const char* text, void* value, ParseDefault fallback) {
  // A null text falls back to the default text; the answer is 1 when the default is used or when
  // there is none.
  const char* source = text ? text : fallback.Text();
  if (!source) return 1;
  // At most size minus 1 characters are copied, leaving room for the terminating zero; code 30
  // holds 3.
  const size_t length = strnlen(source, info.size - 1);
  auto* target = static_cast<char*>(value);
  std::memmove(target, source, length);  // the default may be the array itself
  target[length] = '\0';
  return text ? 0 : 1;
}

bool IsSpace(char c) { return CString::kWhitespace.find(c) != std::string_view::npos; }

template <class T>
int Sign(T first, T second) {
  return first < second ? -1 : second < first ? 1 : 0;
}

}  // namespace

int FieldTypeSize(int type) { return InfoOf(type).size; }

int FieldTypeArrayCount(int type) { return (type >> 8) & 0xFF; }

bool IsTextFieldType(int type) {
  const Kind kind = InfoOf(type).kind;
  return kind == Kind::FixedText || kind == Kind::String;
}

CString FormatTypedValue(int type, const void* value) {
  const TypeInfo info = InfoOf(type);
  switch (info.kind) {
    case Kind::Integer:
      // Hex types print zero-padded to two digits per byte, so a 2-byte 255 reads "0x00ff".
      if (info.hex) return qv::Format("0x%0*I64x", info.size * 2, LoadInteger(info, value));
      return qv::Format("%I64d", LoadInteger(info, value));
    case Kind::Double:
    case Kind::Float:
      if (info.significantDigits) return qv::Format("%.*g", info.precision, LoadFloating(info, value));
      return qv::Format("%.*f", info.precision, LoadFloating(info, value));
    case Kind::FixedText: return FixedText(info, value);
    case Kind::String: return *static_cast<const CString*>(value);
    // Dates print in CDatum's default pattern; no date prints as "".
    case Kind::Date: return CDatum(Load<uint16_t>(value)).Format();
    case Kind::Hundredths: return FormatHundredths(Load<int32_t>(value));
    case Kind::None: break;
  }
  throw CZANException();
}

int ParseTypedValue(int type, const char* text, void* value, ParseDefault fallback) {
  const TypeInfo info = InfoOf(type);
  // An unknown type with a null target answers -1, not -2, since this check comes first.
  if (!value) return -1;
  switch (info.kind) {
    case Kind::None: return -2;
    case Kind::FixedText: return ReadFixedText(info, text, value, fallback);
    case Kind::String:
      *static_cast<CString*>(value) = CString(text);
      return 0;
    case Kind::Date:
      // A null text keeps the stored date; Parse starts from it, so a text of fewer than two parts
      // keeps it too.
      if (text) {
        CDatum date(Load<uint16_t>(value));
        date.Parse(text);
        Store(value, date.Packed());
      }
      return 0;
    default: break;
  }
  // The text wins with 0, a readable default text gives 1, and a missing or empty text gives 1
  // when the fallback is IsNoDefault; anything else throws naming the scan format.
  if (text && ReadNumber(info, text, value)) return 0;
  if (fallback.Text() && ReadNumber(info, fallback.Text(), value)) return 1;
  if (fallback.IsNoDefault() && (!text || !*text)) return 1;
  throw CParamStringException(
      -1, qv::Format(" Zeichenkette \"%s\" passt nicht in das Format \"%s\"\n", text, info.scanFormat));
}

int CompareTypedValues(int type, const void* first, const void* second) {
  const TypeInfo info = InfoOf(type);
  switch (info.kind) {
    case Kind::Integer: return Sign(LoadInteger(info, first), LoadInteger(info, second));
    case Kind::Double:
    case Kind::Float: {
      const double a = LoadFloating(info, first), b = LoadFloating(info, second);
      return a == b ? 0 : a > b ? 1 : -1;  // any comparison with a value that is no number: -1
    }
    case Kind::FixedText: {
      // Fixed texts compare ignoring case in code page 1252; strings compare by CString::Compare.
      const int order = qv::CompareNoCase1252(FixedText(info, first), FixedText(info, second));
      return Sign(order, 0);
    }
    case Kind::String: {
      const auto& a = *static_cast<const CString*>(first);
      return Sign(a.Compare(*static_cast<const CString*>(second)), 0);
    }
    // Packed dates compare as integers because year, month and day sit in falling bit order.
    case Kind::Date: return Sign(Load<uint16_t>(first), Load<uint16_t>(second));
    case Kind::Hundredths: return Sign(Load<int32_t>(first), Load<int32_t>(second));
    case Kind::None: break;
  }
  return -2;
}

int ParseIntParam(const char* text, int32_t& value, const char* defaultText) {
  return ParseTypedValue(kFieldTypeInt, text, &value, defaultText);
}

bool IsNumberText(std::string_view text) {
  // Accepts blanks, a sign, then digits with at most one '.' or ',' and one exponent whose sign is
  // skipped; the check stops at the first blank, so text after it is not looked at. "1,5e-3"
  // passes, "1.2.3" and "" fail.
  size_t pos = 0;
  while (pos < text.size() && IsSpace(text[pos])) ++pos;
  if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) ++pos;
  int digits = 0, marks = 0, exponents = 0;
  for (; pos < text.size() && !IsSpace(text[pos]); ++pos) {
    const char c = text[pos];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.' || c == ',') {
      ++marks;
    } else if (c == 'e' || c == 'E') {
      ++exponents;
      if (pos + 1 < text.size() && (text[pos + 1] == '+' || text[pos + 1] == '-')) ++pos;
    } else {
      return false;
    }
  }
  return digits > 0 && marks <= 1 && exponents <= 1;
}

double StrToDouble(std::string_view text) {
  double value = 0;
  // The decimal comma lets "1,5" read as 1.5; the scan result is ignored and the answer starts at
  // 0.
  qv::ScanNumber(text, value, {.skipBlanks = true, .exponent = true, .decimalComma = true});
  return value;
}

int CompareValueTexts(std::string_view first, std::string_view second) {
  // When both are numbers "10" sorts after "9"; otherwise byte order puts "10" first.
  if (IsNumberText(first) && IsNumberText(second)) return Sign(StrToDouble(first), StrToDouble(second));
  return Sign(first.compare(second), 0);
}

int32_t ParseIntAuto(std::string_view text) {
  // An all-blank text gives npos, which min turns into an empty rest.
  const size_t start = std::min(text.find_first_not_of(" \t"), text.size());
  const std::string_view number = text.substr(start);
  const bool hex = number.size() >= 2 && number[0] == '0' && (number[1] == 'x' || number[1] == 'X');
  int64_t value = 0;
  // A leading 0x or 0X switches the scan to hex; the scan result is ignored and the value is
  // clamped into the int32_t range.
  qv::ScanInteger(number, value, {.hex = hex});
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
