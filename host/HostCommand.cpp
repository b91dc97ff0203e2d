/*
 * Turns one input line into a HostCommand. The first word picks the kind, and NextWord and the two
 * number readers check the words after it one by one. A line that does not fit gives nullopt, with
 * the reason in error.
 */
#include "host/HostCommand.h"

#include <algorithm>
#include <climits>

#include "platform/runtime/Scan.h"

namespace qv {
namespace {

// The only two message numbers that a post or send command may carry.
constexpr UINT kReloadCosts = 1589;
constexpr UINT kFocusOrder = 1602;

// The next word of the line, taken off its front; words are split at blanks.
std::string_view NextWord(std::string_view& rest) {
  // Example: for rest "  post 1589", the two blanks are skipped, "post" is returned and rest keeps
  // " 1589". A line of blanks only returns an empty word and leaves rest empty.
  const size_t start = rest.find_first_not_of(' ');
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const size_t end = std::min(rest.find(' '), rest.size());
  const std::string_view word = rest.substr(0, end);
  rest.remove_prefix(end);
  return word;
}

bool ReadWhole(std::string_view text, int64_t& value) {
  const ScanResult scan = ScanInteger(text, value);
  // True only when the scan succeeded without overflow and used every character of the word, so
  // "12x" fails.
  return scan.ok && !scan.overflow && scan.end == text.size();
}

bool ReadHundredths(std::string_view text, int64_t& value) {
  const ScanResult scan = ScanFixed(text, value, 2);
  return scan.ok && !scan.overflow && scan.end == text.size();
}

}  // namespace

std::optional<HostCommand> ParseHostCommand(std::string_view line, std::string& error) {
  std::string_view rest = line;
  const std::string_view verb = NextWord(rest);
  HostCommand command;
  if (verb == "post" || verb == "send") {
    command.kind = verb == "post" ? HostCommand::Kind::Post : HostCommand::Kind::Send;
    const std::string_view number = NextWord(rest);
    int64_t message = 0;
    if (!ReadWhole(number, message) || (message != kReloadCosts && message != kFocusOrder) ||
        !NextWord(rest).empty()) {
      error = "only 1589 and 1602 are sent to a program";
      return std::nullopt;
    }
    command.message = static_cast<UINT>(message);
    return command;
  }
  if (verb == "neko") {
    command.kind = HostCommand::Kind::Neko;
    int64_t kind = 0;
    // The kind must lie in 1..INT32_MAX so that the cast below keeps its value. Any of the three
    // numbers that does not read gives the usage message.
    if (!ReadWhole(NextWord(rest), kind) || kind <= 0 || kind > INT32_MAX ||
        !ReadHundredths(NextWord(rest), command.quantity) || !ReadHundredths(NextWord(rest), command.amount)) {
      error = "usage: neko <kind> <quantity> <amount> [<text>]";
      return std::nullopt;
    }
    command.costKind = static_cast<int32_t>(kind);
    // Whatever follows the amount, without its leading blanks, becomes the text, with its inner
    // blanks kept.
    const size_t text = rest.find_first_not_of(' ');
    if (text != std::string_view::npos) command.text = rest.substr(text);
    return command;
  }
  if (verb == "release" && NextWord(rest).empty()) {
    command.kind = HostCommand::Kind::Release;
    return command;
  }
  // A bare quit returns the command as built, whose kind defaults to Quit. Quit or release
  // followed by another word falls through to "unknown command".
  if (verb == "quit" && NextWord(rest).empty()) return command;
  error = "unknown command";
  return std::nullopt;
}

}  // namespace qv
