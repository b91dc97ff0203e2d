#pragma once
// CBetrag: money as a signed 64-bit count of hundredths and its currency, DM or euro,
// converted at the fixed rate of 1.95583 DM per euro. Money never lives in a double;
// products with factors are rounded back to whole hundredths.

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/mfc/String.h"

// The process-wide current-currency switches (0 DM, 1 euro). A CBetrag made without a
// currency takes the first. Start-up sets both to euro; they start as euro, since the
// program works in euro only.
extern int g_currentCurrency[2];

// The message for an amount beyond the limit: "Festkommazahl zu groß" and the text.
void ReportAmountTooLarge(std::string_view text);

// numerator / divisor (divisor > 0), moved one away from zero when the remainder's
// magnitude is at least half the divisor (the half cut to an integer).
int64_t DivideRounded(int64_t numerator, int32_t divisor);

class CBetrag {
 public:
  static constexpr int32_t kDM = 0;
  static constexpr int32_t kEuro = 1;
  static constexpr size_t kStoredSize = 12;
  // The largest amount in hundredths (a hundred billion units): conversions and sums of
  // amounts within it stay far inside 64 bits. Parse refuses a larger one; a conversion
  // or calculation whose result lies beyond it gives the "too large" message and holds
  // the result at the limit.
  static constexpr int64_t kMaxHundredths = 10'000'000'000'000;

  CBetrag() : CBetrag(0) {}
  explicit CBetrag(int64_t hundredths) : CBetrag(hundredths, g_currentCurrency[0]) {}
  CBetrag(int64_t hundredths, int32_t currency) : amount_(hundredths), currency_(currency) {}

  int64_t GetAmount() const { return amount_; }
  int32_t GetCurrency() const { return currency_; }
  bool IsEuro() const { return currency_ == kEuro; }

  // Convert in place when the amount is held in the other currency.
  void ToEuro();
  void ToDM();

  // "-1.50 DM", "1234.56 €" (the euro sign is the byte 0x80); no thousands separators.
  CString Format() const;
  CString FormatIn(bool euro) const;
  // Copies the pattern's characters; after "%" an optional precision n, then:
  //   "%" a percent sign, "N"/"n" the first n decimals ("%2N" of 1234.56 is "56"),
  //   "W" "DM"/"EUR", "w" "DM"/"€", any other character a separator text up to the next
  //   "V"/"v", which writes the units with that separator between groups of three digits.
  // A separator without its "V" makes the whole text empty.
  CString FormatPattern(std::string_view pattern) const;

  // Reads "[sign]digits[.,digits] DM|EUR|€": the last "." or "," is the decimal mark, the
  // others are thousands separators; the third decimal rounds half away from zero.
  // False, with the amount unchanged, for any other text (also one without a currency),
  // and with the "too large" message for an amount beyond kMaxHundredths.
  bool Parse(std::string_view text);

  // The stored form: int64 hundredths, then int32 currency, little-endian, no padding.
  void Store(std::span<uint8_t, kStoredSize> bytes) const;
  static CBetrag Load(std::span<const uint8_t, kStoredSize> bytes);

  // The right operand is converted into the left one's currency first.
  CBetrag operator+(const CBetrag& other) const;
  CBetrag operator-(const CBetrag& other) const;
  bool operator==(const CBetrag& other) const;
  bool operator<=(const CBetrag& other) const;
  bool operator>(const CBetrag& other) const;
  // this / other; with different currencies the euro operand is converted to DM first.
  double Ratio(const CBetrag& other) const;

 private:
  int64_t AmountIn(int32_t currency) const;

  int64_t amount_;
  int32_t currency_;
};

// Rounded to whole hundredths, halves away from zero; the currency stays the amount's.
CBetrag operator*(const CBetrag& amount, double factor);
CBetrag operator*(double factor, const CBetrag& amount);
CBetrag operator/(const CBetrag& amount, double divisor);
