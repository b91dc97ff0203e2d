/*
 * Formats money amounts for reports and evaluates staged configuration values. FormatMoney takes
 * CBetrag's text and then edits it in place. StagedAmount walks white-space-separated steps and
 * reports faulty steps through the current message pipe or through ParseFixed2.
 */
#include "base/MoneyFunctions.h"

#include <algorithm>
#include <string>

#include "base/Betrag.h"
#include "base/MsgPipe.h"
#include "base/NumberFunctions.h"
#include "base/StringFunctions.h"

CString FormatMoney(int64_t amount, int32_t currency, int width, char decimal, char separator) {
  CString text = CBetrag(amount, currency).FormatIn(g_currentCurrency[0] == CBetrag::kEuro);
  // Left padding makes the leading blanks that InsertThousandsSeparators takes first; a text
  // already wider than width is left as it is.
  if (text.GetLength() < width) text.Insert(0, std::string(width - text.GetLength(), ' '));
  // The last "." is the decimal point in a text like "1234.56 €".
  const int point = text.ReverseFind('.');
  text.SetAt(point, decimal);
  // What follows the integer digits: the decimal character, two decimals, the currency.
  if (separator != '\0') InsertThousandsSeparators(text, separator, text.GetLength() - point);
  return text;
}

int StagedAmount(std::string_view steps, int32_t amount, int32_t& value) {
  std::string_view applying;
  for (size_t pos = steps.find_first_not_of(CString::kWhitespace); pos != std::string_view::npos;) {
    const size_t end = std::min(steps.find_first_of(CString::kWhitespace, pos), steps.size());
    std::string_view step = steps.substr(pos, end - pos);
    pos = steps.find_first_not_of(CString::kWhitespace, end);
    const size_t colon = step.find(':');
    if (colon == std::string_view::npos) {
      CTMsgPipeHandler::GetCurrent().Error("Doppelpunkt fehlt in Konfigurationszeile\n(%s)", steps);
      return -1;
    }
    std::string_view limitText = step.substr(0, colon);
    const bool above = limitText.starts_with('>');
    if (above) limitText.remove_prefix(1);
    int32_t limit = 0;
    // ParseFixed2 has already shown the error for a bad limit.
    if (!ParseFixed2(limitText, limit)) return -1;
    // Steps are read in order, and the loop stops at the first limit the amount does not reach, so
    // applying keeps the last step it did reach: with amount 500 and "5.00:1 >5.00:2", the value
    // is "1", because 500 is not above 500.
    if (above ? amount <= limit : amount < limit) break;
    applying = step.substr(colon + 1);
  }
  // When no step is reached, applying stays empty; ParseFixed2 reads that as 0, so the value
  // becomes 0.
  int32_t parsed = 0;
  const bool factor = applying.starts_with('*');
  if (!ParseFixed2(factor ? applying.substr(1) : applying, parsed)) return -1;
  // The factor is in hundredths as well: "*0.5" parses to 50, and MulPercent(50, 1000) gives 500.
  value = factor ? MulPercent(parsed, amount) : parsed;
  return 0;
}
