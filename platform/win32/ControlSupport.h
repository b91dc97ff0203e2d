#pragma once
// What the standard and common controls share (internal to the kernel): their
// state per window, notifying the parent, colours asked from the parent, font
// measurements and copying text into a caller's buffer.

#include <map>
#include <memory>
#include <string_view>

#include "platform/win32/GdiTypes.h"
#include "platform/win32/Message.h"

namespace qv::detail {

// The state of each window of one control class, made at WM_NCCREATE and dropped
// at WM_NCDESTROY.
template <class State>
class ControlStates {
 public:
  std::shared_ptr<State> Find(HWND window) const {
    auto found = states_.find(window);
    return found == states_.end() ? nullptr : found->second;
  }

  // Hands the message to Control(window, state).Handle. The handler holds the state
  // for the message, so it outlives a parent that destroys the control inside a
  // notification; after each notification the handler checks IsWindow.
  template <class Control>
  LRESULT Dispatch(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) states_[window] = std::make_shared<State>();
    const std::shared_ptr<State> state = Find(window);
    if (!state) return DefWindowProc(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
      states_.erase(window);
      return DefWindowProc(window, message, wParam, lParam);
    }
    return Control(window, *state).Handle(message, wParam, lParam);
  }

 private:
  std::map<HWND, std::shared_ptr<State>> states_;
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
