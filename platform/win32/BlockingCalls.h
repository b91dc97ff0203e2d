#pragma once
// Calls that would wait for the user (a message box, a popup menu, a file dialog,
// a wait with nothing to wait for). Headless, each asks the installed responder
// (a test script, the automation endpoint); without one, or when it has no answer,
// the call takes its default. Every call is recorded with its answer.

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/WindowTypes.h"

namespace qv {

struct BlockingChoice {
  int id = 0;
  std::string label;
};

struct BlockingCall {
  std::string kind;  // "MessageBox", "TrackPopupMenu", "WaitMessage", ...
  HWND owner = nullptr;
  std::string caption;
  std::string text;
  UINT flags = 0;    // MB_ or TPM_ flags as given
  std::vector<BlockingChoice> choices;
  int defaultId = 0;
  std::string defaultText;
};

struct BlockingAnswer {
  int id = 0;
  std::string text;
};

class Responder {
 public:
  virtual ~Responder() = default;
  // An answer, or nothing to let the call take its default.
  virtual std::optional<BlockingAnswer> Answer(const BlockingCall& call) = 0;
};

// Installs the responder (null: none). It must outlive its use.
void SetResponder(Responder* responder);

struct BlockingCallRecord {
  BlockingCall call;
  BlockingAnswer answer;
  bool tookDefault = false;
};

// The responder's answer, or the default when there is none or when it names no
// offered choice.
BlockingAnswer AskResponder(const BlockingCall& call);
// Takes the default without asking.
BlockingAnswer RecordDefaultAnswer(const BlockingCall& call);
const std::vector<BlockingCallRecord>& BlockingCallLog();
void ClearBlockingCallLog();

}  // namespace qv
