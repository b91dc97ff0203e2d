/*
 * Gives windowless objects timers. Each object registers a Slot in the hidden window's table, and
 * its timer id is the slot number plus 0xFFFF. The window's WM_TIMER handler maps the id back to
 * the slot and calls the owner's OnTimer. An object takes a slot only if the window exists when
 * the object is constructed.
 */
#include "base/ZANTimedObject.h"

#include <vector>

#include "platform/mfc/WinThread.h"
#include "platform/mfc/Wnd.h"

namespace {

// Slot n runs timer n + 0xFFFF.
constexpr UINT_PTR kTimerIdBase = 0xFFFF;

}  // namespace

struct CZANTimedObject::Slot {
  int number = 0;
  int intervalMs = 0;
  CZANTimedObject* owner = nullptr;
};

namespace {

class CZANTimedObject_ImplWnd : public CWnd {
 public:
  std::vector<CZANTimedObject::Slot*> slots;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_TIMER) return CWnd::WindowProc(message, wParam, lParam);
    const UINT_PTR id = wParam;
    // Ids up to 0xFFFF, or beyond the table, belong to no slot; a freed slot is null and is
    // skipped.
    if (id <= kTimerIdBase || id - kTimerIdBase > slots.size()) return 0;
    if (CZANTimedObject::Slot* slot = slots[id - kTimerIdBase - 1]) slot->owner->OnTimer();
    return 0;
  }
};

CZANTimedObject_ImplWnd*& TimerWindow() {
  static CZANTimedObject_ImplWnd* window = nullptr;
  return window;
}

}  // namespace

CZANTimedObject::CZANTimedObject() : slot_(std::make_unique<Slot>()) {
  slot_->owner = this;
  if (CZANTimedObject_ImplWnd* window = TimerWindow()) {
    window->slots.push_back(slot_.get());
    // The third object registered gets number 3 and timer id 0x10002.
    slot_->number = static_cast<int>(window->slots.size());
  }
}

CZANTimedObject::~CZANTimedObject() {
  CZANTimedObject_ImplWnd* window = TimerWindow();
  if (slot_->number == 0 || !window) return;
  window->KillTimer(slot_->number + kTimerIdBase);
  // Trailing null entries are trimmed so that later objects can reuse those numbers; a hole in the
  // middle stays null.
  window->slots[slot_->number - 1] = nullptr;
  while (!window->slots.empty() && !window->slots.back()) window->slots.pop_back();
}

void CZANTimedObject::SetTimer(int intervalMs) {
  slot_->intervalMs = intervalMs;
  if (CZANTimedObject_ImplWnd* window = TimerWindow(); window && slot_->number != 0)
    window->SetTimer(slot_->number + kTimerIdBase, static_cast<UINT>(intervalMs));
}

int CZANTimedObject::GetSlot() const { return slot_->number; }

bool CreateTimerWindow() {
  if (TimerWindow()) return true;
  CWnd* main = AfxGetMainWnd();
  if (!main || !main->m_hWnd) return false;
  auto window = std::make_unique<CZANTimedObject_ImplWnd>();
  if (!window->CreateEx(0, nullptr, "CZANTimedObject_ImplWnd", WS_CHILD | WS_DISABLED, 0, 0, 0, 0, main->m_hWnd,
                        nullptr))
    return false;
  TimerWindow() = window.release();
  return true;
}

void DestroyTimerWindow() {
  delete TimerWindow();  // the window goes with its object
  TimerWindow() = nullptr;
}
