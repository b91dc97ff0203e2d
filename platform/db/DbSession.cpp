/*
 * Two helpers shared by every session: escaping a LIKE pattern, and finding the first text
 * parameter that holds a NUL.
 */
#include "platform/db/DbSession.h"

namespace qv {

std::string DbSession::EscapeLike(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (const char c : text) {
    // Each of the three characters gets a backslash before it: "50%_a" becomes "50\%\_a".
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

size_t DbSession::TextParameterWithNul(const DbParams& params) {
  for (size_t i = 0; i < params.size(); ++i)
    if (const auto* text = std::get_if<std::string>(&params[i]); text && text->find('\0') != std::string::npos)
      return i + 1;
  return 0;
}

}  // namespace qv
