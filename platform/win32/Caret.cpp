/*
 * Keeps the thread's single caret as a kernel part: its window, size, position and hide count.
 * CreateCaret and DestroyCaret replace the record, ShowCaret and HideCaret move the count, and
 * CurrentCaret reports it as visible only while a window is set and the count is 0.
 */
#include "platform/win32/Caret.h"

#include "platform/win32/internal/Hooks.h"
#include "platform/win32/internal/Kernel.h"
#include "platform/win32/internal/WindowRecord.h"

namespace {

struct Caret {
  HWND window = nullptr;
  SIZE size;
  POINT position;
  int hideCount = 0;
};

Caret& TheCaret() {
  return qv::TheKernel().Part<Caret>();
}

// True when a caret exists and the window is either null or the caret's own, so HideCaret(nullptr)
// acts on any existing caret.
bool Owns(HWND window) {
  const Caret& caret = TheCaret();
  return caret.window && (!window || window == caret.window);
}

}  // namespace

BOOL CreateCaret(HWND window, HBITMAP, int width, int height) {
  if (!qv::detail::FindWindowRecord(window)) return FALSE;
  // Replaces any earlier caret, placed at 0,0 and hidden with count 1, so a single ShowCaret makes
  // it visible; the bitmap is not kept.
  TheCaret() = Caret{window, SIZE{width, height}, POINT{}, 1};
  return TRUE;
}

BOOL DestroyCaret() {
  if (!TheCaret().window) return FALSE;
  TheCaret() = Caret{};
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  Caret& caret = TheCaret();
  // Refusing at count 0 keeps the count from going below zero.
  if (!Owns(window) || caret.hideCount == 0) return FALSE;
  --caret.hideCount;
  return TRUE;
}

BOOL HideCaret(HWND window) {
  if (!Owns(window)) return FALSE;
  ++TheCaret().hideCount;
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  if (!TheCaret().window) return FALSE;
  TheCaret().position = {x, y};
  return TRUE;
}

BOOL GetCaretPos(POINT* point) {
  if (!point) return FALSE;
  *point = TheCaret().position;
  return TRUE;
}

UINT GetCaretBlinkTime() { return 530; }

namespace qv {

CaretState CurrentCaret() {
  const Caret& caret = TheCaret();
  return {caret.window, caret.size, caret.position, caret.window && caret.hideCount == 0};
}

namespace detail {

// Called when a window goes away; the caret is destroyed only if that window holds it.
void DestroyCaretOf(HWND window) {
  if (TheCaret().window == window) DestroyCaret();
}

}  // namespace detail

}  // namespace qv
