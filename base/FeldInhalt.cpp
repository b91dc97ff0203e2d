/*
 * Implements the field value: text plus key, status, type code and flags, with typed setters
 * writing fixed-format text and typed getters parsing it back through the field-type routines.
 * Sort keys turn the text into byte strings ordered like the values: integers and decimals by
 * digit mapping and padding, dates as yyyymmdd, others as display text. The empty flag, not the
 * text, decides what getters answer.
 */
#include "base/FeldInhalt.h"

#include <string>

#include "base/FieldType.h"
#include "base/Fixpunkt.h"

namespace {

constexpr uint16_t kUseCountOne = 1 << 2;  // bits 2-15 count the uses of a value
constexpr size_t kSortKeyLength = 32;

enum class SortKind { Integer, Decimal, Date, Text };

SortKind SortKindOf(int typeCode) {
  // Codes 1-8 are integers, 12-18 fixed decimals, the hundredths type and 35-38 decimals by
  // significant digits.
  if (typeCode >= 1 && typeCode <= 8) return SortKind::Integer;
  if ((typeCode >= 12 && typeCode <= 18) || typeCode == kFieldTypeHundredths ||
      (typeCode >= 35 && typeCode <= 38))
    return SortKind::Decimal;
  if (typeCode == kFieldTypeDatum) return SortKind::Date;
  return SortKind::Text;
}

// Digits of a value that is not negative become "L" to "U", of a negative one "L" down
// to "C", left-padded with "L" (a leading zero) to 32 characters.
std::string NumberKey(std::string_view number) {
  std::string key(number.substr(0, kSortKeyLength));
  const bool negative = !key.empty() && key[0] == '-';
  if (negative) key.erase(0, 1);
  for (char& c : key)
    if (c >= '0' && c <= '9') c = static_cast<char>(negative ? 'L' - (c - '0') : 'L' + (c - '0'));
  if (key.size() < kSortKeyLength) key.insert(0, kSortKeyLength - key.size(), 'L');
  return key;
}

}  // namespace

CFeldInhalt::CFeldInhalt(const CString& text) : text_(text), empty_(text.IsEmpty()) {}

int CFeldInhalt::Assign(const CFeldInhalt& other) {
  if (&other == this) return -1;
  key_ = other.key_;
  text_ = other.text_;
  status_ = other.status_;
  typeCode_ = other.typeCode_;
  inputError_ = other.inputError_;
  empty_ = other.empty_;
  return 0;
}

void CFeldInhalt::Clear() {
  key_ = 0;
  text_.Empty();
  status_ = 0;
  typeCode_ = 1;
  inputError_ = false;
  empty_ = true;
}

uint16_t CFeldInhalt::GetFlags() const {
  return kUseCountOne | (empty_ ? kFlagEmpty : 0) | (inputError_ ? kFlagInputError : 0);
}

int CFeldInhalt::SetText(const CString& text) {
  text_ = text;
  empty_ = text.IsEmpty();
  return empty_ ? 1 : 0;
}

int CFeldInhalt::SetFromInput(int /*typeCode*/, const CString& text) {
  text_ = text;
  // Unlike SetText, empty stays false, so the value counts as entered even with no text.
  empty_ = false;
  return text.IsEmpty() ? 1 : 0;
}

int CFeldInhalt::SetLong(int32_t value) { return SetTyped(qv::Format("%d", value), kFieldTypeLong); }

int CFeldInhalt::SetUnsigned(uint32_t value) { return SetTyped(qv::Format("%u", value), kFieldTypeULong); }

// Forty significant digits are more than a double needs to read back unchanged.
int CFeldInhalt::SetDouble(double value) { return SetTyped(qv::Format("%.40G", value), kFieldTypeDouble4); }

int CFeldInhalt::SetFixpunkt(int32_t hundredths) {
  return SetTyped(FormatTypedValue(kFieldTypeHundredths, &hundredths), kFieldTypeHundredths);
}

int CFeldInhalt::SetDatum(CDatum date) {
  SetTyped(date.Format(), kFieldTypeDatum);
  // SetTyped cleared the empty flag; no date formats to "", so the flag is taken from the text.
  empty_ = text_.IsEmpty();  // no date
  return 0;
}

int CFeldInhalt::SetKey(int32_t key) {
  key_ = key;
  empty_ = false;
  return 0;
}

int CFeldInhalt::SetTyped(const CString& text, int typeCode) {
  text_ = text;
  typeCode_ = static_cast<uint16_t>(typeCode);
  empty_ = false;
  return 0;
}

CString CFeldInhalt::GetText() const { return empty_ ? CString() : text_; }

int CFeldInhalt::AssignStringTo(CString& target) const {
  target = GetText();
  return 0;
}

int32_t CFeldInhalt::GetLong() const {
  int32_t value = 0;
  // The "0" default makes a text that is no number read as 0 instead of throwing.
  if (!empty_) ParseTypedValue(kFieldTypeLong, text_, &value, "0");
  return value;
}

uint32_t CFeldInhalt::GetUnsigned() const {
  uint32_t value = 0;
  if (!empty_) ParseTypedValue(kFieldTypeULong, text_, &value, "0");
  return value;
}

double CFeldInhalt::GetDouble() const {
  double value = 0;
  if (!empty_) ParseTypedValue(kFieldTypeDouble4, text_, &value, "0");
  return value;
}

int32_t CFeldInhalt::GetFixpunkt() const {
  if (empty_) return 0;
  try {
    // A CFixpunkt conversion error is rethrown as TypeMismatch so callers catch one type.
    return CFixpunkt().SetFromText(text_);
  } catch (const CFixpunkt::StringConvError&) {
    throw TypeMismatch();
  }
}

CDatum CFeldInhalt::GetDatum() const {
  CDatum date;
  if (empty_) return date;
  // Parse answers 0 both for a date out of range and for a text of fewer than two parts, which
  // leaves the fresh 0.
  if (!date.Parse(text_)) throw TypeMismatch();
  return date;
}

CString CFeldInhalt::FormatAs(int typeCode) const {
  if (empty_) return {};
  // Types 12-14 take 2-4 decimals, 15-18 take 1-4, 35-38 take 1-4 significant digits; type 13
  // prints 3.14159 as "3.142".
  if (typeCode >= 12 && typeCode <= 14) return qv::Format("%.*f", typeCode - 10, GetDouble());
  if (typeCode >= 15 && typeCode <= 18) return qv::Format("%.*f", typeCode - 14, GetDouble());
  if (typeCode >= 35 && typeCode <= 38) return qv::Format("%.*g", typeCode - 34, GetDouble());
  return text_;
}

CString CFeldInhalt::GetSortKey(int typeCode) const {
  switch (SortKindOf(typeCode)) {
    case SortKind::Integer:
      return empty_ ? CString() : CString(NumberKey(text_));
    case SortKind::Decimal:
      // Six decimals for every value, so that the decimal points line up.
      return empty_ ? CString() : CString(NumberKey(qv::Format("%.6f", GetDouble())));
    case SortKind::Date: {
      // GetDatum answers no date for an empty value, which gives "" here.
      const CDatum date = GetDatum();
      return date.IsValid() ? qv::Format("%04d%02d%02d", date.Year(), date.Month(), date.Day()) : CString();
    }
    case SortKind::Text:
      break;
  }
  return FormatAs(typeCode);
}
