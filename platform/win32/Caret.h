#pragma once
// The one caret of the thread. It shows only while its hide count is 0: CreateCaret
// makes it hidden (count 1), each ShowCaret lowers and each HideCaret raises the
// count. It goes with DestroyCaret, another CreateCaret, or its window.

#include "platform/win32/WindowTypes.h"

BOOL CreateCaret(HWND window, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// A null window means the caret's own window.
BOOL ShowCaret(HWND window);
BOOL HideCaret(HWND window);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();

namespace qv {

struct CaretState {
  HWND window = nullptr;
  SIZE size;
  POINT position;
  bool visible = false;
};
CaretState CurrentCaret();

}  // namespace qv
