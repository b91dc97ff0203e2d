/*
 * Checks a cost-split text by descending through its levels. CheckSplitText cuts the text at runs
 * of blanks and commas. CheckItem checks the share after ':' and cuts the group at ';'. CheckPart
 * handles the '(k)' multiplier, and CheckBearers parses the bearer or range and checks it against
 * bearerCount. Each level reports its fault through the current message pipe, and the walk stops
 * at the first item that fails.
 */
#include "editions/common/SplitText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>

#include "base/MsgPipe.h"

namespace editions {
namespace {

constexpr int64_t kMaxBearerNumber = 32767;

bool IsNumber(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A bearer number: decimal digits held in 16 bits.
bool ParseBearer(std::string_view text, int64_t& number) {
  // A bearer has at most five digits, so the value cannot overflow before the limit check; "99999"
  // parses but fails that check.
  if (!IsNumber(text) || text.size() > 5) return false;
  number = 0;
  for (const char c : text) number = number * 10 + (c - '0');
  return number <= kMaxBearerNumber;
}

// "n" or "n-m" (either order); `shown` names the part in the messages.
bool CheckBearers(std::string_view bearers, std::string_view shown, int bearerCount) {
  int64_t low = 0;
  int64_t high = 0;
  const size_t dash = bearers.find('-');
  const bool parsed = dash == std::string_view::npos
                          ? ParseBearer(bearers, low)
                          : ParseBearer(bearers.substr(0, dash), low) && ParseBearer(bearers.substr(dash + 1), high);
  // Both sides of a dash must be digits, so "3-" and "1-2-3" fail here.
  if (!parsed) {
    CTMsgPipeHandler::GetCurrent().Error("%s: Kostentr\xE4ger falsch angegeben", shown);
    return false;
  }
  if (dash == std::string_view::npos) high = low;
  // "5-2" is checked as the range 2 to 5; the error message names the upper end.
  if (low > high) std::swap(low, high);
  // Bearer 0 fails here as well, since bearers count from 1.
  if (low < 1 || high > bearerCount) {
    CTMsgPipeHandler::GetCurrent().Error("%s: Kostentr\xE4ger %d existiert nicht", shown, static_cast<int>(high));
    return false;
  }
  return true;
}

// A part with its optional multiplier "(k)" at the end. Misplaced brackets are shown; a
// closed bracket is then left out of the check, an unclosed one is checked as written.
bool CheckPart(std::string_view part, int bearerCount) {
  const size_t open = part.find('(');
  const size_t close = part.find(')');
  if (open == std::string_view::npos && close == std::string_view::npos) return CheckBearers(part, part, bearerCount);
  const bool closed = open != std::string_view::npos && close != std::string_view::npos && close > open;
  // For "4(2)", open is 1 and close is 3; the bracket ends the part and holds only digits, so "4"
  // alone is checked.
  if (closed && close + 1 == part.size() && IsNumber(part.substr(open + 1, close - open - 1)))
    return CheckBearers(part.substr(0, open), part, bearerCount);
  CTMsgPipeHandler::GetCurrent().Error("%s: Klammern falsch gesetzt", part);
  // An unclosed "4(2" is checked as written, so it also fails the bearer check with a second
  // message.
  if (!closed) return CheckBearers(part, part, bearerCount);
  // "4(x)" becomes "4" and can pass, so only the bracket message is shown.
  const std::string withoutBracket = std::string(part.substr(0, open)) + std::string(part.substr(close + 1));
  return CheckBearers(withoutBracket, part, bearerCount);
}

bool CheckItem(std::string_view item, int bearerCount) {
  const size_t colon = item.find(':');
  // An empty share, as in "1-3:", fails here too.
  if (colon != std::string_view::npos && !IsNumber(item.substr(colon + 1))) {
    CTMsgPipeHandler::GetCurrent().Error("%s: Anteil falsch angegeben", item);
    return false;
  }
  const std::string_view group = item.substr(0, colon);
  for (size_t start = 0;;) {
    const size_t end = std::min(group.find(';', start), group.size());
    // An empty part, from ";;" or a trailing ";", fails the bearer check.
    if (!CheckPart(group.substr(start, end - start), bearerCount)) return false;
    if (end == group.size()) return true;
    start = end + 1;
  }
}

}  // namespace

bool CheckSplitText(std::string_view text, int bearerCount) {
  if (text.size() > kSplitTextLength) {
    CTMsgPipeHandler::GetCurrent().Error("Text zu lang");
    return false;
  }
  constexpr std::string_view kSeparators = " ,";
  // Leading, repeated and trailing separators produce no item, and an empty text passes.
  for (size_t start = text.find_first_not_of(kSeparators); start != std::string_view::npos;) {
    const size_t end = std::min(text.find_first_of(kSeparators, start), text.size());
    if (!CheckItem(text.substr(start, end - start), bearerCount)) return false;
    start = text.find_first_not_of(kSeparators, end);
  }
  return true;
}

}  // namespace editions
