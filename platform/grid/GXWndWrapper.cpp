/*
 * Puts a window over the cell it is bound to while that cell is active, and draws every other cell
 * as static text. The window is destroyed with the wrapper only when destroyWindow is set. Each
 * Draw of the bound active cell paints the background and then moves the window onto the cell, so
 * the window follows the cell as the grid redraws.
 */
#include "platform/grid/GXWndWrapper.h"

#include "platform/grid/GXBrowserWnd.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/WindowPosition.h"

CGXWndWrapper::CGXWndWrapper(CGXBrowserWnd* grid, CWnd* window, bool destroyWindow, bool canActivate,
                             bool /*invertBorders*/)
    : CGXStatic(grid), window_(window), destroyWindow_(destroyWindow), canActivate_(canActivate) {}

CGXWndWrapper::~CGXWndWrapper() {
  if (destroyWindow_ && window_ && window_->m_hWnd) window_->DestroyWindow();
}

void CGXWndWrapper::Init(ROWCOL row, ROWCOL col) {
  CGXStatic::Init(row, col);
  // A newly bound cell draws as text until the grid marks it active.
  SetActive(false);
}

void CGXWndWrapper::Draw(HDC dc, const RECT& rect, ROWCOL row, ROWCOL col, const CGXStyle& style) {
  if (row == GetRow() && col == GetCol() && IsActive() && window_ && window_->m_hWnd) {
    DrawBackground(dc, rect, style);
    Show();
    return;
  }
  CGXStatic::Draw(dc, rect, row, col, style);
}

RECT CGXWndWrapper::GetCellRect(ROWCOL row, ROWCOL col) {
  // Inside the cell's grid lines, which stay in sight.
  RECT rect = CGXStatic::GetCellRect(row, col);
  // Leaves the right and bottom grid lines in sight: {40,60,100,80} becomes {40,60,99,79}.
  --rect.right;
  --rect.bottom;
  return rect;
}

void CGXWndWrapper::Show() {
  // Without a bound cell the row and column are -1 and no cell rectangle exists.
  if (!window_ || !window_->m_hWnd || !IsInit()) return;
  const RECT rect = GetCellRect(GetRow(), GetCol());
  ::MoveWindow(window_->m_hWnd, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, FALSE);
  if (!::IsWindowVisible(window_->m_hWnd)) ::ShowWindow(window_->m_hWnd, SW_SHOW);
}

void CGXWndWrapper::Hide() {
  if (window_ && window_->m_hWnd && ::IsWindowVisible(window_->m_hWnd)) ::ShowWindow(window_->m_hWnd, SW_HIDE);
}
