/*
 * Reports run errors through the thread's message pipe and builds framed script errors from one
 * process-wide frame. It also keeps the nesting depth and the position-call count that every
 * ScriptNesting level shares.
 */
#include "engine/RunError.h"

#include <cmath>

#include "base/MsgPipe.h"

void ReportRunError(const CScriptRunError& error) {
  CMsgPipeHandler& pipe = CTMsgPipeHandler::GetCurrent();
  pipe.SetHelpId(error.GetHelpId());
  pipe.EmitText(MSG_ERROR, error.GetText());
}

ScriptErrorFrame& CurrentErrorFrame() {
  static ScriptErrorFrame frame;
  return frame;
}

CScriptRunError ScriptError(std::string_view message) {
  const ScriptErrorFrame& frame = CurrentErrorFrame();
  std::string text = "Position " + frame.position + ": ";
  text.append(message).append("\n").append(frame.text);
  return CScriptRunError(CString(text), kHelpScriptError);
}

void ThrowScriptError(std::string_view message) { throw ScriptError(message); }

double FiniteScriptNumber(double number) {
  if (!std::isfinite(number)) ThrowScriptError("Ergebnis ist keine endliche Zahl");
  return number;
}

namespace {
int nesting = 0;
int64_t positionCalls = 0;
}  // namespace

ScriptNesting::ScriptNesting() {
  // The check comes before the increment, so a throw leaves the depth unchanged; the destructor
  // never runs for a throwing constructor, so there is nothing to undo.
  if (nesting >= kMaxScriptNesting) ThrowScriptError("Rekursionstiefe zu gro\xDF");
  if (nesting == 0) positionCalls = 0;
  ++nesting;
}

ScriptNesting::~ScriptNesting() { --nesting; }

void CountPositionCall() {
  if (++positionCalls > kMaxPositionCalls) ThrowScriptError("Zu viele Positionsaufrufe");
}
