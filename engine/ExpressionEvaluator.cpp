/*
 * Evaluates template-language expressions with an operator stack and an operand stack. Each
 * incoming operator reduces at most one pending operator; the rest are reduced at ")" or at the
 * end. Handle dispatches tokens, Close and RunWord finish brackets and built-in words, and
 * Conditional evaluates only the chosen branch of "?:" by recursion. InterpolateText finds "$"
 * items and evaluates each as a variable or through EvalScriptExpression. FormatScriptValue then
 * prints the value, either through a printf spec or as a choice between two texts, and applies the
 * DEZPKT and DEZSEP characters. Errors go through ThrowScriptError after the error frame is
 * pointed at the current item.
 */
#include "engine/ExpressionEvaluator.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <new>
#include <span>

#include "engine/BuiltInWords.h"
#include "engine/RunError.h"
#include "engine/Tokenizer.h"
#include "platform/runtime/Format.h"

namespace {

// Pushing beyond these depths throws the overflow errors in PushOperator and PushOperand, which is
// what keeps InlineStack within its storage.
constexpr size_t kMaxOperators = 20;
constexpr size_t kMaxOperands = 30;
constexpr int kNoPrecedence = -1;
// A field of a text item is at most a line of the 5120-byte line buffer wide.
constexpr int kMaxFieldWidth = 5119;

// Comma ranks lowest, so a separator reduces only a pending operator above it; "(" and built-ins
// rank -1, so the ">=" test in Handle never reduces them and only Close removes them.
int Precedence(int code) {
  switch (code) {
    case kTokComma: return 0;
    case kTokAnd:
    case kTokOr: return 1;
    case kTokGreater:
    case kTokLess:
    case kTokGreaterEqual:
    case kTokLessEqual:
    case kTokEqual:
    case kTokNotEqual: return 2;
    case kTokPlus:
    case kTokMinus: return 3;
    case kTokTimes:
    case kTokDivide: return 4;
    case kTokUnaryPlus:
    case kTokUnaryMinus:
    case kTokNot: return 5;
    default: return kNoPrecedence;  // "(" and built-in words are never reduced
  }
}

// These ranges rely on the token codes from kTokGreater to kTokDivide, and from kTokUnaryPlus to
// kTokNot, being contiguous.
bool IsInfix(int code) { return code >= kTokGreater && code <= kTokDivide; }
bool IsUnary(int code) { return code >= kTokUnaryPlus && code <= kTokNot; }
bool IsBuiltIn(int code) { return code >= kTokFirstBuiltIn && code < kTokIgnored; }

// RunWord compares operandBase with the operand count to tell whether a built-in word received any
// argument at all.
struct PendingOperator {
  int code;
  BuiltInWord word;
  size_t operandBase;  // operands below this were there before the operator
};

// The stacks of an evaluation: their depth is bounded, so they live inside it (an
// expression is evaluated for every statement and item of a run) and take no memory from
// the heap.
template <typename T, size_t kCapacity>
class InlineStack {
 public:
  InlineStack() = default;
  InlineStack(const InlineStack&) = delete;
  InlineStack& operator=(const InlineStack&) = delete;
  // Items are built by placement new into raw bytes, so the destructor must pop them to destroy
  // the values still held; push_back does no bound check of its own.
  ~InlineStack() { Pop(size_); }

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  T& back() { return Items()[size_ - 1]; }
  void push_back(T item) {
    new (Items() + size_) T(std::move(item));
    ++size_;
  }
  void pop_back() { Items()[--size_].~T(); }
  void Pop(size_t count) {
    for (; count > 0; --count) pop_back();
  }
  // The topmost count items, bottom first.
  std::span<T> Top(size_t count) { return {Items() + size_ - count, count}; }

 private:
  // std::launder is needed because the objects live in byte storage created by placement new.
  T* Items() { return std::launder(reinterpret_cast<T*>(storage_)); }

  alignas(T) std::byte storage_[sizeof(T) * kCapacity];
  size_t size_ = 0;
};

// The position of the character that closes the bracket opened just before start, nested
// pairs counted and a backslash hiding the next character; npos when it is missing.
size_t FindClosing(std::string_view text, size_t start, char open, char close) {
  // Example: for "a(b)c)" from 0 with "(" and ")", depth rises to 1 and falls back to 0 at index
  // 3, and index 5 is returned.
  int depth = 0;
  for (size_t i = start; i < text.size(); ++i) {
    if (text[i] == '\\') {
      ++i;
    } else if (text[i] == open) {
      ++depth;
    } else if (text[i] == close) {
      if (depth == 0) return i;
      --depth;
    }
  }
  return std::string_view::npos;
}

class Evaluation {
 public:
  explicit Evaluation(std::string_view text) : text_(text) {}

  // Blanks between tokens are skipped here; after the last token, the pending operators are
  // reduced from the top. Brackets, commas and words left over are dropped without being applied.
  ScriptWert Run() {
    while (pos_ < text_.size()) {
      if (text_[pos_] == ' ') {
        ++pos_;
        continue;
      }
      ScriptToken token = NextScriptToken(text_, pos_);
      pos_ = token.end;
      Handle(token);
    }
    while (!operators_.empty()) {
      const PendingOperator top = PopOperator();
      if (IsInfix(top.code) || IsUnary(top.code)) Apply(top.code);
    }
    // More than one operand left, as in "1 2", means an operator was missing between them.
    if (operands_.size() > 1) ThrowScriptError("Operator-Stack-Unterlauf");
    if (operands_.empty()) ThrowScriptError("Operanden-Stack-Unterlauf");
    return std::move(operands_.back());
  }

 private:
  // Handle receives one token at a time and either pushes it, reduces at most one operator before
  // pushing, or hands brackets and "?" to Close and Conditional.
  void Handle(ScriptToken& token) {
    const int code = token.code;
    if (code == kTokInvalid) ThrowScriptError("Syntaxfehler: " + std::string(text_));
    if (code == kTokIgnored) return;
    if (code == kTokComma) {
      // A comma reduces one pending operator of higher precedence, then stays on the stack as a
      // separator that Close counts.
      if (!operators_.empty() && Precedence(operators_.back().code) > 0) Apply(PopOperator().code);
      PushOperator(code);
    } else if (IsInfix(code)) {
      // An infix token with no operand since the last operator is unary: in "2*-3" the "-" becomes
      // kTokUnaryMinus.
      if (!operandSeen_) {
        PushOperator(code == kTokPlus ? kTokUnaryPlus : code == kTokMinus ? kTokUnaryMinus : code);
      } else {
        // Only one reduction happens per operator. For "a - b * c + d", "+" reduces "b * c" but
        // leaves "-" below, so at the end "+" applies before "-".
        if (!operators_.empty() && Precedence(operators_.back().code) >= Precedence(code)) Apply(PopOperator().code);
        PushOperator(code);
      }
    } else if (code == kTokNot || code == kTokOpen) {
      PushOperator(code);
    } else if (code == kTokClose) {
      Close();
    } else if (IsBuiltIn(code)) {
      while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
      if (pos_ >= text_.size() || text_[pos_] != '(') ThrowScriptError("'(' fehlt");
      ++pos_;
      PushOperator(code, token.word);
    } else if (code == kTokConditional) {
      Conditional();
    } else {
      PushOperand(std::move(token.operand));
    }
  }

  // Pops back to the nearest "(" or built-in word, applying operators and counting commas; setting
  // operandSeen_ makes a following "+" or "-" binary.
  void Close() {
    int separators = 0;
    for (;;) {
      if (operators_.empty()) ThrowScriptError("Operator-Stack-Unterlauf");
      const PendingOperator top = PopOperator();
      if (top.code == kTokOpen) break;
      if (IsBuiltIn(top.code)) {
        RunWord(top, separators);
        break;
      }
      if (top.code == kTokComma) ++separators;
      else Apply(top.code);
    }
    operandSeen_ = true;
  }

  void RunWord(const PendingOperator& word, int separators) {
    // With operands above the base there are separators + 1 arguments, so "$X(1, 2, 3)" passes 3.
    // With none there are zero, and a comma without arguments throws.
    size_t count = 0;
    if (operands_.size() > word.operandBase) {
      count = static_cast<size_t>(separators) + 1;
      if (operands_.size() < word.operandBase + count) ThrowScriptError("Operanden-Stack-Unterlauf");
    } else if (separators > 0) {
      ThrowScriptError("Operanden-Stack-Unterlauf");
    }
    ScriptWert result = ExecuteBuiltIn(word.word, operands_.Top(count));
    operands_.Pop(count);
    PushOperand(std::move(result));
  }

  // "?" of "$B(condition ? first : second)".
  void Conditional() {
    // rest starts just after "?", and close is the ")" that ends the enclosing "$B(" bracket.
    const std::string_view rest = text_.substr(pos_);
    const size_t close = FindClosing(rest, 0, '(', ')');
    size_t colon = std::string_view::npos;
    if (close != std::string_view::npos) {
      int nested = 0;
      // The ":" that belongs to this "?" is searched for: a nested "?" must first consume a ":" of
      // its own, so in "a ? b ? c : d : e" the second ":" is taken.
      for (size_t i = 0; i < close && colon == std::string_view::npos; ++i) {
        if (rest[i] == '\\') ++i;
        else if (rest[i] == '(') i = std::min(FindClosing(rest, i + 1, '(', ')'), close);
        else if (rest[i] == '?') ++nested;
        else if (rest[i] == ':' && nested-- == 0) colon = i;
      }
    }
    if (colon == std::string_view::npos) ThrowScriptError("Fehler in bedingter Auswertung: " + std::string(rest));
    // Reduces what was parsed since "$B(" until the B word is on top, so the condition is the only
    // operand left from that bracket.
    while (operators_.empty() || operators_.back().code != kTokFirstBuiltIn + static_cast<int>(BuiltInWord::B)) {
      if (operators_.empty()) ThrowScriptError("Operator-Stack-Unterlauf");
      const PendingOperator top = PopOperator();
      if (IsInfix(top.code) || IsUnary(top.code)) Apply(top.code);
    }
    const ScriptWert condition = PopOperand();
    if (!condition.IsNumber()) ThrowScriptError("Falscher Datentyp");
    // A nonzero condition picks the text before ":", any other value picks the text up to ")".
    // Only that branch is evaluated, and the B word is then popped.
    const std::string_view chosen = condition.number != 0 ? rest.substr(0, colon) : rest.substr(colon + 1, close - colon - 1);
    ScriptWert value = EvalScriptExpression(chosen);
    PopOperator();
    PushOperand(std::move(value));
    // Resumes after the ")" that closes "$B(", so the untaken branch is never tokenized.
    pos_ += close + 1;
    operandSeen_ = true;
  }

  void Apply(int code) {
    // Unary operators change the top operand in place; unary plus leaves it as it is.
    if (IsUnary(code)) {
      ScriptWert& operand = Top();
      if (!operand.IsNumber()) ThrowScriptError("Falscher Datentyp");
      if (code == kTokUnaryMinus) operand.number = -operand.number;
      else if (code == kTokNot) operand.number = operand.number == 0 ? 1 : 0;
      return;
    }
    if (!IsInfix(code)) ThrowScriptError("Operator existiert nicht");
    const ScriptWert right = PopOperand();
    ScriptWert& left = Top();
    // "+" of two texts concatenates them, limited to kMaxScriptText in total; every other mix of a
    // text and a number throws "Falscher Datentyp".
    if (code == kTokPlus && left.IsText() && right.IsText()) {
      if (left.text.size() + right.text.size() > kMaxScriptText) ThrowScriptError("Text zu lang");
      left = ScriptWert::OfText(left.text + right.text);
      return;
    }
    if (!left.IsNumber() || !right.IsNumber()) ThrowScriptError("Falscher Datentyp");
    const double a = left.number;
    const double b = right.number;
    double result = 0;
    switch (code) {
      // Comparisons and logic yield 1 or 0 as doubles, so their results can be used in further
      // arithmetic.
      case kTokGreater: result = a > b; break;
      case kTokLess: result = a < b; break;
      case kTokGreaterEqual: result = a >= b; break;
      case kTokLessEqual: result = a <= b; break;
      case kTokEqual: result = a == b; break;
      case kTokNotEqual: result = a != b; break;
      case kTokAnd: result = a != 0 && b != 0; break;
      case kTokOr: result = a != 0 || b != 0; break;
      case kTokPlus: result = a + b; break;
      case kTokMinus: result = a - b; break;
      case kTokTimes: result = a * b; break;
      case kTokDivide:
        if (b == 0) ThrowScriptError("Division durch 0");
        result = a / b;
        break;
    }
    left = ScriptWert::OfNumber(FiniteScriptNumber(result));
  }

  void PushOperator(int code, BuiltInWord word = BuiltInWord::B) {
    if (operators_.size() >= kMaxOperators) ThrowScriptError("Operator-Stack-\xDC" "berlauf");
    // operandBase records how many operands exist before this operator, and clearing operandSeen_
    // makes the next "+" or "-" unary.
    operators_.push_back({code, word, operands_.size()});
    operandSeen_ = false;
  }
  PendingOperator PopOperator() {
    if (operators_.empty()) ThrowScriptError("Operator-Stack-Unterlauf");
    const PendingOperator top = operators_.back();
    operators_.pop_back();
    return top;
  }
  void PushOperand(ScriptWert value) {
    // An undefined value is rejected at the moment it enters the stack, so Apply only ever sees
    // numbers and texts.
    if (value.kind == ScriptWert::Undefined) ThrowScriptError("Ung\xFCltiger Operand");
    if (value.IsNumber()) FiniteScriptNumber(value.number);
    if (operands_.size() >= kMaxOperands) ThrowScriptError("Operanden-Stack-\xDC" "berlauf");
    operands_.push_back(std::move(value));
    operandSeen_ = true;
  }
  ScriptWert PopOperand() {
    ScriptWert value = std::move(Top());
    operands_.pop_back();
    return value;
  }
  ScriptWert& Top() {
    if (operands_.empty()) ThrowScriptError("Operanden-Stack-Unterlauf");
    return operands_.back();
  }

  std::string_view text_;
  size_t pos_ = 0;
  bool operandSeen_ = false;
  InlineStack<PendingOperator, kMaxOperators> operators_;
  InlineStack<ScriptWert, kMaxOperands> operands_;
};

// Applies DEZPKT and DEZSEP to a printed number: the first "." becomes the decimal
// character, and separators go between groups of three integer digits, each consuming a
// leading blank or "_" of a padded field.
void ApplyDecimalCharacters(std::string& text) {
  // The decimal character is set before separators are inserted, so find never lands on an
  // inserted separator, even when the separator is ".". A zero character leaves the printed text
  // unchanged.
  const char point = ScriptDecimalPoint();
  const char separator = ScriptThousandsSeparator();
  const size_t dot = text.find('.');
  if (point && dot != std::string::npos) text[dot] = point;
  if (!separator) return;
  const size_t first = text.find_first_of("0123456789");
  if (first == std::string::npos) return;
  size_t end = first;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  size_t consumed = 0;  // fill characters removed from the front so far
  // Example: " 1234567.89" with "," and "." becomes " 1234567,89". The first "." goes into index 5
  // and the leading blank is dropped, giving "1234.567,89"; then a "." goes into index 1, giving
  // "1.234.567,89".
  for (size_t at = end - first; at > 3; at -= 3) {
    text.insert(first + at - 3 - consumed, 1, separator);
    if (text[0] == ' ' || text[0] == '_') {
      text.erase(0, 1);
      ++consumed;
    }
  }
}

struct PrintfSpec {
  bool ok = false;
  std::string flags;
  int width = 0;
  std::optional<int> precision;
};

// Digits of a width or precision; false beyond the widest field.
bool ReadFieldSize(std::string_view spec, size_t& i, int& size) {
  // Digits stop counting once the value exceeds 5119, so the int cannot overflow: "6000" fails at
  // its fourth digit.
  for (; i < spec.size() && spec[i] >= '0' && spec[i] <= '9'; ++i) {
    size = size * 10 + (spec[i] - '0');
    if (size > kMaxFieldWidth) return false;
  }
  return true;
}

// Flags, a width and a precision, nothing else: what a "[...]" suffix may give printf.
PrintfSpec ParsePrintfSpec(std::string_view spec) {
  PrintfSpec parsed;
  size_t i = 0;
  while (i < spec.size() && std::string_view("-+ 0#").find(spec[i]) != std::string_view::npos) parsed.flags += spec[i++];
  if (!ReadFieldSize(spec, i, parsed.width)) return parsed;
  if (i < spec.size() && spec[i] == '.') {
    ++i;
    int precision = 0;
    if (!ReadFieldSize(spec, i, precision)) return parsed;
    parsed.precision = precision;
  }
  parsed.ok = i == spec.size();
  return parsed;
}

// Bytes below 32 count as control bytes, except 10, 13 and 21.
bool IsControl(unsigned char c) { return c < 32 && c != 10 && c != 13 && c != 21; }

// A text in a field: width (negative: left-aligned) and precision count printable
// characters only; control bytes and their "[...]" sequences ride along.
std::string FormatText(const std::string& text, std::string_view spec) {
  std::string_view rest = spec;
  // The leading "-" is taken as left alignment before parsing, so any further flag is an error.
  // For "abc", "5" gives "  abc" and "-5.2" gives "ab   ".
  const bool left = !rest.empty() && rest[0] == '-';
  if (left) rest.remove_prefix(1);
  const PrintfSpec parsed = ParsePrintfSpec(rest);
  if (!parsed.ok || !parsed.flags.empty()) ThrowScriptError("Syntaxfehler: " + std::string(spec));
  std::string out;
  int counted = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (IsControl(c)) {
      out += text[i];
      // A control byte followed by "[" carries everything up to the "]", or to the end of the
      // text, along uncounted.
      if (i + 1 < text.size() && text[i + 1] == '[') {
        const size_t close = text.find(']', i + 1);
        const size_t stop = close == std::string::npos ? text.size() : close + 1;
        out.append(text, i + 1, stop - i - 1);
        i = stop - 1;
      }
      continue;
    }
    if (parsed.precision && counted >= *parsed.precision) break;
    out += text[i];
    ++counted;
  }
  const int padding = parsed.width > counted ? parsed.width - counted : 0;
  return left ? out + std::string(padding, ' ') : std::string(padding, ' ') + out;
}

// A number without a format: two decimals when it has a fraction, else none, written
// directly as printf would ("%.2f", "%.0f").
std::string PlainNumber(double number) {
  // Example: 2.5 prints as "2.50" and 3 as "3".
  const bool fraction = number != std::floor(number);
  char digits[400];  // the longest fixed form: 309 integer digits, a sign, the point and two decimals
  const char* end = std::to_chars(digits, digits + sizeof digits, number, std::chars_format::fixed, fraction ? 2 : 0).ptr;
  return std::string(digits, static_cast<size_t>(end - digits));
}

std::string FormatNumber(double number, std::optional<std::string_view> format) {
  std::string printed;
  if (!format) {
    printed = PlainNumber(number);
  } else {
    // Split at the first ".", ":" or "|" outside nested brackets.
    size_t split = std::string_view::npos;
    int depth = 0;
    for (size_t i = 0; i < format->size() && split == std::string_view::npos; ++i) {
      const char c = (*format)[i];
      if (c == '\\') ++i;
      else if (c == '[') ++depth;
      else if (c == ']') --depth;
      else if (depth == 0 && (c == '.' || c == ':' || c == '|')) split = i;
    }
    // A "." split means a printf spec. With ":", the first text is taken only when the number
    // equals 1; with "|", it is taken when the number is nonzero. The chosen text is itself
    // interpolated and skips the decimal characters.
    if (split != std::string_view::npos && (*format)[split] != '.') {
      const std::string_view first = format->substr(0, split);
      const std::string_view second = format->substr(split + 1);
      const bool takeFirst = (*format)[split] == ':' ? number == 1 : number != 0;
      return InterpolateText(takeFirst ? first : second, CurrentErrorFrame().position);
    }
    // Only the first four characters form the spec, so "8.2" prints through "%8.2lf".
    const std::string_view spec = format->substr(0, 4);
    const PrintfSpec parsed = ParsePrintfSpec(spec);
    std::optional<std::string> result;
    if (parsed.ok) result = qv::TryFormat("%" + std::string(spec) + "lf", number);
    if (!result) ThrowScriptError("Syntaxfehler: " + std::string(*format));
    printed = std::move(*result);
  }
  ApplyDecimalCharacters(printed);
  return printed;
}

}  // namespace

std::string FormatScriptValue(const ScriptWert& value, std::optional<std::string_view> format) {
  // Numbers are always formatted, even without a format; texts pass unchanged unless a format is
  // given.
  if (value.IsNumber()) return FormatNumber(FiniteScriptNumber(value.number), format);
  if (!format) return value.text;
  return FormatText(value.text, *format);
}

ScriptWert EvalScriptExpression(std::string_view text) {
  // Example: an empty text returns 0 without building an Evaluation.
  if (text.empty()) return ScriptWert::OfNumber(0);
  const ScriptNesting nesting;
  return Evaluation(text).Run();
}

void ExecScriptStatement(std::string_view line, std::string_view position) {
  // The frame is set first, so every error raised from this line reports this position and text.
  ScriptErrorFrame& frame = CurrentErrorFrame();
  frame.position = position;
  frame.text = line;
  size_t start = line.find_first_not_of(" \t");
  if (start == std::string_view::npos) return;
  const size_t afterFirst = line.find_first_not_of(" \t", start + 1);
  // It is an assignment only when the second non-blank character is "=", so "x = 1" assigns, while
  // "ab = 1" is evaluated as an expression.
  if (afterFirst != std::string_view::npos && line[afterFirst] == '=') {
    const char letter = line[start];
    if (ScriptVariableIndex(letter) < 0) ThrowScriptError("kein Variablenname");
    SetScriptValue(letter, EvalScriptExpression(line.substr(afterFirst + 1)));
    return;
  }
  EvalScriptExpression(line.substr(start));
}

std::string InterpolateText(std::string_view text, std::string_view position) {
  const ScriptNesting nesting;
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const size_t dollar = text.find('$', i);
    if (dollar == std::string_view::npos) {
      out += text.substr(i);
      break;
    }
    // A "$" behind a backslash is kept as it is, with its backslash.
    const bool escaped = dollar > i && text[dollar - 1] == '\\';
    out += text.substr(i, dollar + (escaped ? 1 : 0) - i);
    i = dollar;
    if (escaped) {
      ++i;
      continue;
    }
    const size_t itemStart = i;
    size_t valueEnd;
    // "$" followed by a variable letter is a two-character item; anything else must be a built-in
    // word followed by its bracket. A word that is ignored drops just the "$" and the word.
    bool variable = i + 1 < text.size() && ScriptVariableIndex(text[i + 1]) >= 0;
    if (variable) {
      valueEnd = i + 2;
    } else {
      size_t length = 0;
      bool ignored = false;
      const std::optional<BuiltInWord> word = RecognizeBuiltIn(text.substr(i + 1), length, ignored);
      CurrentErrorFrame().Set(position, text.substr(i));
      if (ignored) {
        i += 1 + length;
        continue;
      }
      if (!word) ThrowScriptError("Syntaxfehler: " + std::string(text.substr(i)));
      size_t open = i + 1 + length;
      while (open < text.size() && text[open] == ' ') ++open;
      if (open >= text.size() || text[open] != '(') ThrowScriptError("'(' fehlt");
      const size_t close = FindClosing(text, open + 1, '(', ')');
      if (close == std::string_view::npos) ThrowScriptError("')'fehlt");
      valueEnd = close + 1;
    }
    std::optional<std::string_view> format;
    size_t itemEnd = valueEnd;
    // An optional "[...]" directly after the value is the format, with nested brackets counted.
    if (valueEnd < text.size() && text[valueEnd] == '[') {
      const size_t close = FindClosing(text, valueEnd + 1, '[', ']');
      CurrentErrorFrame().Set(position, text.substr(itemStart));
      if (close == std::string_view::npos) ThrowScriptError("Formatangabe: ']' fehlt");
      format = text.substr(valueEnd + 1, close - valueEnd - 1);
      itemEnd = close + 1;
    }
    const std::string_view item = text.substr(itemStart, itemEnd - itemStart);
    CurrentErrorFrame().Set(position, item);
    // The expression includes the "$" and the word so the tokenizer sees the built-in, but it
    // excludes the format. The frame is set again afterwards, so formatting errors point at this
    // item whatever nested evaluation left in it.
    const ScriptWert value =
        variable ? GetScriptValue(text[itemStart + 1]) : EvalScriptExpression(text.substr(itemStart, valueEnd - itemStart));
    CurrentErrorFrame().Set(position, item);
    out += FormatScriptValue(value, format);
    i = itemEnd;
  }
  return out;
}
