/*
 * Parses the host's two start arguments. The first gives a window number and a user name, and the
 * second gives an order and a firm. Any part that is refused keeps its default value, and a
 * message text is filled in for the caller to show.
 */
#include "platform/hostlink/HostArguments.h"

#include <algorithm>

#include "platform/runtime/Literal.h"
#include "platform/runtime/Scan.h"

namespace qv {
namespace {

using namespace qv::literals;

constexpr size_t kMaxUserName = 50;
constexpr std::string_view kUserNameMessage = "Es wurde kein oder ein zu langer Benutzername angegeben.";
constexpr std::string_view kWhiteSpace = " \t\n\v\f\r";  // what scanf skips

std::string_view TrimLeadingWhiteSpace(std::string_view text) {
  const size_t start = text.find_first_not_of(kWhiteSpace);
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool IsDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

HostAndUser ParseHostAndUser(std::string_view argument) {
  HostAndUser result;
  const size_t semicolon = argument.find(';');
  const std::string_view number = TrimLeadingWhiteSpace(argument.substr(0, semicolon));
  int64_t window = 0;
  const ScanResult scan = ScanInteger(number, window);
  // Only 1 through INT32_MAX is accepted. For example, "0;anna" and "-7;anna" both leave
  // hostWindow at 0.
  if (scan.ok && !scan.overflow && window > 0 && window <= INT32_MAX) result.hostWindow = static_cast<uint32_t>(window);

  // The name is read only when the scan ended exactly at the end of the trimmed text before the
  // ";". For "12;anna" it ends at 2 of 2, so "anna" is read.
  if (scan.ok && scan.end == number.size() && semicolon != std::string_view::npos) {
    const std::string_view rest = TrimLeadingWhiteSpace(argument.substr(semicolon + 1));
    // The name stops at the first white space, so "anna b" gives "anna". If nothing follows the
    // ";", the name is empty.
    const std::string_view name = rest.substr(0, rest.find_first_of(kWhiteSpace));
    if (name.size() <= kMaxUserName && name.find_first_of("/\\") == std::string_view::npos) result.user = name;
  }
  // This also covers names that were refused for their length or for a slash, since they leave
  // user empty.
  if (result.user.empty()) result.userMessage = kUserNameMessage;
  return result;
}

OrderAndFirm ParseOrderAndFirm(std::string_view argument) {
  OrderAndFirm result;
  // An empty argument, or one of a single character, preselects no order.
  if (argument.size() <= 1) return result;
  const std::string_view rest = argument.substr(1);
  const size_t semicolon = rest.rfind(';');
  // When the ";" is missing or opens the rest, the whole rest is the order. For example, "X;12"
  // gives the order ";12" and no firm.
  if (semicolon == std::string_view::npos || semicolon == 0) {
    result.order = rest;
    return result;
  }
  const std::string_view firm = rest.substr(semicolon + 1);
  int64_t number = 0;
  // For example, "XA12;7" gives the order "A12" and firm 7. An empty or non-digit firm, as in
  // "XA12;" or "XA12;7b", leaves the order empty.
  if (IsDigits(firm) && !ScanInteger(firm, number).overflow && number <= INT32_MAX) {
    result.order = rest.substr(0, semicolon);
    result.firm = static_cast<int32_t>(number);
  } else {
    result.firmMessage = std::string("Die Firmennummer \"") + std::string(firm) +
                         std::string("\" ist ungültig. Es wird kein Auftrag vorgewählt."_cp);
  }
  return result;
}

}  // namespace qv
