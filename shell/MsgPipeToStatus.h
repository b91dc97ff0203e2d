#pragma once
// The message pipe's sink for status lines and notes: shows the text in a pane of the
// main frame's status bar. A text of lower rank does not replace a shown one for 3000 ms.
// An unanswered question's choices are offered on the status area's decision bar.

#include <cstdint>
#include <memory>
#include <string_view>

#include "base/MsgPipeBase.h"
#include "platform/runtime/WinTypes.h"
#include "platform/win32/ThreadPostBox.h"
#include "platform/win32/WindowTypes.h"

class CMsgPipeToStatus : public CMsgPipeBase {
 public:
  static constexpr int32_t kChannel = 2;
  static constexpr DWORD kKeepMs = 3000;

  CMsgPipeToStatus(HWND target = nullptr, int pane = 0);
  ~CMsgPipeToStatus() override;

  // Binds the sink to the window and pane and clears the shown text.
  void Attach(HWND target, int pane);

  // Without a target -1 and nothing is shown; otherwise the answer (the default index
  // for an unanswered message).
  int32_t Put(CMSGPacket& packet) override;

  // Puts the text into the pane (the override's when set): pane 0 is the window text,
  // others get WM_USER+1 with the pane and 0x100. From another thread the text is posted
  // to the main window instead, as "zanFunktion" with the pane in the high word of wParam
  // and 102 in its low word.
  void ShowStatusText(std::string_view text);

 private:
  // On the user-interface thread.
  void Bind(HWND target, int pane);

  HWND target_ = nullptr;
  int pane_ = 0;
  std::shared_ptr<qv::ThreadPostBox> uiThread_;
  HWND mainWindow_ = nullptr;
  UINT functionMessage_ = 0;
  DWORD shownAt_ = 0;
  int32_t shownKind_ = 0;
};

// A pane for every status sink in place of its own; -1 for none.
void SetStatusPaneOverride(int pane);
// The text the status sinks showed last.
std::string_view GetShownStatusText();
