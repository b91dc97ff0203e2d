/*
 * Rewrites or drops keyboard messages by their lParam flag bits. Bit 24 marks an extended key such
 * as keypad Enter, bit 29 a held Alt, and bit 30 a key that was already down, so auto-repeated F1
 * presses pass through.
 */
#include "controls/KeyboardFilter.h"

#include <atomic>

#include "platform/win32/Keyboard.h"
#include "platform/win32/WindowMessages.h"

namespace {

constexpr LPARAM kExtendedKey = 1 << 24;
constexpr LPARAM kAltHeld = 1 << 29;
constexpr LPARAM kWasDown = 1 << 30;

std::atomic<unsigned char> enterActsAsTab{0};

}  // namespace

void SetEnterActsAsTab(int flag) { enterActsAsTab = static_cast<unsigned char>(flag); }

bool FilterKeyboardMessage(MSG* msg) {
  if (enterActsAsTab && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && (msg->lParam & kExtendedKey))
    msg->wParam = VK_TAB;
  if ((msg->message == WM_SYSKEYDOWN || msg->message == WM_SYSKEYUP) && msg->wParam == VK_DELETE &&
      (msg->lParam & kAltHeld)) {
    msg->wParam = VK_CLEAR;
    // The Alt bit is cleared so the key reads as a plain Clear; a key-up stays a system message
    // with the new key code.
    msg->lParam &= ~kAltHeld;
    if (msg->message == WM_SYSKEYDOWN) msg->message = WM_KEYDOWN;
  }
  return msg->message == WM_KEYDOWN && msg->wParam == VK_F1 && !(msg->lParam & kWasDown) &&
         !qv::IsKeyDown(VK_SHIFT) && !qv::IsKeyDown(VK_CONTROL) && !qv::IsKeyDown(VK_MENU);
}
