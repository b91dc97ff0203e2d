#pragma once
// SECCurrencyFormat: how a currency edit shows its value. Defaults: no symbol, 2 fraction
// digits, "," decimal and "." thousands separator (groups of three digits), positive code
// 1, negative code 5, no negative colour.
//
// A thousands separator equal to the decimal separator is not used: the whole part is
// then written without groups, so no text has two readings and every text reads back.
//
// Positive codes: 1 number and symbol ("12,50€"), 3 number, blank, symbol ("12,50 €").
// Negative codes: 5 minus, number, symbol ("-12,50"), 8 minus, number, blank, symbol
// ("-12,50 €"). Other codes read as 1 and 5.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kit/DecimalScale.h"
#include "platform/mfc/String.h"
#include "platform/win32/GdiTypes.h"

class SECCurrencyFormat {
 public:
  // Where the digits of a formatted value lie: wholeStart[i] is the text position of whole
  // digit i, wholeStart[size] the position behind the last; likewise for the fraction.
  struct Layout {
    std::string text;
    std::vector<int> wholeAt;
    std::vector<int> fractionAt;
  };

  const CString& GetMonetarySymbol() const { return m_symbol; }
  void SetMonetarySymbol(const CString& symbol) { m_symbol = symbol; }
  int GetFractionalDigits() const { return m_fractionDigits; }
  void SetFractionalDigits(int digits) { m_fractionDigits = digits < 0 ? 0 : (digits > 15 ? 15 : digits); }
  char GetDecimalSeparator() const { return m_decimalSeparator; }
  void SetDecimalSeparator(char separator) { m_decimalSeparator = separator; }
  char GetThousandSeparator() const { return m_thousandSeparator; }
  // The separator written between groups: none (0) when it would equal the decimal one.
  char GroupSeparator() const { return m_thousandSeparator == m_decimalSeparator ? 0 : m_thousandSeparator; }
  void SetThousandSeparator(char separator) { m_thousandSeparator = separator; }
  int GetPositiveFormat() const { return m_positiveFormat; }
  void SetPositiveFormat(int code) { m_positiveFormat = code; }
  int GetNegativeFormat() const { return m_negativeFormat; }
  void SetNegativeFormat(int code) { m_negativeFormat = code; }
  std::optional<COLORREF> GetNegativeColor() const { return m_negativeColor; }
  void SetNegativeColor(std::optional<COLORREF> color) { m_negativeColor = color; }

  // The value rounded half away from zero to the fraction digits.
  CString FormatValue(double value) const;
  // The text of digits (whole without leading zeros, fraction of the format's length).
  Layout Compose(const qv::DecimalDigits& digits) const;
  // Reads a text in this format; the symbol and the thousands separators may be left out,
  // blanks around the number are allowed. None for anything else.
  std::optional<double> Parse(std::string_view text) const;

 private:
  CString m_symbol;
  int m_fractionDigits = 2;
  char m_decimalSeparator = ',';
  char m_thousandSeparator = '.';
  int m_positiveFormat = 1;
  int m_negativeFormat = 5;
  std::optional<COLORREF> m_negativeColor;
};
