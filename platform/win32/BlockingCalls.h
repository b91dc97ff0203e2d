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

// Shows a blocking call to the user when no responder is installed: the display
// back end runs message boxes as modal dialogs. Nothing: the call takes its default.
class BlockingPresenter {
 public:
  virtual ~BlockingPresenter() = default;
  virtual std::optional<BlockingAnswer> Present(const BlockingCall& call) = 0;
};

// Installs the presenter (null: none). It must outlive its use.
void SetBlockingPresenter(BlockingPresenter* presenter);
// Whether blocking calls are shown to the user: a presenter and no responder.
// Popup menus are then tracked live (PopupMenu.h).
bool ShownLive();

struct BlockingCallRecord {
  BlockingCall call;
  BlockingAnswer answer;
  bool tookDefault = false;
};

// The responder's answer, or the default when there is none or when it names no
// offered choice; without a responder the presenter's answer, where it shows the call.
BlockingAnswer AskResponder(const BlockingCall& call);
// Takes the default without asking.
BlockingAnswer RecordDefaultAnswer(const BlockingCall& call);
const std::vector<BlockingCallRecord>& BlockingCallLog();
void ClearBlockingCallLog();

}  // namespace qv
