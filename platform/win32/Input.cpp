#include "platform/win32/Input.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <deque>
#include <iterator>
#include <utility>

#include "platform/system/Clock.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Message.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Rect.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/WindowTree.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

using qv::detail::FindWindowRecord;

namespace {

// A key, the mouse, or a change of the key state without a message (a modifier the window
// system says came up or went down while another window held the keyboard).
enum class InputKind { Key, Mouse, KeyState };

struct InputEvent {
  InputKind kind = InputKind::Key;
  UINT message = 0;  // key: WM_KEYDOWN/UP or WM_SYSKEYDOWN/UP; mouse: WM_MOUSEMOVE or a button message;
                     // key state: WM_KEYDOWN or WM_KEYUP
  UINT code = 0;     // virtual key or mouse button
  LPARAM keyData = 0;
  POINT screen;
  uint64_t time = 0;  // on the kernel's clock: when the input was made, the message's time
};

struct ClickRecord {
  HWND window = nullptr;
  UINT button = 0;
  uint64_t time = 0;
  POINT screen;
};

// The last input the window system stamped: its stamp and the kernel's time of it.
struct StampTie {
  DWORD stamped = 0;
  uint64_t time = 0;
};

struct InputState {
  std::deque<InputEvent> events;
  std::array<bool, 256> injectedDown{};  // keys as delivered so far, for the lParam bits
  POINT cursor;
  ClickRecord lastClick;
  std::optional<StampTie> tie;
};

InputState& State() {
  return qv::TheKernel().Part<InputState>();
}


bool Injected(UINT key) { return State().injectedDown[key & 0xFF]; }

uint64_t Now() { return qv::CurrentClock().NowMs(); }

// The kernel's time of input the window system stamped on its own clock: the first such
// input is taken as made now, each later one as many milliseconds after the one before as
// their stamps lie apart (they wrap at 32 bits), but never after now, so a tie made while
// the program was busy corrects itself with the next input.
uint64_t KernelTimeOf(DWORD stamped) {
  InputState& state = State();
  const uint64_t now = Now();
  uint64_t time = now;
  if (state.tie) {
    const int64_t after = static_cast<int32_t>(stamped - state.tie->stamped);
    time = static_cast<uint64_t>(std::clamp<int64_t>(static_cast<int64_t>(state.tie->time) + after, 0,
                                                      static_cast<int64_t>(now)));
  }
  state.tie = StampTie{stamped, time};
  return time;
}

void QueueKey(UINT key, bool down, bool extended, BYTE packetCharacter) {
  InputState& state = State();
  const bool wasDown = Injected(key);
  if (key != VK_PACKET) state.injectedDown[key & 0xFF] = down;
  const bool alt = Injected(VK_MENU);
  const bool system = (alt && !Injected(VK_CONTROL)) || key == VK_F10 || key == VK_MENU;
  const UINT scan = key == VK_PACKET ? packetCharacter : MapVirtualKey(key, MAPVK_VK_TO_VSC);
  LPARAM data = 1 | (static_cast<LPARAM>(scan & 0xFF) << 16);
  if (extended) data |= KF_EXTENDED_BIT;
  if (alt) data |= KF_ALTDOWN_BIT;
  if (!down || wasDown) data |= KF_REPEAT_BIT;
  if (!down) data |= KF_UP_BIT;
  InputEvent event;
  event.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  event.code = key;
  event.keyData = data;
  event.time = Now();
  state.events.push_back(event);
}

UINT ButtonMessage(UINT button, bool down) {
  switch (button) {
    case VK_RBUTTON: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
    case VK_MBUTTON: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
    default: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
  }
}

bool IsButtonDown(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

WPARAM MouseKeys() {
  WPARAM keys = 0;
  if (qv::IsKeyDown(VK_LBUTTON)) keys |= MK_LBUTTON;
  if (qv::IsKeyDown(VK_RBUTTON)) keys |= MK_RBUTTON;
  if (qv::IsKeyDown(VK_MBUTTON)) keys |= MK_MBUTTON;
  if (qv::IsKeyDown(VK_SHIFT)) keys |= MK_SHIFT;
  if (qv::IsKeyDown(VK_CONTROL)) keys |= MK_CONTROL;
  return keys;
}

std::optional<MSG> KeyMessage(const InputEvent& event) {
  MSG msg;
  msg.message = event.message;
  msg.wParam = event.code;
  msg.lParam = event.keyData;
  msg.hwnd = GetFocus();
  if (!msg.hwnd) {
    msg.hwnd = GetActiveWindow();
    if (msg.message == WM_KEYDOWN) msg.message = WM_SYSKEYDOWN;
    if (msg.message == WM_KEYUP) msg.message = WM_SYSKEYUP;
  }
  // A window a modal loop disabled takes no keys: with the focus gone, the active window
  // may be the disabled owner before the loop's window is shown (Alt+F4 would close it).
  if (!msg.hwnd || !IsWindowEnabled(GetAncestor(msg.hwnd, GA_ROOT))) return std::nullopt;
  return msg;
}

bool InClientArea(HWND window, POINT client) {
  RECT area;
  GetClientRect(window, &area);
  return PtInRect(&area, client);
}

// Judged by the times the presses were made, not read: a program busy with the first press
// still sees a quick second one as its double click.
bool IsDoubleClick(HWND window, const InputEvent& event) {
  const ClickRecord& last = State().lastClick;
  const auto* record = FindWindowRecord(window);
  if (!record || !(record->windowClass->style & CS_DBLCLKS)) return false;
  return last.window == window && last.button == event.code && event.time >= last.time &&
         event.time - last.time <= GetDoubleClickTime() &&
         std::abs(last.screen.x - event.screen.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
         std::abs(last.screen.y - event.screen.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
}

// Activation by a button press; false when the press is to be dropped.
bool ActivateByClick(HWND target, UINT message) {
  const HWND top = GetAncestor(target, GA_ROOT);
  if (GetCapture() || top == GetActiveWindow()) return true;
  const LRESULT answer =
      SendMessage(target, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(HTCLIENT, static_cast<WORD>(message)));
  if (answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) qv::detail::ActivateWindow(top, WA_CLICKACTIVE);
  return answer != MA_ACTIVATEANDEAT && answer != MA_NOACTIVATEANDEAT;
}

// The message of a mouse event; with remove, its effects take place. Null when
// the event goes to no window.
std::optional<MSG> MouseMessage(const InputEvent& event, bool remove) {
  if (remove && qv::detail::FollowScrollBar(event.message, event.screen)) return std::nullopt;
  HWND target = GetCapture();
  if (!target) target = WindowFromPoint(event.screen);
  if (!target) return std::nullopt;
  if (const HWND root = GetAncestor(target, GA_ROOT); !GetCapture() && !IsWindowEnabled(root)) {
    // A window a modal loop disabled takes no input; a press brings the loop's window forward.
    if (remove && IsButtonDown(event.message)) qv::ActivateModalWindowOver(root);
    return std::nullopt;
  }
  if (remove && IsButtonDown(event.message) && !ActivateByClick(target, event.message)) return std::nullopt;
  if (!FindWindowRecord(target)) return std::nullopt;
  if (event.message == WM_MOUSEWHEEL) {
    MSG msg;
    msg.hwnd = target;
    msg.message = WM_MOUSEWHEEL;
    msg.lParam = MAKELPARAM(static_cast<WORD>(event.screen.x), static_cast<WORD>(event.screen.y));
    return msg;
  }
  POINT client = event.screen;
  ScreenToClient(target, &client);
  if (!GetCapture() && !InClientArea(target, client)) {
    if (remove && event.message == WM_LBUTTONDOWN) qv::detail::PressScrollBar(target, event.screen);
    return std::nullopt;
  }
  MSG msg;
  msg.hwnd = target;
  msg.message = event.message;
  if (IsButtonDown(event.message)) {
    if (IsDoubleClick(target, event)) {
      msg.message = event.message + (WM_LBUTTONDBLCLK - WM_LBUTTONDOWN);
      if (remove) State().lastClick = {};
    } else if (remove) {
      State().lastClick = {target, event.code, event.time, event.screen};
    }
  }
  msg.lParam = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
  return msg;
}

}  // namespace

namespace qv::input {

void KeyDown(UINT key, bool extended) { QueueKey(key, true, extended, 0); }

void KeyUp(UINT key, bool extended) { QueueKey(key, false, extended, 0); }

void PressKey(UINT key, bool extended) {
  KeyDown(key, extended);
  KeyUp(key, extended);
}

void PressKeyWith(std::initializer_list<UINT> modifiers, UINT key, bool extended) {
  for (UINT modifier : modifiers) KeyDown(modifier);
  PressKey(key, extended);
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) KeyUp(*it);
}

void TypeText(std::string_view text) {
  for (char ch : text) {
    const std::optional<detail::KeyStroke> stroke = detail::KeyForCharacter(ch);
    if (!stroke) {
      QueueKey(VK_PACKET, true, false, static_cast<BYTE>(ch));
      QueueKey(VK_PACKET, false, false, static_cast<BYTE>(ch));
    } else if (stroke->altGr) {
      PressKeyWith({VK_CONTROL, VK_MENU}, stroke->key);
    } else if (stroke->shift) {
      PressKeyWith({VK_SHIFT}, stroke->key);
    } else {
      PressKey(stroke->key);
    }
  }
}

void SyncModifiers(HeldModifiers held) {
  InputState& state = State();
  const std::pair<UINT, bool> modifiers[] = {{VK_SHIFT, held.shift}, {VK_CONTROL, held.control}, {VK_MENU, held.alt}};
  for (const auto& [key, down] : modifiers) {
    if (Injected(key) == down) continue;
    state.injectedDown[key] = down;
    InputEvent event;
    event.kind = InputKind::KeyState;
    event.message = down ? WM_KEYDOWN : WM_KEYUP;
    event.code = key;
    state.events.push_back(event);
  }
}

void MoveMouse(POINT screen) {
  InputEvent event;
  event.kind = InputKind::Mouse;
  event.message = WM_MOUSEMOVE;
  event.screen = screen;
  event.time = Now();
  State().events.push_back(event);
}

void MouseButton(UINT button, bool down, POINT screen, std::optional<DWORD> stamped) {
  InputEvent event;
  event.kind = InputKind::Mouse;
  event.message = ButtonMessage(button, down);
  event.code = button;
  event.screen = screen;
  event.time = stamped ? KernelTimeOf(*stamped) : Now();
  State().events.push_back(event);
}

void EndClickSequence() { State().lastClick = {}; }

void Click(HWND window, POINT client, UINT button) {
  ClientToScreen(window, &client);
  MouseButton(button, true, client);
  MouseButton(button, false, client);
}

void MouseWheel(int delta, POINT screen) {
  InputEvent event;
  event.kind = InputKind::Mouse;
  event.message = WM_MOUSEWHEEL;
  event.keyData = delta;
  event.screen = screen;
  event.time = Now();
  State().events.push_back(event);
}

}  // namespace qv::input

BOOL GetCursorPos(POINT* point) {
  if (!point) return FALSE;
  *point = State().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  State().cursor = {x, y};
  return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

namespace qv::detail {

std::optional<MSG> NextInputMessage(const MessageFilter& filter, bool remove) {
  InputState& state = State();
  while (!state.events.empty()) {
    const InputEvent event = state.events.front();
    // A key state change carries no message: it takes effect once the input before it was
    // retrieved, also when the next input is only looked at.
    if (event.kind == InputKind::KeyState) {
      state.events.pop_front();
      NoteKey(event.code, event.message == WM_KEYDOWN);
      continue;
    }
    const bool key = event.kind == InputKind::Key;
    std::optional<MSG> msg = key ? KeyMessage(event) : MouseMessage(event, false);
    // Input always belongs to a window, never to a thread-only retrieval.
    if (msg && (filter.ThreadOnly() || !filter.Takes(msg->hwnd, msg->message))) return std::nullopt;
    // A mouse message carries the keys held, and the wheel's delta in the high word beside
    // them; every message the time its input was made.
    const auto finished = [&](std::optional<MSG> made) {
      if (!made) return made;
      made->time = static_cast<DWORD>(event.time);
      if (!key) {
        const WPARAM keys = MouseKeys();
        made->wParam = event.message == WM_MOUSEWHEEL ? MAKEWPARAM(keys, static_cast<WORD>(event.keyData)) : keys;
      }
      return made;
    };
    if (!remove) return finished(msg);
    state.events.pop_front();
    if (key) {
      NoteKey(event.code, event.message == WM_KEYDOWN || event.message == WM_SYSKEYDOWN);
    } else {
      state.cursor = event.screen;
      if (event.message != WM_MOUSEMOVE && event.message != WM_MOUSEWHEEL)
        NoteKey(event.code, IsButtonDown(event.message));
      msg = MouseMessage(event, true);
    }
    if (msg) return finished(msg);
  }
  return std::nullopt;
}

POINT CursorPosition() { return State().cursor; }

}  // namespace qv::detail
