#pragma once
// The tokens of the template language.

#include <cstddef>
#include <optional>
#include <string_view>

#include "engine/ScriptVariable.h"

enum TokenCode : int {
  kTokInvalid = 0,
  kTokComma = 1,
  kTokGreater = 2,
  kTokLess = 3,
  kTokGreaterEqual = 4,
  kTokLessEqual = 5,
  kTokEqual = 6,
  kTokNotEqual = 7,
  kTokAnd = 8,
  kTokOr = 9,
  kTokPlus = 10,
  kTokMinus = 11,
  kTokTimes = 12,
  kTokDivide = 13,
  kTokUnaryPlus = 14,
  kTokUnaryMinus = 15,
  kTokNot = 16,
  kTokOpen = 17,
  kTokClose = 18,
  kTokFirstBuiltIn = 19,  // 19 + BuiltInWord
  kTokIgnored = 44,       // $R
  kTokVariable = 45,
  kTokNumber = 46,
  kTokText = 47,
  kTokConditional = 48,
};

enum class BuiltInWord : int {
  Ini, Instr, A, B, C, CalledFrom, N, OX, OY, P, PVor, Q, Round, Sqrt, Set, SvVar, Str, S, T, UX, UY, X, Z,
  Star, StarVor,
};

struct ScriptToken {
  int code = kTokInvalid;
  BuiltInWord word = BuiltInWord::B;  // for built-in words
  ScriptWert operand;                 // for variables, numbers and texts
  size_t end = 0;                     // where the next token starts
};

// The token at pos (no blanks skipped). Variables are read here: an undefined one is the
// run error "Variable %c nicht definiert"; a text without its closing quote
// "Vorzeitiges Stringende: %s".
ScriptToken NextScriptToken(std::string_view text, size_t pos);

// The built-in word (or $R, as nullopt with ignored set) at the start of the text after a
// "$"; length is how much of it the word took.
std::optional<BuiltInWord> RecognizeBuiltIn(std::string_view afterDollar, size_t& length, bool& ignored);
