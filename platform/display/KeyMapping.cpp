/*
 * Turns a Qt key code and its modifiers into a virtual key and its extended flag, or nothing when
 * the key has none. The keypad modifier decides between the keypad's codes and the main block's
 * for digits and navigation keys. It also decides whether operator keys are mapped at all.
 */
#include "platform/display/KeyMapping.h"

#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"

namespace qv::display {

std::optional<VirtualKey> VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers) {
  const bool keypad = modifiers.testFlag(Qt::KeypadModifier);
  // Qt's codes for A to Z and 0 to 9 are the ASCII capitals and digits, as the virtual keys' are,
  // so they pass through unchanged.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return VirtualKey{static_cast<UINT>(qtKey), false};
  // From the keypad a digit becomes a numpad key, e.g. keypad 7 gives VK_NUMPAD0 + 7; otherwise it
  // keeps its ASCII code.
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return VirtualKey{keypad ? VK_NUMPAD0 + static_cast<UINT>(qtKey - Qt::Key_0) : static_cast<UINT>(qtKey), false};
  // F1 to F12 run consecutively in both tables, so F5 gives VK_F1 + 4.
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VirtualKey{VK_F1 + static_cast<UINT>(qtKey - Qt::Key_F1), false};
  // The navigation block is extended; the same keys on the keypad are not.
  const auto navigation = [&](UINT key) { return VirtualKey{key, !keypad}; };
  switch (qtKey) {
    case Qt::Key_Return: return VirtualKey{VK_RETURN, false};
    // Return and the keypad's Enter share VK_RETURN and differ only in the extended flag.
    case Qt::Key_Enter: return VirtualKey{VK_RETURN, true};
    case Qt::Key_Escape: return VirtualKey{VK_ESCAPE, false};
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VirtualKey{VK_TAB, false};
    case Qt::Key_Backspace: return VirtualKey{VK_BACK, false};
    case Qt::Key_Space: return VirtualKey{VK_SPACE, false};
    case Qt::Key_Insert: return navigation(VK_INSERT);
    case Qt::Key_Delete: return navigation(VK_DELETE);
    case Qt::Key_Home: return navigation(VK_HOME);
    case Qt::Key_End: return navigation(VK_END);
    case Qt::Key_PageUp: return navigation(VK_PRIOR);
    case Qt::Key_PageDown: return navigation(VK_NEXT);
    case Qt::Key_Left: return navigation(VK_LEFT);
    case Qt::Key_Up: return navigation(VK_UP);
    case Qt::Key_Right: return navigation(VK_RIGHT);
    case Qt::Key_Down: return navigation(VK_DOWN);
    case Qt::Key_Clear: return VirtualKey{VK_CLEAR, false};
    case Qt::Key_Shift: return VirtualKey{VK_SHIFT, false};
    case Qt::Key_Control: return VirtualKey{VK_CONTROL, false};
    case Qt::Key_Alt: return VirtualKey{VK_MENU, false};
    case Qt::Key_CapsLock: return VirtualKey{VK_CAPITAL, false};
    case Qt::Key_NumLock: return VirtualKey{VK_NUMLOCK, true};
    case Qt::Key_ScrollLock: return VirtualKey{VK_SCROLL, false};
    case Qt::Key_Pause: return VirtualKey{VK_PAUSE, false};
    case Qt::Key_Print: return VirtualKey{VK_SNAPSHOT, true};
    case Qt::Key_Menu: return VirtualKey{VK_APPS, true};
    default: break;
  }
  // Operator keys map only from the keypad; on the main block they are characters and are typed as
  // text.
  if (keypad) {
    switch (qtKey) {
      case Qt::Key_Asterisk: return VirtualKey{VK_MULTIPLY, false};
      case Qt::Key_Plus: return VirtualKey{VK_ADD, false};
      case Qt::Key_Minus: return VirtualKey{VK_SUBTRACT, false};
      case Qt::Key_Slash: return VirtualKey{VK_DIVIDE, true};
      case Qt::Key_Comma:
      // The keypad's decimal key arrives as a comma or a period, depending on the layout, and both
      // give VK_DECIMAL.
      case Qt::Key_Period: return VirtualKey{VK_DECIMAL, false};
      default: break;
    }
  }
  return std::nullopt;
}

}  // namespace qv::display
