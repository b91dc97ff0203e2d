#pragma once
// CFixpunkt: a fixed-point number of hundredths in 32 bits, read from decimal text.

#include <cstdint>
#include <optional>
#include <string_view>

#include "base/ZANException.h"
#include "platform/mfc/String.h"

// The leading decimal number of a text (blanks and tabs skipped, an exponent allowed, ","
// as the decimal mark when the text has no ".") as exact hundredths, halves rounded away
// from zero; none when the text starts with no number or the hundredths exceed 32 bits.
std::optional<int32_t> ScanHundredths(std::string_view text);

class CFixpunkt {
 public:
  class StringConvError : public CConvExcep {};

  CFixpunkt() = default;
  explicit CFixpunkt(int32_t hundredths) : value_(hundredths) {}

  int32_t GetValue() const { return value_; }
  // An empty text gives 0; a text that ScanHundredths cannot read throws StringConvError.
  // Answers the new value.
  int32_t SetFromText(std::string_view text);
  // The hundredths as "%.2f" of the value / 100: "123.45", "-0.05".
  static CString ToString(int32_t hundredths);

 private:
  int32_t value_ = 0;
};
