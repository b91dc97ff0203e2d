#include "shell/MsgPipeToStatus.h"

#include <cstdlib>
#include <string>
#include <vector>

#include "base/DecideBar.h"
#include "platform/system/Clock.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/WindowAttributes.h"

namespace {

constexpr UINT kSetPaneText = WM_USER + 1;
constexpr WPARAM kPaneNoBorders = 0x100;
constexpr size_t kTextMax = 1535;
// The decision bar has room for this many buttons.
constexpr size_t kMaxChoices = 16;

int& PaneOverride() {
  static int pane = -1;
  return pane;
}

// The text every status sink showed last. A fixed buffer, as the user-interface thread
// reads it through a message another thread posted.
char* ShownText() {
  static char text[kTextMax + 1] = {};
  return text;
}

// What the user-interface thread is asked to do with a posted status text.
constexpr WORD kFunctionShowText = 102;

// The distance of two tick counts in either direction, across wrap-around.
DWORD TickDistance(DWORD a, DWORD b) {
  const DWORD forward = a - b;
  const DWORD backward = b - a;
  return forward < backward ? forward : backward;
}

}  // namespace

CMsgPipeToStatus::CMsgPipeToStatus(HWND target, int pane) : CMsgPipeBase(kChannel) { Bind(target, pane); }

CMsgPipeToStatus::~CMsgPipeToStatus() {
  if (target_ != nullptr) ShowStatusText({});
}

void CMsgPipeToStatus::Attach(HWND target, int pane) {
  Bind(target, pane);
  ShowStatusText({});
}

void CMsgPipeToStatus::Bind(HWND target, int pane) {
  target_ = target;
  pane_ = pane;
  uiThread_ = qv::CurrentThreadPostBox();
  mainWindow_ = target != nullptr ? GetAncestor(target, GA_ROOT) : nullptr;
  functionMessage_ = RegisterWindowMessage("zanFunktion");
}

int32_t CMsgPipeToStatus::Put(CMSGPacket& packet) {
  if (target_ == nullptr) return -1;
  std::vector<std::string_view> choices = NonEmptyChoices(std::string_view(packet.choices));
  if (choices.size() > kMaxChoices) choices.resize(kMaxChoices);
  if (!choices.empty() && packet.answer == -1) {
    const int chosen = CDecideBar(target_, packet.text).DoModal(choices, packet.defaultIndex + 1);
    if (chosen > 0) packet.answer = chosen - 1;
  }
  if (packet.answer == -1) packet.answer = packet.defaultIndex;
  const DWORD now = GetTickCount();
  if (KindToRank(packet.kind) >= KindToRank(shownKind_) || TickDistance(now, shownAt_) >= kKeepMs) {
    ShowStatusText(std::string_view(packet.GetTextWithAnswer()));
    shownKind_ = packet.kind;
    shownAt_ = now;
  }
  return packet.answer;
}

void CMsgPipeToStatus::ShowStatusText(std::string_view text) {
  const int pane = PaneOverride() >= 0 ? PaneOverride() : pane_;
  ShownText()[text.copy(ShownText(), kTextMax)] = '\0';
  if (target_ == nullptr) return;
  if (qv::CurrentThreadPostBox() != uiThread_) {
    // The status bar belongs to the user-interface thread: its main window shows the text.
    uiThread_->Post(mainWindow_, functionMessage_, MAKEWPARAM(kFunctionShowText, static_cast<WORD>(pane)),
                    reinterpret_cast<LPARAM>(ShownText()));
    return;
  }
  if (pane != 0) {
    SendMessage(target_, kSetPaneText, static_cast<WPARAM>(pane) | kPaneNoBorders,
                reinterpret_cast<LPARAM>(ShownText()));
  } else {
    SetWindowText(target_, ShownText());
  }
  UpdateWindow(target_);
}

void SetStatusPaneOverride(int pane) { PaneOverride() = pane; }

std::string_view GetShownStatusText() { return ShownText(); }
