#include "platform/db/DbSession.h"

namespace qv {

std::string DbSession::EscapeLike(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (const char c : text) {
    if (c == '%' || c == '_' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace qv
