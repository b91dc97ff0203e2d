#pragma once
// What the standard and common controls share (internal to the kernel): their
// state per window, notifying the parent, colours asked from the parent, font
// measurements and copying text into a caller's buffer.

#include <memory>
#include <string_view>

#include "platform/win32/GdiTypes.h"
#include "platform/win32/Message.h"

namespace qv::detail {

// The control state a window's record holds for the given kind, or null.
std::shared_ptr<void> FindControlState(HWND window, const void* kind);
// Replaces the control state of a window (null drops it).
void SetControlState(HWND window, const void* kind, std::shared_ptr<void> state);

// The state of each window of one control class, made at WM_NCCREATE and dropped
// at WM_NCDESTROY. The kernel keeps it with the window, so it goes with the window.
template <class State>
class ControlStates {
 public:
  std::shared_ptr<State> Find(HWND window) const {
    return std::static_pointer_cast<State>(FindControlState(window, Kind()));
  }

  // Hands the message to Control(window, state).Handle. The handler holds the state
  // for the message, so it outlives a parent that destroys the control inside a
  // notification; after each notification the handler checks IsWindow.
  template <class Control>
  LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) SetControlState(window, Kind(), std::make_shared<State>());
    const std::shared_ptr<State> state = Find(window);
    if (!state) return DefWindowProc(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      SetControlState(window, Kind(), nullptr);
      return DefWindowProc(window, message, wParam, lParam);
    }
    return Control(window, *state).Handle(message, wParam, lParam);
  }

 private:
  // One address per state type tells the kinds apart.
  static const void* Kind() {
    static const char kind = 0;
    return &kind;
  }
};

// WM_COMMAND with the control's id and the code, to its parent.
void NotifyCommand(HWND control, WORD code);
// WM_NOTIFY to the parent; fills in the header's sender and id.
LRESULT NotifyParent(HWND control, NMHDR& header);
// The parent's answer to a WM_CTLCOLOR message for the control, after the
// defaults are set in the context; the default brush when the parent gives none.
HBRUSH ColoursFromParent(HWND control, HDC dc, UINT message);
// The same, asking the given window: a combo box passes its parts' requests on.
HBRUSH ColoursFrom(HWND parent, HWND control, HDC dc, UINT message);

bool HasClass(HWND window, const char* className);

TEXTMETRIC FontMetrics(HWND window, HFONT font);
int TextWidth(HWND window, HFONT font, std::string_view text);
// The character count of the longest prefix of the text that fits in the width
// with its last character's middle, which is where a click at x lands.
size_t CharacterAt(HWND window, HFONT font, std::string_view text, int x);

// Copies the text and a terminating zero into a buffer of the given size; answers
// the characters copied.
LRESULT CopyText(std::string_view text, LPSTR buffer, size_t size);

// A 32-bit signed number from a message parameter (-1 comes as either width).
inline int SignedParam(uintptr_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

}  // namespace qv::detail
