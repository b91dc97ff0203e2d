#include "engine/RunError.h"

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

void ThrowScriptError(std::string_view message) {
  const ScriptErrorFrame& frame = CurrentErrorFrame();
  std::string text = "Position " + frame.position + ": ";
  text.append(message).append("\n").append(frame.text);
  ThrowRunError(kHelpScriptError, text);
}
