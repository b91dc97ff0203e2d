#pragma once
// The error that ends a template run (or a fee lookup) without ending the program: its text
// is finished text for the user, shown with the help topic it names.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/mfc/String.h"

// Help topics of the run errors.
inline constexpr int32_t kHelpScriptError = 30191;
inline constexpr int32_t kHelpOutputCreate = 30182;
inline constexpr int32_t kHelpOutputDepth = 30183;
inline constexpr int32_t kHelpOutputSpaces = 30185;
inline constexpr int32_t kHelpTableMissing = 30188;
inline constexpr int32_t kHelpTableLookup = 30369;

class CScriptRunError {
 public:
  CScriptRunError(CString text, int32_t helpId) : text_(std::move(text)), helpId_(helpId) {}
  const CString& GetText() const { return text_; }
  int32_t GetHelpId() const { return helpId_; }

 private:
  CString text_;
  int32_t helpId_;
};

[[noreturn]] inline void ThrowRunError(int32_t helpId, std::string_view text) {
  throw CScriptRunError(CString(text), helpId);
}

// Script errors are framed by the position being run and the text being evaluated:
// "Position <name>: <message>\n<text>".
struct ScriptErrorFrame {
  std::string position;
  std::string text;

  // Keeps the strings' buffers: the frame is set for every item a run evaluates.
  void Set(std::string_view newPosition, std::string_view newText) {
    position.assign(newPosition);
    text.assign(newText);
  }
};
ScriptErrorFrame& CurrentErrorFrame();
[[noreturn]] void ThrowScriptError(std::string_view message);
// The framed error without throwing it.
CScriptRunError ScriptError(std::string_view message);
// The number, or the script error "Ergebnis ist keine endliche Zahl" for infinity and NaN
// ($SQRT(0 - 1), an overflow), which would print and book as if they were amounts.
double FiniteScriptNumber(double number);

// One limit for every nesting of the template language: positions calling positions, an
// expression evaluated inside another (conditionals, table cells, words and format texts in
// output texts) and template files including template files. Deeper, a run ends with the
// framed run error "Rekursionstiefe zu groß" (a load with an error message) instead of
// overflowing the stack.
inline constexpr int kMaxScriptNesting = 100;
// Within the depth a position may still call others many times each: the calls of one run
// (or of one expression evaluated outside a run) are limited too, beyond them the framed
// run error "Zu viele Positionsaufrufe". The demo documents make about a hundred.
inline constexpr int64_t kMaxPositionCalls = 100000;
// A text the language joins ("+") is at most this long ("Text zu lang"): doubling a text
// statement by statement would otherwise take all memory.
inline constexpr size_t kMaxScriptText = 65535;

// Counts one level of the run's nesting for its lifetime; the outermost level starts the
// count of position calls.
class ScriptNesting {
 public:
  ScriptNesting();
  ScriptNesting(const ScriptNesting&) = delete;
  ScriptNesting& operator=(const ScriptNesting&) = delete;
  ~ScriptNesting();
};
// Counts a position call against the limit.
void CountPositionCall();

// Shows the error (kind error) with its help topic through the calling thread's pipe.
void ReportRunError(const CScriptRunError& error);
