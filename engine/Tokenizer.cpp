/*
 * Splits template expressions into tokens one at a time, without skipping blanks. NextScriptToken
 * looks at the character at pos, with one character of look-ahead for two-character operators, and
 * answers the code, operand and where the next token starts. Quoted texts and numbers carry their
 * values as a ScriptWert. A "$" leads either to a script variable, whose current value is read at
 * once, or to a built-in word from RecognizeBuiltIn, coded as kTokFirstBuiltIn plus its place in
 * BuiltInWord.
 */
#include "engine/Tokenizer.h"

#include <cstdint>

#include "engine/RunError.h"
#include "platform/runtime/Scan.h"

namespace {

// Here an empty prefix matches, unlike the reader's helper; substr keeps short texts safe, so "VO"
// does not start with "VOR".
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Operand and word keep their defaults.
ScriptToken Simple(int code, size_t end) {
  ScriptToken token;
  token.code = code;
  token.end = end;
  return token;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Most numbers of a template are small whole numbers, exact as doubles up to 15 digits:
// they need not go through the general scanner. Answers where the number ends, or npos
// when it has a fraction or more digits.
size_t WholeNumberEnd(std::string_view text, size_t pos, double& value) {
  constexpr size_t kExactDigits = 15;
  int64_t whole = 0;
  size_t end = pos;
  for (; end < text.size() && IsDigit(text[end]); ++end) {
    // At most 15 digits are taken: a 16th answers npos before it is added. "128," at 0 gives 128
    // and end 3; "12.5" answers npos at the dot.
    if (end - pos == kExactDigits) return std::string_view::npos;
    whole = whole * 10 + (text[end] - '0');
  }
  if (end < text.size() && text[end] == '.') return std::string_view::npos;
  value = static_cast<double>(whole);
  return end;
}

}  // namespace

std::optional<BuiltInWord> RecognizeBuiltIn(std::string_view text, size_t& length, bool& ignored) {
  // Both outputs are reset so that every nullopt answer except $R leaves length 0.
  ignored = false;
  length = 0;
  if (text.empty()) return std::nullopt;
  // Longer words are tried before shorter ones with the same first letter, and the first match
  // wins: "*VOR" takes 4 characters before a bare "*" would take 1.
  const std::string_view rest = text.substr(1);
  // A word with its continuation, or the single letter when the continuation is optional.
  auto with = [&](std::string_view continuation, BuiltInWord word) -> std::optional<BuiltInWord> {
    if (!StartsWith(rest, continuation)) return std::nullopt;
    length = 1 + continuation.size();
    return word;
  };
  auto single = [&](BuiltInWord word) {
    length = 1;
    return std::optional<BuiltInWord>(word);
  };
  switch (text[0]) {
    case '*':
      if (auto w = with("VOR", BuiltInWord::StarVor)) return w;
      return single(BuiltInWord::Star);
    case 'A': return single(BuiltInWord::A);
    case 'B': return single(BuiltInWord::B);
    case 'C':
      if (auto w = with("ALLEDFROM", BuiltInWord::CalledFrom)) return w;
      return single(BuiltInWord::C);
    case 'I':
      if (auto w = with("NSTR", BuiltInWord::Instr)) return w;
      // I, O and U have no one-letter word: "$IX" or "$OZ" answer nullopt with length 0.
      return with("NI", BuiltInWord::Ini);
    case 'N': return single(BuiltInWord::N);
    case 'O':
      if (auto w = with("X", BuiltInWord::OX)) return w;
      return with("Y", BuiltInWord::OY);
    case 'P':
      if (auto w = with("VOR", BuiltInWord::PVor)) return w;
      return single(BuiltInWord::P);
    case 'Q': return single(BuiltInWord::Q);
    case 'R':
      if (auto w = with("OUND", BuiltInWord::Round)) return w;
      // A non-ROUND R consumes one letter and is flagged, so the caller emits kTokIgnored instead
      // of kTokInvalid.
      length = 1;
      ignored = true;
      return std::nullopt;
    case 'S':
      if (auto w = with("QRT", BuiltInWord::Sqrt)) return w;
      if (auto w = with("ET", BuiltInWord::Set)) return w;
      // "SVV" takes up to five characters: "SVV12" gives 5, while a text of just "SVV" gives 3.
      if (StartsWith(rest, "VV")) {
        length = std::min<size_t>(text.size(), 5);  // the two characters after "VV" are not checked
        return BuiltInWord::SvVar;
      }
      // STR is tried after SET and SVV; an S followed by none of them is the one-letter word.
      if (auto w = with("TR", BuiltInWord::Str)) return w;
      return single(BuiltInWord::S);
    case 'T': return single(BuiltInWord::T);
    case 'U':
      if (auto w = with("X", BuiltInWord::UX)) return w;
      return with("Y", BuiltInWord::UY);
    case 'X': return single(BuiltInWord::X);
    case 'Z': return single(BuiltInWord::Z);
    default: return std::nullopt;
  }
}

ScriptToken NextScriptToken(std::string_view text, size_t pos) {
  // pos must lie within text; at the last character next is '\0', so a final "<" is kTokLess.
  const char c = text[pos];
  const char next = pos + 1 < text.size() ? text[pos + 1] : '\0';
  switch (c) {
    case '!': return next == '=' ? Simple(kTokNotEqual, pos + 2) : Simple(kTokNot, pos + 1);
    case '<':
      if (next == '=') return Simple(kTokLessEqual, pos + 2);
      // "<>" is a second spelling of not-equal beside "!=".
      if (next == '>') return Simple(kTokNotEqual, pos + 2);
      return Simple(kTokLess, pos + 1);
    case '>': return next == '=' ? Simple(kTokGreaterEqual, pos + 2) : Simple(kTokGreater, pos + 1);
    case '&': return Simple(kTokAnd, pos + 1);
    case '|': return Simple(kTokOr, pos + 1);
    case '(': return Simple(kTokOpen, pos + 1);
    case ')': return Simple(kTokClose, pos + 1);
    case '*': return Simple(kTokTimes, pos + 1);
    case '+': return Simple(kTokPlus, pos + 1);
    case ',': return Simple(kTokComma, pos + 1);
    case '-': return Simple(kTokMinus, pos + 1);
    case '/': return Simple(kTokDivide, pos + 1);
    case '=': return Simple(kTokEqual, pos + 1);
    case '?': return Simple(kTokConditional, pos + 1);
    case '"': {
      // The text runs to the next quote and excludes both quotes: "ab" at 0 ends at 4 with operand
      // ab. A closing quote right after a backslash throws.
      const size_t close = text.find('"', pos + 1);
      if (close == std::string_view::npos || text[close - 1] == '\\')
        ThrowScriptError("Vorzeitiges Stringende: " + std::string(text.substr(pos)));
      ScriptToken token = Simple(kTokText, close + 1);
      token.operand = ScriptWert::OfText(std::string(text.substr(pos + 1, close - pos - 1)));
      return token;
    }
    case '$': {
      // A variable letter after "$" wins over any built-in word with that first letter; the token
      // spans two characters.
      if (ScriptVariableIndex(next) >= 0) {
        ScriptToken token = Simple(kTokVariable, pos + 2);
        token.operand = GetScriptValue(next);
        return token;
      }
      size_t length = 0;
      bool ignored = false;
      const std::optional<BuiltInWord> word = RecognizeBuiltIn(text.substr(pos + 1), length, ignored);
      if (ignored) return Simple(kTokIgnored, pos + 1 + length);
      // An unknown word consumes only the "$".
      if (!word) return Simple(kTokInvalid, pos + 1);
      // For $ROUND, Round is 12 in BuiltInWord, so the code is 19 + 12 = 31 and the token ends 6
      // characters after pos.
      ScriptToken token = Simple(kTokFirstBuiltIn + static_cast<int>(*word), pos + 1 + length);
      token.word = *word;
      return token;
    }
    default: break;
  }
  if (c >= '0' && c <= '9') {
    double value = 0;
    size_t end = WholeNumberEnd(text, pos, value);
    // Fractions and long numbers fall back to the general scanner, whose end is counted from pos.
    if (end == std::string_view::npos) end = pos + qv::ScanNumber(text.substr(pos), value).end;
    ScriptToken token = Simple(kTokNumber, end);
    token.operand = ScriptWert::OfNumber(value);
    return token;
  }
  // Any other character, a blank included, is a one-character invalid token.
  return Simple(kTokInvalid, pos + 1);
}
