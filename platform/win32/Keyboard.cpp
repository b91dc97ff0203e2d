/*
 * Keeps one 256-byte state per virtual key and answers Windows-style keyboard queries from it: bit
 * 0x80 means down and bit 0x01 means toggled. NoteKey writes that state as key events are
 * processed, and GetKeyState, GetAsyncKeyState and TranslateMessage read it. CharacterOfKey turns
 * a key and its modifiers into a character of the German layout using the kLayout table and a few
 * fixed rules. TranslateMessage, MapVirtualKey and KeyForCharacter all build on CharacterOfKey.
 * MapVirtualKey also converts between key codes and scan codes through kScanCodes.
 */
#include "platform/win32/Keyboard.h"

#include <array>

#include "platform/win32/Message.h"
#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"

namespace {

// The byte array is held by the kernel, so every caller in the process sees one shared keyboard
// state.
std::array<BYTE, 256>& KeyStates() {
  return qv::TheKernel().Part<std::array<BYTE, 256>>();
}

struct ScanCode {
  UINT key;
  UINT scan;
};

// Scan codes of set 1 for the keys the kernel makes.
constexpr ScanCode kScanCodes[] = {
    {VK_ESCAPE, 0x01}, {'1', 0x02}, {'2', 0x03}, {'3', 0x04}, {'4', 0x05}, {'5', 0x06}, {'6', 0x07},
    {'7', 0x08}, {'8', 0x09}, {'9', 0x0A}, {'0', 0x0B}, {VK_OEM_4, 0x0C}, {VK_OEM_6, 0x0D},
    {VK_BACK, 0x0E}, {VK_TAB, 0x0F}, {'Q', 0x10}, {'W', 0x11}, {'E', 0x12}, {'R', 0x13}, {'T', 0x14},
    {'Z', 0x15}, {'U', 0x16}, {'I', 0x17}, {'O', 0x18}, {'P', 0x19}, {VK_OEM_1, 0x1A}, {VK_OEM_PLUS, 0x1B},
    {VK_RETURN, 0x1C}, {VK_CONTROL, 0x1D}, {'A', 0x1E}, {'S', 0x1F}, {'D', 0x20}, {'F', 0x21}, {'G', 0x22},
    {'H', 0x23}, {'J', 0x24}, {'K', 0x25}, {'L', 0x26}, {VK_OEM_3, 0x27}, {VK_OEM_7, 0x28}, {VK_OEM_5, 0x29},
    {VK_SHIFT, 0x2A}, {VK_OEM_2, 0x2B}, {'Y', 0x2C}, {'X', 0x2D}, {'C', 0x2E}, {'V', 0x2F}, {'B', 0x30},
    {'N', 0x31}, {'M', 0x32}, {VK_OEM_COMMA, 0x33}, {VK_OEM_PERIOD, 0x34}, {VK_OEM_MINUS, 0x35},
    {VK_MULTIPLY, 0x37}, {VK_MENU, 0x38}, {VK_SPACE, 0x39}, {VK_CAPITAL, 0x3A}, {VK_F1, 0x3B}, {VK_F2, 0x3C},
    {VK_F3, 0x3D}, {VK_F4, 0x3E}, {VK_F5, 0x3F}, {VK_F6, 0x40}, {VK_F7, 0x41}, {VK_F8, 0x42}, {VK_F9, 0x43},
    {VK_F10, 0x44}, {VK_NUMLOCK, 0x45}, {VK_SCROLL, 0x46}, {VK_HOME, 0x47}, {VK_UP, 0x48}, {VK_PRIOR, 0x49},
    {VK_SUBTRACT, 0x4A}, {VK_LEFT, 0x4B}, {VK_CLEAR, 0x4C}, {VK_RIGHT, 0x4D}, {VK_ADD, 0x4E}, {VK_END, 0x4F},
    {VK_DOWN, 0x50}, {VK_NEXT, 0x51}, {VK_INSERT, 0x52}, {VK_DELETE, 0x53}, {VK_OEM_102, 0x56},
    {VK_F11, 0x57}, {VK_F12, 0x58}, {VK_APPS, 0x5D},
};

struct KeyCharacters {
  UINT key;
  char plain;
  char shifted;
  char altGr;  // 0: none
};

// German layout: keys whose characters are not their own key codes.
constexpr KeyCharacters kLayout[] = {
    {'0', '0', '=', '}'},        {'1', '1', '!', 0},         {'2', '2', '"', '\xB2'},
    {'3', '3', '\xA7', '\xB3'},  {'4', '4', '$', 0},         {'5', '5', '%', 0},
    {'6', '6', '&', 0},          {'7', '7', '/', '{'},       {'8', '8', '(', '['},
    {'9', '9', ')', ']'},        {'Q', 'q', 'Q', '@'},       {'E', 'e', 'E', '\x80'},
    {'M', 'm', 'M', '\xB5'},     {VK_SPACE, ' ', ' ', 0},    {VK_OEM_1, '\xFC', '\xDC', 0},
    {VK_OEM_PLUS, '+', '*', '~'}, {VK_OEM_COMMA, ',', ';', 0}, {VK_OEM_MINUS, '-', '_', 0},
    {VK_OEM_PERIOD, '.', ':', 0}, {VK_OEM_2, '#', '\'', 0},   {VK_OEM_3, '\xF6', '\xD6', 0},
    {VK_OEM_4, '\xDF', '?', '\\'}, {VK_OEM_5, '^', '\xB0', 0}, {VK_OEM_6, '\xB4', '`', 0},
    {VK_OEM_7, '\xE4', '\xC4', 0}, {VK_OEM_102, '<', '>', '|'}, {VK_MULTIPLY, '*', '*', 0},
    {VK_ADD, '+', '+', 0},        {VK_SUBTRACT, '-', '-', 0}, {VK_DIVIDE, '/', '/', 0},
    {VK_DECIMAL, ',', ',', 0},
};

// Tests the down bit of the key's byte; the mask keeps any key value inside the 256 entries.
bool Down(UINT key) { return KeyStates()[key & 0xFF] & 0x80; }

}  // namespace

// Maps the down bit 0x80 to 0x8000, which makes the SHORT negative, and passes the toggle bit
// through as 1. For example, a stored 0x81 becomes 0x8001, and IsKeyDown reads it as down.
SHORT GetKeyState(int key) {
  const BYTE state = KeyStates()[static_cast<unsigned>(key) & 0xFF];
  return static_cast<SHORT>(((state & 0x80) ? 0x8000 : 0) | (state & 0x01));
}

// No separate asynchronous state is kept, so this gives the same answer as GetKeyState.
SHORT GetAsyncKeyState(int key) { return GetKeyState(key); }

// Returns FALSE for a null message or any non-key message, and TRUE for key-ups without posting
// anything. Modifier and Caps Lock states are read as NoteKey last left them. A WM_SYSKEYDOWN
// posts WM_SYSCHAR; the character goes out as an unsigned char so that values above 0x7F do not
// sign-extend in wParam.
BOOL TranslateMessage(const MSG* msg) {
  if (!msg) return FALSE;
  const bool keyDown = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
  if (!keyDown && msg->message != WM_KEYUP && msg->message != WM_SYSKEYUP) return FALSE;
  if (!keyDown) return TRUE;
  std::optional<char> ch;
  if (msg->wParam == VK_PACKET)
    ch = static_cast<char>((msg->lParam >> 16) & 0xFF);
  else
    ch = qv::detail::CharacterOfKey(static_cast<UINT>(msg->wParam), Down(VK_SHIFT), Down(VK_CONTROL), Down(VK_MENU),
                                    KeyStates()[VK_CAPITAL] & 0x01);
  if (ch)
    PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<unsigned char>(*ch),
                msg->lParam);
  return TRUE;
}

// Scan codes are matched against kScanCodes in order, and the first match wins; an unknown code
// gives 0. MAPVK_VK_TO_CHAR uses the key with no modifiers and no Caps Lock. For example, 'A'
// gives 'a', because the letter rule in CharacterOfKey lowers it when Shift and Caps Lock agree.
UINT MapVirtualKey(UINT code, UINT mapType) {
  for (const ScanCode& entry : kScanCodes) {
    if (mapType == MAPVK_VK_TO_VSC && entry.key == code) return entry.scan;
    if (mapType == MAPVK_VSC_TO_VK && entry.scan == code) return entry.key;
  }
  if (mapType == MAPVK_VK_TO_CHAR) {
    const std::optional<char> ch = qv::detail::CharacterOfKey(code, false, false, false, false);
    return ch ? static_cast<unsigned char>(*ch) : 0;
  }
  return 0;
}

namespace qv::detail {

// The toggle bit flips only when a key goes from up to down, so auto-repeated key-downs do not
// toggle it again. For example, Caps Lock goes 0x00 to 0x81 on press, 0x01 on release, and 0x80 on
// the next press. The generic Shift, Control and Menu keys also update their left-hand codes.
void NoteKey(UINT key, bool down) {
  auto& states = KeyStates();
  auto note = [&](UINT each) {
    BYTE& state = states[each & 0xFF];
    if (down && !(state & 0x80)) state ^= 0x01;
    state = static_cast<BYTE>(down ? (state | 0x80) : (state & ~0x80));
  };
  note(key);
  if (key == VK_SHIFT) note(VK_LSHIFT);
  if (key == VK_CONTROL) note(VK_LCONTROL);
  if (key == VK_MENU) note(VK_LMENU);
}

// Control together with Alt counts as AltGr. Control alone gives control codes: 'A' to 'Z' become
// 1 to 26 (so 'C' gives 3), Backspace gives 0x7F, Return gives a line feed, and every other key
// gives nothing. Tab, Backspace and Escape ignore Shift and AltGr. A kLayout entry takes
// precedence over the letter rule. Letters are upper case when exactly one of Shift and Caps Lock
// is on, and give nothing with AltGr.
std::optional<char> CharacterOfKey(UINT key, bool shift, bool control, bool alt, bool capsLock) {
  const bool altGr = control && alt;
  if (control && !altGr) {
    if (key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + 1);
    if (key == VK_BACK) return '\x7F';
    if (key == VK_RETURN) return '\n';
    return std::nullopt;
  }
  switch (key) {
    case VK_RETURN: return altGr ? std::nullopt : std::optional<char>('\r');
    case VK_TAB: return '\t';
    case VK_BACK: return '\b';
    case VK_ESCAPE: return '\x1B';
    default: break;
  }
  if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return static_cast<char>('0' + (key - VK_NUMPAD0));
  for (const KeyCharacters& entry : kLayout) {
    if (entry.key != key) continue;
    if (altGr) return entry.altGr ? std::optional<char>(entry.altGr) : std::nullopt;
    return shift ? entry.shifted : entry.plain;
  }
  if (key >= 'A' && key <= 'Z' && !altGr) return static_cast<char>(shift != capsLock ? key : key - 'A' + 'a');
  return std::nullopt;
}

// Tries the main keys before the keypad keys (VK_NUMPAD0 through VK_DIVIDE), and within each group
// tries key codes in ascending order. For each key it tries plain, then shifted, then Control+Alt.
// So '*' is found as Shift with VK_OEM_PLUS, not as VK_MULTIPLY. Control codes are never searched,
// so only the characters that Return, Tab, Backspace and Escape type unmodified can be found among
// them.
std::optional<KeyStroke> KeyForCharacter(char ch) {
  auto isKeypad = [](UINT key) { return key >= VK_NUMPAD0 && key <= VK_DIVIDE; };
  // The main keys first: "," is typed with the comma key, not the keypad's.
  for (const bool keypad : {false, true}) {
    for (UINT key = 1; key < 0xFF; ++key) {
      if (key == VK_PACKET || isKeypad(key) != keypad) continue;
      for (const bool shift : {false, true})
        if (CharacterOfKey(key, shift, false, false, false) == ch) return KeyStroke{key, shift, false};
      if (CharacterOfKey(key, false, true, true, false) == ch) return KeyStroke{key, false, true};
    }
  }
  return std::nullopt;
}

}  // namespace qv::detail
