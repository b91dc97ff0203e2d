/*
 * Marks a three-state button's indeterminate state by painting a question mark over its box after
 * the button's own drawing. The mark is redrawn after each default WM_PAINT, after a press or
 * double click (on the button-face colour), and on a reflected BN_CLICKED before the base handles
 * it. DrawAskMark answers the check state whether or not it draws.
 */
#include "controls/UIYesNoAskCheckbox.h"

#include <cstdio>

#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"

CUIWnd* CUIYesNoAskCheckbox::CreateUIObject() { return new CUIYesNoAskCheckbox; }

void CUIYesNoAskCheckbox::OnCmd(CZANCmd& cmd) {
  // The click can leave the button in the ask state, so the mark is painted again with the window
  // colour.
  if (!cmd.IsHandled() && IsReflectedCommand(cmd, BN_CLICKED)) DrawAskMark(false);
  CUIButton::OnCmd(cmd);
}

LRESULT CUIYesNoAskCheckbox::DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The mark is drawn after default processing so that it lies over what the button painted.
  const LRESULT result = CUIButton::DefaultWindowProc(message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      DrawAskMark(false);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      DrawAskMark(true);
      break;
    default:
      break;
  }
  return result;
}

int CUIYesNoAskCheckbox::DrawAskMark(bool pressed) {
  const int state = GetCheck();
  // Other states, or no window yet, draw nothing.
  if (state != BST_INDETERMINATE || !m_hWnd) return state;
  HDC dc = ::GetDC(m_hWnd);
  const COLORREF colour = ::GetSysColor(pressed ? COLOR_BTNFACE : COLOR_WINDOW);
  HBRUSH brush = ::CreateSolidBrush(colour);
  RECT client;
  GetClientRect(&client);
  // A 9-pixel square two pixels from the left, centred vertically.
  RECT box;
  // For a client height of 20: top = (20 - 8) / 2 = 6 and bottom = 15, a 9-pixel box from x 2 to
  // 11.
  box.top = client.top + (client.bottom - client.top - 8) / 2;
  box.bottom = box.top + 9;
  box.left = client.left + 2;
  box.right = client.left + 11;
  ::FillRect(dc, &box, brush);

  LOGFONT logFont{};
  ::GetObject(::GetCurrentObject(dc, OBJ_FONT), sizeof(logFont), &logFont);
  // A positive height asks for a character cell as tall as the 9-pixel box.
  logFont.lfHeight = box.bottom - box.top;
  std::snprintf(logFont.lfFaceName, sizeof logFont.lfFaceName, "%s", "MS Serif");
  HFONT font = ::CreateFontIndirect(&logFont);
  HGDIOBJ previousFont = ::SelectObject(dc, font);
  // The background colour is set to the fill colour, so an opaque glyph background blends with the
  // box.
  const COLORREF previousBackground = ::SetBkColor(dc, colour);
  ::DrawText(dc, "?", 1, &box, DT_CENTER | DT_BOTTOM | DT_SINGLELINE);
  ::SelectObject(dc, previousFont);
  ::SetBkColor(dc, previousBackground);
  ::ReleaseDC(m_hWnd, dc);
  ::DeleteObject(font);
  ::DeleteObject(brush);
  return state;
}
