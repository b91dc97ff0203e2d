#include "shell/MsgPipeToStatus.h"

#include <cstdlib>
#include <string>

#include "platform/system/Clock.h"
#include "platform/win32/Message.h"
#include "platform/win32/Paint.h"
#include "platform/win32/WindowAttributes.h"

namespace {

constexpr UINT kSetPaneText = WM_USER + 1;
constexpr WPARAM kPaneNoBorders = 0x100;
constexpr size_t kTextMax = 1535;

int& PaneOverride() {
  static int pane = -1;
  return pane;
}

std::string& ShownText() {
  static std::string text;
  return text;
}

// The distance of two tick counts in either direction, across wrap-around.
DWORD TickDistance(DWORD a, DWORD b) {
  const DWORD forward = a - b;
  const DWORD backward = b - a;
  return forward < backward ? forward : backward;
}

}  // namespace

CMsgPipeToStatus::CMsgPipeToStatus(HWND target, int pane) : CMsgPipeBase(kChannel), target_(target), pane_(pane) {}

CMsgPipeToStatus::~CMsgPipeToStatus() {
  if (target_ != nullptr) ShowStatusText({});
}

void CMsgPipeToStatus::Attach(HWND target, int pane) {
  target_ = target;
  pane_ = pane;
  ShowStatusText({});
}

int32_t CMsgPipeToStatus::Put(CMSGPacket& packet) {
  if (target_ == nullptr) return -1;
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
  ShownText().assign(text.substr(0, kTextMax));
  if (target_ == nullptr) return;
  if (pane != 0) {
    SendMessage(target_, kSetPaneText, static_cast<WPARAM>(pane) | kPaneNoBorders,
                reinterpret_cast<LPARAM>(ShownText().c_str()));
  } else {
    SetWindowText(target_, ShownText().c_str());
  }
  UpdateWindow(target_);
}

void SetStatusPaneOverride(int pane) { PaneOverride() = pane; }

std::string_view GetShownStatusText() { return ShownText(); }
