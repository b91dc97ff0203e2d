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

// The built-in words of the template, each named as the template spells it after the "$"
// (engine/BuiltInWords.cpp); their order gives the tokens from kTokFirstBuiltIn on.
enum class BuiltInWord : int {
  Ini,         // $INI: the installation file's value of a key
  Instr,       // $INSTR: whether a pattern occurs in a text
  A,           // $A: a whole-number division rounded up
  B,           // $B: the conditional (c ? a : b)
  C,           // $C: two texts compared regardless of case
  CalledFrom,  // $CALLEDFROM: whether a name is on the call-name list
  N,           // $N: a time item's activities text
  OX,          // $OX: the upper bound in x of a fee table's band
  OY,          // $OY: the upper bound in y
  P,           // $P: runs a position once
  PVor,        // $PVOR: pre-records a position's output, or plays a recording back
  Q,           // $Q: a position's total, rounded
  Round,       // $ROUND
  Sqrt,        // $SQRT
  Set,         // $SET: sets a position's total
  SvVar,       // $SVVAR: an extra line of the booking file
  Str,         // $STR: a number formatted as a text
  S,           // $S: a time item's hourly rate
  T,           // $T: a fee table's value
  UX,          // $UX: the lower bound in x of a fee table's band
  UY,          // $UY: the lower bound in y
  X,           // $X: whether the calculation holds a block, or its lowest serial
  Z,           // $Z: a time item's collected amount
  Star,        // $*: runs a position once for each index its provider answers
  StarVor,     // $*VOR: $PVOR repeated as $*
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
