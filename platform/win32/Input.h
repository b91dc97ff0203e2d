#pragma once
// Input from the user, as the display back end, the automation endpoint and tests
// deliver it. Input waits in the thread's queue behind posted messages, with the time it
// was made on the kernel's clock (the message's time, GetMessageTime); a key goes
// to the window that has the focus when it is retrieved (to the active window as
// WM_SYSKEYDOWN/UP when none has), a mouse message to the window with the
// capture or else under the point. A button press in an inactive window first
// asks WM_MOUSEACTIVATE; MA_ACTIVATEANDEAT activates and drops the press.
//
// Key lParam: repeat count (bits 0-15), scan code (16-23), extended key (24),
// Alt down (29), key down before (30), key going up (31).

#include <initializer_list>
#include <optional>
#include <string_view>

#include "platform/win32/WindowMessages.h"
#include "platform/win32/WindowTypes.h"

namespace qv::input {

// extended: the key of the extended block, e.g. the keypad's Enter.
void KeyDown(UINT key, bool extended = false);
void KeyUp(UINT key, bool extended = false);
void PressKey(UINT key, bool extended = false);
// Presses the key while holding the modifiers (VK_SHIFT, VK_CONTROL, VK_MENU).
void PressKeyWith(std::initializer_list<UINT> modifiers, UINT key, bool extended = false);
// Types 1252 text with the German layout; a character without a key comes as VK_PACKET.
void TypeText(std::string_view text);
// Which of Shift, Ctrl and Alt the window system says are held, as it reports with each of
// its input events. A modifier whose release or press went to another window (a window
// manager's Alt+Tab takes the Tab and Alt's release) changes to that state, in the order
// of the input queued so far and without a message, as Windows brings a thread's key
// state in line with the keyboard when the keyboard comes back.
struct HeldModifiers {
  bool shift = false;
  bool control = false;
  bool alt = false;
};
void SyncModifiers(HeldModifiers held);
void MoveMouse(POINT screen);
// button: VK_LBUTTON, VK_RBUTTON or VK_MBUTTON. stamped: when the window system says the
// button went down or up, in milliseconds of its own clock (an X server's time, which
// wraps at 32 bits); a double click is judged by these times. Without it the input is
// made now.
void MouseButton(UINT button, bool down, POINT screen, std::optional<DWORD> stamped = std::nullopt);
// Ends the click sequence: the next press is a first press, as after a double click. For a
// window that takes a press the window system made on another window as the second of its
// own double click (a grid whose first press showed a control under the mouse), so that a
// quick third press does not become a double click with it.
void EndClickSequence();
// Presses and releases a button at a point of the window's client area.
void Click(HWND window, POINT client, UINT button = VK_LBUTTON);
// Turns the wheel by delta (WHEEL_DELTA a notch, positive away from the user): WM_MOUSEWHEEL
// to the window under the point (the one with the capture while one has it), the keys
// held and the delta in wParam, the screen point in lParam. A window that does not use it
// hands it to its parent (DefWindowProc).
void MouseWheel(int delta, POINT screen);

}  // namespace qv::input

BOOL GetCursorPos(POINT* point);
BOOL SetCursorPos(int x, int y);
UINT GetDoubleClickTime();

