/*
 * Splits compiler source text into tokens in one pass over its bytes, and converts UTF-8 texts to
 * code page 1252. Tokenize tracks the current line and emits an End for each line break and each
 * ";". It drops blanks and "#" comments, decodes quoted texts, and takes any other run of bytes up
 * to a delimiter as a word. To1252 converts a text and rejects it when the converter had to
 * substitute a character.
 */
#include "tools/formc/SourceTokens.h"

#include <algorithm>

#include "platform/runtime/CodePage.h"

namespace qv::sourcetext {

std::vector<Token> Tokenize(std::string_view source) {
  std::vector<Token> tokens;
  int line = 1;
  size_t i = 0;
  while (i < source.size()) {
    const char ch = source[i];
    if (ch == '\n') {
      // The End carries the line it ends; the counter advances afterwards.
      tokens.push_back({TokenKind::End, "", line++});
      ++i;
    } else if (ch == ';') {
      tokens.push_back({TokenKind::End, ";", line});
      ++i;
    } else if (ch == ' ' || ch == '\t' || ch == '\r') {
      ++i;
    } else if (ch == '#') {
      while (i < source.size() && source[i] != '\n') ++i;
    } else if (ch == '{' || ch == '}') {
      tokens.push_back({ch == '{' ? TokenKind::Open : TokenKind::Close, std::string(1, ch), line});
      ++i;
    } else if (ch == '"') {
      std::string text;
      for (++i;; ++i) {
        // A text may not span lines, and the error reports the line the text is on.
        if (i == source.size() || source[i] == '\n') throw SourceError(line, "unterminated text");
        if (source[i] == '"') break;
        if (source[i] != '\\') {
          text += source[i];
          continue;
        }
        // A backslash as the source's last byte also counts as an unterminated text.
        if (++i == source.size()) throw SourceError(line, "unterminated text");
        switch (source[i]) {
          case '"': text += '"'; break;
          case '\\': text += '\\'; break;
          case 'n': text += '\n'; break;
          case 't': text += '\t'; break;
          default: throw SourceError(line, "unknown escape in text");
        }
      }
      ++i;
      tokens.push_back({TokenKind::String, text, line});
    } else {
      // A word is any run without a delimiter, so a "|" between spaces is a word of its own while
      // WS_CAPTION|0x80 is a single word.
      const size_t start = i;
      while (i < source.size() && std::string_view(" \t\r\n;{}\"#").find(source[i]) == std::string_view::npos) ++i;
      tokens.push_back({TokenKind::Word, std::string(source.substr(start, i - start)), line});
    }
  }
  // This final End closes a last statement that has no line break after it.
  tokens.push_back({TokenKind::End, "", line});
  return tokens;
}

CString To1252(const std::string& utf8, int line) {
  const std::string converted = qv::Utf8ToCp1252(utf8);
  // The converter writes 0xFF for what it cannot map; only a real "ÿ" may give that byte.
  size_t realFF = 0;
  // Each match moves the search past the two bytes of the sequence.
  for (size_t at = utf8.find("\xC3\xBF"); at != std::string::npos; at = utf8.find("\xC3\xBF", at + 2)) ++realFF;
  // For example, a text holding one real ÿ and one unmappable character converts with two 0xFF
  // bytes against one match, so it is rejected.
  if (static_cast<size_t>(std::count(converted.begin(), converted.end(), '\xFF')) != realFF)
    throw SourceError(line, "text outside code page 1252: " + utf8);
  return CString(converted);
}

}  // namespace qv::sourcetext
