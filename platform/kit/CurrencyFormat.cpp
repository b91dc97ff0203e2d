/*
 * Converts currency values to text and back for one format. FormatValue rounds the value to the
 * fraction digits and hands the digits to Compose, which writes the sign, the grouped whole
 * digits, the decimal separator, the fraction and the symbol while recording the text position of
 * every digit. Parse strips blanks and the symbol, keeps only the sign, the digits and the first
 * decimal separator, and scans the result as a number.
 */
#include "platform/kit/CurrencyFormat.h"

#include "platform/runtime/Scan.h"

CString SECCurrencyFormat::FormatValue(double value) const {
  const Layout layout = Compose(qv::ToDecimalDigits(value, m_fractionDigits, qv::DecimalRounding::HalfAwayFromZero));
  return CString(layout.text.c_str());
}

SECCurrencyFormat::Layout SECCurrencyFormat::Compose(const qv::DecimalDigits& digits) const {
  Layout layout;
  std::string& text = layout.text;
  if (digits.negative) text += '-';
  const size_t count = digits.whole.size();
  const char group = GroupSeparator();
  for (size_t i = 0; i < count; ++i) {
    // The separator goes before every digit that starts a group of three counted from the right;
    // for "1234567" (count 7) it comes before digits 1 and 4, giving "1.234.567", and it is
    // written before the position is recorded, so wholeAt points at the digit.
    if (group && i > 0 && (count - i) % 3 == 0) text += group;
    layout.wholeAt.push_back(static_cast<int>(text.size()));
    text += digits.whole[i];
  }
  // The extra entry marks the end of the whole part, so a caret behind the last whole digit has a
  // position.
  layout.wholeAt.push_back(static_cast<int>(text.size()));
  if (m_fractionDigits > 0) {
    text += m_decimalSeparator;
    for (char digit : digits.fraction) {
      layout.fractionAt.push_back(static_cast<int>(text.size()));
      text += digit;
    }
    layout.fractionAt.push_back(static_cast<int>(text.size()));
  }
  const int code = digits.negative ? m_negativeFormat : m_positiveFormat;
  // Only codes 3 and 8 add the blank; any other code writes the symbol directly behind the number.
  if (code == 3 || code == 8) text += ' ';
  text += m_symbol.GetString();
  return layout;
}

std::optional<double> SECCurrencyFormat::Parse(std::string_view text) const {
  auto trim = [](std::string_view& part) {
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
  };
  trim(text);
  const std::string_view symbol(m_symbol.GetString(), static_cast<size_t>(m_symbol.GetLength()));
  if (!symbol.empty() && text.ends_with(symbol)) {
    text.remove_suffix(symbol.size());
    trim(text);
  }
  const char group = GroupSeparator();
  std::string plain;
  bool separatorSeen = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    // A minus is kept only as the first character left after trimming.
    if (ch == '-' && i == 0) {
      plain += ch;
    } else if (ch >= '0' && ch <= '9') {
      plain += ch;
    } else if (ch == m_decimalSeparator && m_fractionDigits > 0 && !separatorSeen) {
      plain += '.';
      separatorSeen = true;
    } else if (group && ch == group && !separatorSeen) {
      continue;
    } else {
      return std::nullopt;
    }
  }
  double value = 0;
  const qv::ScanResult scan = qv::ScanNumber(plain, value);
  // Anything the scan leaves unread, or a scan that overflows, refuses the whole text.
  if (!scan.ok || scan.end != plain.size() || scan.overflow) return std::nullopt;
  return value;
}
