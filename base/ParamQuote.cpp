/*
 * Quotes and unquotes INI value text, and steps over the separators of a value. QuoteParamText and
 * UnquoteParamText are inverses for the escapes they share. ParamQuoteState carries the running
 * quote state that SkipFields advances one character at a time, so separators inside quotes are
 * not counted.
 */
#include "base/ParamQuote.h"

#include <cstring>

namespace {

// Any of these characters, the single quote included, forces the quoted form; SkipFields also
// treats a single quote as opening or closing a quoted part.
constexpr std::string_view kNeedsQuotes = " \"'\t\r\n=,;";

}  // namespace

bool ParamQuoteState::Toggle(char c) {
  if (c == '"' && !inSingle) {
    inDouble = !inDouble;
    return true;
  }
  if (c == '\'' && !inDouble) {
    inSingle = !inSingle;
    return true;
  }
  return false;
}

CString QuoteParamText(const char* text) {
  const std::string_view value = text ? text : "";
  // A backslash at the end would escape the separator written after the value; white space
  // at either end (a vertical tab, a form feed) would be trimmed by the reader.
  const bool trimmed = !value.empty() && (CString::kWhitespace.find(value.front()) != std::string_view::npos ||
                                          CString::kWhitespace.find(value.back()) != std::string_view::npos);
  // Example: "a=b" holds "=" and comes back as "\"a=b\"", while "abc" comes back unchanged.
  if (value.find_first_of(kNeedsQuotes) == std::string_view::npos && !value.ends_with('\\') && !trimmed)
    return CString(value);
  CString quoted("\"");
  for (char c : value) {
    switch (c) {
      case '\t': quoted += "\\t"; break;
      case '\n': quoted += "\\n"; break;
      case '\r': quoted += "\\r"; break;
      case '"':
      case '\\':
        quoted += '\\';
        quoted += c;
        break;
      default: quoted += c;
    }
  }
  quoted += '"';
  return quoted;
}

CString UnquoteParamText(const char* text) {
  if (!text) return {};
  if (*text != '"') return CString(text).Trim();
  CString plain;
  for (const char* p = text + 1; *p; ++p) {
    // Unescaped double quotes, the closing one included, are skipped instead of ending the scan,
    // so any text after the closing quote is kept.
    if (*p == '"') continue;
    if (*p != '\\') {
      plain += *p;
      continue;
    }
    switch (*++p) {
      case '\0': return plain;
      case '"':
      case '\\': plain += *p; break;
      case 'n': plain += '\n'; break;
      case 'r': plain += '\r'; break;
      case 't': plain += '\t'; break;
      default: break;  // an unknown escape is dropped whole
    }
  }
  return plain;
}

const char* SkipFields(const char* text, int n) {
  if (!text) return nullptr;
  ParamQuoteState quotes;
  for (const char* p = text; n > 0; ++p) {
    if (!*p) return nullptr;
    if (quotes.Toggle(*p) || quotes.Inside()) continue;
    if (std::strchr(",:=", *p) && --n == 0) return p + 1;
  }
  return text;
}
