/*
 * Expands message formats taken from data. FormatInserts walks an insert format one character at a
 * time, copying plain text and replacing each "%" sequence. Each numbered reference, with its
 * conversion, goes to the shared printf formatter together with that single argument.
 * FormatFromData chooses the insert path or the printf path by a leading "~" and falls back to the
 * raw format.
 */
#include "base/MessageFormat.h"

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::optional<std::string> FormatInserts(std::string_view format, MessageArgs args) {
  std::string out;
  size_t pos = 0;
  while (pos < format.size()) {
    const char c = format[pos++];
    if (c != '%') {
      out += c;
      continue;
    }
    // A lone "%" at the end is an error, not a literal.
    if (pos == format.size()) return std::nullopt;
    const char next = format[pos++];
    if (next == '%') {
      out += '%';
      continue;
    }
    if (next == 'n') {
      out += '\n';
      continue;
    }
    // References are 1-based, so "%0" is rejected along with any other character.
    if (next < '1' || next > '9') return std::nullopt;
    size_t number = next - '0';
    // At most two digits are read: "%123" inserts argument 12 followed by the text "3".
    if (pos < format.size() && IsDigit(format[pos])) number = number * 10 + (format[pos++] - '0');
    std::string conversion = "%s";
    if (pos < format.size() && format[pos] == '!') {
      const size_t close = format.find('!', pos + 1);
      if (close == std::string_view::npos) return std::nullopt;
      // The text between the "!" marks becomes the printf conversion: "%2!5.2f!" formats argument
      // 2 with "%5.2f".
      conversion = "%";
      conversion += format.substr(pos + 1, close - pos - 1);
      pos = close + 1;
    }
    // The number is at least 1 here, so number - 1 cannot wrap, and the subspan holds exactly the
    // referenced argument.
    if (number > args.size()) return std::nullopt;
    const auto inserted = qv::format_detail::FormatArgs(conversion, args.subspan(number - 1, 1));
    if (!inserted) return std::nullopt;
    out += *inserted;
  }
  return out;
}

std::string FormatFromData(std::string_view format, MessageArgs args) {
  const std::optional<std::string> text = format.starts_with('~')
                                              ? FormatInserts(format.substr(1), args)
                                              : qv::format_detail::FormatArgs(format, args);
  return text ? *text : std::string(format);
}
