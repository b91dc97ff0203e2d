/*
 * Keeps money as an int64 count of hundredths and converts between DM and euro with the integer
 * rate and DivideRounded. Sums, products and conversions are computed in long double or double and
 * pass through WithinLimit, which reports a result beyond kMaxHundredths and clamps it. Format and
 * FormatPattern produce the text forms, Parse reads them, and Store and Load give the 12-byte
 * form.
 */
#include "base/Betrag.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/MsgPipe.h"
#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"

using namespace qv::literals;

int g_currentCurrency[2] = {CBetrag::kEuro, CBetrag::kEuro};

namespace {

// 1.95583 DM per euro, as hundredths of each.
constexpr int32_t kDMPerRate = 195583;
// The rate as a fraction: euro = DM * 100000 / 195583, so 195583 DM hundredths (1955.83 DM) give
// 100000 euro hundredths.
constexpr int32_t kEuroPerRate = 100000;
constexpr std::string_view kEuroSign = "\x80";

bool IsBeyondLimit(long double hundredths) {
  // Written as a negated in-range test so that a NaN, which fails every comparison, counts as
  // beyond the limit.
  return !(hundredths >= -CBetrag::kMaxHundredths && hundredths <= CBetrag::kMaxHundredths);
}

// The result within the limit; beyond it (or no number at all) the message naming the
// calculation (the text `describe` gives) and the nearest limit.
template <class Describe>
int64_t WithinLimit(long double hundredths, Describe describe) {
  if (!IsBeyondLimit(hundredths)) return static_cast<int64_t>(hundredths);
  ReportAmountTooLarge(describe());
  if (hundredths != hundredths) return 0;
  return hundredths < 0 ? -CBetrag::kMaxHundredths : CBetrag::kMaxHundredths;
}

int64_t Convert(int64_t amount, int32_t from, int32_t to) {
  if (from == to) return amount;
  // The amount is clamped first so the product with the rate stays within 64 bits: 10^13 * 195583
  // is about 1.96 * 10^18, below the int64 maximum.
  amount = WithinLimit(static_cast<long double>(amount), [&] { return std::string(CBetrag(amount, from).Format()); });
  // For example, 1000 DM hundredths give 1000 * 100000 / 195583 = 511.29, rounded to 511 euro
  // hundredths.
  if (to == CBetrag::kEuro) return DivideRounded(amount * kEuroPerRate, kDMPerRate);
  return DivideRounded(amount * kDMPerRate, kEuroPerRate);
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first `count` decimals of a fraction of hundredths, zeros after the second.
std::string Decimals(int hundredths, int count) {
  // For example, 5 hundredths give "05"; count 1 cuts this to "0", and count 4 pads it to "0500".
  std::string digits = qv::Format("%02d", hundredths);
  digits.resize(count, '0');
  return digits;
}

// The units with the separator between groups of three digits from the right.
std::string GroupedUnits(int64_t units, bool negative, std::string_view separator) {
  // Negated in unsigned arithmetic so the smallest int64 has a magnitude as well. The sign comes
  // from `negative`, because the units of -0.50 are 0.
  const uint64_t magnitude = units < 0 ? 0 - static_cast<uint64_t>(units) : static_cast<uint64_t>(units);
  const std::string digits = qv::Format("%I64u", magnitude);
  std::string out = negative ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes before each digit that starts a group of three counted from the right:
    // "1234567" with "." gives "1.234.567".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
    out += digits[i];
  }
  return out;
}

// amount * factor or amount / divisor, rounded to whole hundredths within the limit.
int64_t Scaled(const CBetrag& amount, char operation, double operand) {
  const auto hundredths = static_cast<double>(amount.GetAmount());
  const double exact = operation == '*' ? hundredths * operand : hundredths / operand;
  if (IsBeyondLimit(exact))
    return WithinLimit(exact, [&] { return std::string(amount.Format()) + qv::Format(" %c %g", operation, operand); });
  // Rounds halves away from zero: 1.5 hundredths give 2, and -1.5 give -2.
  return static_cast<int64_t>(exact < 0 ? exact - 0.5 : exact + 0.5);
}

// The other amount in the currency, added or subtracted; the sum of two 64-bit numbers
// is exact in a long double.
int64_t Sum(const CBetrag& left, char operation, int64_t right) {
  const long double exact = operation == '+' ? static_cast<long double>(left.GetAmount()) + right
                                             : static_cast<long double>(left.GetAmount()) - right;
  return WithinLimit(exact, [&] {
    return std::string(left.Format()) + " " + operation + " " +
           std::string(CBetrag(right, left.GetCurrency()).Format());
  });
}

}  // namespace

void ReportAmountTooLarge(std::string_view text) {
  CTMsgPipeHandler::GetCurrent().Error("Festkommazahl zu groß\n(%s)"_cp, text);
}

int64_t DivideRounded(int64_t numerator, int32_t divisor) {
  int64_t quotient = numerator / divisor;
  const int64_t remainder = numerator % divisor;
  // A remainder of 0 is exact, also for divisor 1, whose half cuts to 0.
  if (remainder != 0 && (remainder < 0 ? -remainder : remainder) >= divisor / 2)
    quotient += numerator < 0 ? -1 : 1;
  return quotient;
}

void CBetrag::ToEuro() {
  amount_ = AmountIn(kEuro);
  currency_ = kEuro;
}

void CBetrag::ToDM() {
  amount_ = AmountIn(kDM);
  currency_ = kDM;
}

int64_t CBetrag::AmountIn(int32_t currency) const { return Convert(amount_, currency_, currency); }

CString CBetrag::Format() const {
  // At least three digits, so "0.05"; a negative amount's sign does not take one.
  std::string text = qv::Format("%0*I64d", amount_ < 0 ? 4 : 3, amount_);
  text.insert(text.size() - 2, 1, '.');
  text += ' ';
  text += currency_ == kDM ? std::string_view("DM") : kEuroSign;
  return text;
}

CString CBetrag::FormatIn(bool euro) const {
  const int32_t currency = euro ? kEuro : kDM;
  return CBetrag(AmountIn(currency), currency).Format();
}

CString CBetrag::FormatPattern(std::string_view pattern) const {
  const int64_t units = amount_ / 100;
  // The fraction's magnitude, 0 to 99. The C++ remainder takes the dividend's sign, so -1234.56
  // gives units -1234 and hundredths 56.
  const int hundredths = static_cast<int>(amount_ % 100 < 0 ? -(amount_ % 100) : amount_ % 100);
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    if (pattern[i] != '%') {
      out += pattern[i++];
      continue;
    }
    int precision = 0;
    for (++i; i < pattern.size() && IsDigit(pattern[i]); ++i)
      precision = std::min(precision * 10 + (pattern[i] - '0'), 99);
    // A trailing "%", or "%n" without its letter, ends the output there.
    if (i == pattern.size()) break;
    switch (pattern[i]) {
      case '%': out += '%'; break;
      case 'N': case 'n': out += Decimals(hundredths, precision); break;
      case 'W': out += currency_ == kDM ? "DM" : "EUR"; break;
      case 'w': out += currency_ == kDM ? std::string_view("DM") : kEuroSign; break;
      default: {
        // The separator runs from this character to the next V or v, so "%.V" of 1234567.00 gives
        // "1.234.567"; the loop then resumes after the V.
        const size_t end = pattern.find_first_of("Vv", i);
        if (end == std::string_view::npos) return {};
        out += GroupedUnits(units, amount_ < 0, pattern.substr(i, end - i));
        i = end;
      }
    }
    ++i;
  }
  return out;
}

bool CBetrag::Parse(std::string_view text) {
  size_t pos = 0;
  bool negative = false;
  for (; pos < text.size() && (text[pos] == '+' || text[pos] == '-'); ++pos)
    negative = negative || text[pos] == '-';
  const size_t numberStart = pos;
  while (pos < text.size() && (IsDigit(text[pos]) || text[pos] == '.' || text[pos] == ',')) ++pos;
  const std::string_view number = text.substr(numberStart, pos - numberStart);
  // Skips blanks between the number and the currency; with none left, pos is the end and the
  // currency test below fails.
  pos = std::min(text.find_first_not_of(CString::kWhitespace, pos), text.size());

  const std::string_view currencyText = text.substr(pos);
  int32_t currency;
  if (currencyText.starts_with("DM")) currency = kDM;
  else if (currencyText.starts_with("EUR") || currencyText.starts_with(kEuroSign)) currency = kEuro;
  else return false;

  // The last mark is the decimal mark; the ones before it separate thousands.
  const size_t mark = std::min(number.find_last_of(".,"), number.size());
  std::string digits;
  std::copy_if(number.begin(), number.begin() + mark, std::back_inserter(digits), IsDigit);
  const std::string_view decimals = mark < number.size() ? number.substr(mark + 1) : std::string_view();
  if (digits.empty() && decimals.empty()) return false;
  digits += decimals.substr(0, 2);
  digits.append(2 - std::min<size_t>(decimals.size(), 2), '0');
  // Only the third decimal decides and later ones are dropped: ",125" rounds up, ",1249" does not.
  const bool roundUp = decimals.size() > 2 && decimals[2] > '4';

  int64_t magnitude = 0;
  const qv::ScanResult scan = qv::ScanInteger(digits, magnitude);
  if (roundUp && !scan.overflow) ++magnitude;
  if (scan.overflow || magnitude > kMaxHundredths) {
    ReportAmountTooLarge(text);
    return false;
  }
  amount_ = negative ? -magnitude : magnitude;
  currency_ = currency;
  return true;
}

void CBetrag::Store(std::span<uint8_t, kStoredSize> bytes) const {
  // The int64's bits are written byte by byte, lowest first, so the layout does not depend on the
  // host's byte order.
  const auto amount = static_cast<uint64_t>(amount_);
  const auto currency = static_cast<uint32_t>(currency_);
  for (int i = 0; i < 8; ++i) bytes[i] = static_cast<uint8_t>(amount >> (8 * i));
  for (int i = 0; i < 4; ++i) bytes[8 + i] = static_cast<uint8_t>(currency >> (8 * i));
}

CBetrag CBetrag::Load(std::span<const uint8_t, kStoredSize> bytes) {
  uint64_t amount = 0;
  uint32_t currency = 0;
  for (int i = 0; i < 8; ++i) amount |= uint64_t{bytes[i]} << (8 * i);
  for (int i = 0; i < 4; ++i) currency |= uint32_t{bytes[8 + i]} << (8 * i);
  return CBetrag(static_cast<int64_t>(amount), static_cast<int32_t>(currency));
}

CBetrag CBetrag::operator+(const CBetrag& other) const {
  // For example, 1.00 € + 1.95 DM: the 195 DM hundredths convert to 100, so the sum is 2.00 €.
  return CBetrag(Sum(*this, '+', other.AmountIn(currency_)), currency_);
}
CBetrag CBetrag::operator-(const CBetrag& other) const {
  return CBetrag(Sum(*this, '-', other.AmountIn(currency_)), currency_);
}
// For example, 1.00 € equals both 1.95 DM and 1.96 DM, since each converts to 100 euro hundredths.
bool CBetrag::operator==(const CBetrag& other) const { return amount_ == other.AmountIn(currency_); }
bool CBetrag::operator<=(const CBetrag& other) const { return amount_ <= other.AmountIn(currency_); }
bool CBetrag::operator>(const CBetrag& other) const { return amount_ > other.AmountIn(currency_); }

double CBetrag::Ratio(const CBetrag& other) const {
  if (currency_ == other.currency_) return static_cast<double>(amount_) / static_cast<double>(other.amount_);
  return static_cast<double>(AmountIn(kDM)) / static_cast<double>(other.AmountIn(kDM));
}

CBetrag operator*(const CBetrag& amount, double factor) {
  return CBetrag(Scaled(amount, '*', factor), amount.GetCurrency());
}
CBetrag operator*(double factor, const CBetrag& amount) { return amount * factor; }
CBetrag operator/(const CBetrag& amount, double divisor) {
  return CBetrag(Scaled(amount, '/', divisor), amount.GetCurrency());
}
