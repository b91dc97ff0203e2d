#pragma once
// Field-type codes: one small number names the stored form and the text form of a typed
// value (members of parameter records, field values, fields of record buffers). Only the
// low byte selects the kind; the high byte counts the elements of an array member.
//
//   1 int32 "%d"           2 uint32 "%u"          3 int16 "%hd"        4 uint16 "0x%04hx"
//   5 uint16 "%hu"         6 int32 "%ld"          7 uint32 "0x%08lx"   8 uint32 "%lu"
//   9 uint8 "%hu"         10 int8 "%hd"
//  12-14 double, 2-4 decimals                     15-18 float, 1-4 decimals
//  19-25 char[14, 16, 20, 32, 50, 60, 120]        27 CString             28 char[260]
//  29 CDatum (packed)     30 char[4]   31 char[8]   32 int32 hundredths ("-1.50")
//  35-38 double, 1-4 significant digits
// Other codes name no kind.

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/mfc/String.h"

inline constexpr int kFieldTypeInt = 1;
inline constexpr int kFieldTypeLong = 6;
inline constexpr int kFieldTypeULong = 8;
inline constexpr int kFieldTypeDouble4 = 14;
inline constexpr int kFieldTypeString = 27;
inline constexpr int kFieldTypeDatum = 29;
inline constexpr int kFieldTypeHundredths = 32;

// A text that fits neither its format nor its default. Stands outside the CZANException
// tree: the readers of settings catch it where they apply an entry.
class CParamStringException {
 public:
  CParamStringException(int32_t code, CString message) : code_(code), message_(std::move(message)) {}
  int32_t GetCode() const { return code_; }
  const CString& GetMessage() const { return message_; }

 private:
  int32_t code_;
  CString message_;
};

// What ParseTypedValue falls back to when the text does not fit: a default text, none
// (a null pointer), or the no-default marker, with which a missing or empty text leaves
// the value untouched.
class ParseDefault {
 public:
  ParseDefault(const char* text = nullptr) : text_(text) {}
  static ParseDefault NoDefault() {
    ParseDefault marker;
    marker.noDefault_ = true;
    return marker;
  }
  const char* Text() const { return text_; }
  bool IsNoDefault() const { return noDefault_; }

 private:
  const char* text_ = nullptr;
  bool noDefault_ = false;
};

// Bytes of the stored form; 0 for a code that names no kind, INT32_MAX for a CString.
int FieldTypeSize(int type);
int FieldTypeArrayCount(int type);
// The codes whose stored form is a text (fixed arrays and CString). Settings quote and
// unquote these around FormatTypedValue and ParseTypedValue.
bool IsTextFieldType(int type);

// The text of the stored value at `value`; throws CZANException for a code that names no kind.
CString FormatTypedValue(int type, const void* value);

// Reads a text into the stored value at `value`, writing exactly the stored form's bytes.
// A number is read from the start of the text (leading blanks and tabs skipped, trailing
// characters ignored) and must fit the stored form. Answers 0 when the text was read, 1 when
// the default was used or nothing was written, -1 for a null value pointer, -2 for a code
// that names no kind; throws CParamStringException when neither text nor default fits.
// A null text counts as missing. Fixed arrays take at most size-1 characters; a CString
// takes the text whole (null as ""); a date keeps its value where the text names no date.
int ParseTypedValue(int type, const char* text, void* value, ParseDefault fallback);

// -1, 0 or 1; -2 for a code that names no kind. Fixed arrays compare without case, a
// CString with case; a comparison with a floating value that is no number answers -1.
int CompareTypedValues(int type, const void* first, const void* second);

// ParseTypedValue of code 1 ("%d").
int ParseIntParam(const char* text, int32_t& value, const char* defaultText);

// Optional sign, then up to the first white space only digits, at most one "." or ",",
// at most one exponent letter (with an optional sign); at least one digit.
bool IsNumberText(std::string_view text);
// The leading number, "." or, when the text has no ".", "," as decimal mark; 0 when none.
double StrToDouble(std::string_view text);
// Numerically when both texts are numbers, else bytewise; -1, 0 or 1.
int CompareValueTexts(std::string_view first, std::string_view second);
// Hexadecimal after "0x" or "0X", else decimal; 0 for a text without a number.
int32_t ParseIntAuto(std::string_view text);
