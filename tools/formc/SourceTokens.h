#pragma once
// The lexical layer of the build-time compilers' sources (UTF-8): words, double-quoted
// texts with the escapes \" \\ \n \t, braces, and ends (a line break or ";"); "#"
// starts a comment up to the line's end. Errors carry their line.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mfc/String.h"

namespace qv::sourcetext {

struct SourceError : std::runtime_error {
  SourceError(int line, const std::string& text) : std::runtime_error(text), line(line) {}
  int line;
};

enum class TokenKind { Word, String, Open, Close, End };

struct Token {
  TokenKind kind;
  std::string text;
  int line;
};

// The source's tokens; the last one is an End.
std::vector<Token> Tokenize(std::string_view source);

// A UTF-8 text in code page 1252; a SourceError for characters 1252 lacks.
CString To1252(const std::string& utf8, int line);

}  // namespace qv::sourcetext
