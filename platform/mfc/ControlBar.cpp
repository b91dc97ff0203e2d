/*
 * Lets a bar take its room from a frame's layout and refresh its items at idle. RepositionBars
 * sends WM_SIZEPARENT, and OnSizeParent cuts the bar's size from the side its style names,
 * shrinking the rectangle left for the next bar. WM_IDLEUPDATECMDUI passes the owning frame to the
 * subclass's OnUpdateCmdUI. Hidden bars do nothing for either message.
 */
#include "platform/mfc/ControlBar.h"

#include "platform/mfc/FrameWnd.h"

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
  ON_MESSAGE(WM_SIZEPARENT, &CControlBar::OnSizeParent)
  ON_MESSAGE(WM_IDLEUPDATECMDUI, &CControlBar::OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CSize CControlBar::CalcFixedLayout(BOOL, BOOL) {
  CRect rect;
  GetWindowRect(rect);
  // The default keeps the bar at its current window size and ignores both arguments.
  return rect.Size();
}

LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
  auto* layout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
  // A hidden bar takes no room and leaves the rectangle unchanged.
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  // Top and bottom bars are measured as horizontal.
  const CSize size = CalcFixedLayout(layout->bStretch, (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0);
  RECT& rest = layout->rect;
  CRect bar = rest;
  // Only the first alignment bit in the order top, bottom, left, right counts. For example, with a
  // rest of (0,0,800,600) and a top bar 24 high, the bar gets (0,0,800,24) and the rest becomes
  // (0,24,800,600).
  if (m_dwStyle & CBRS_ALIGN_TOP) {
    bar.bottom = rest.top = bar.top + size.cy;
  } else if (m_dwStyle & CBRS_ALIGN_BOTTOM) {
    bar.top = rest.bottom = bar.bottom - size.cy;
  } else if (m_dwStyle & CBRS_ALIGN_LEFT) {
    bar.right = rest.left = bar.left + size.cx;
  } else if (m_dwStyle & CBRS_ALIGN_RIGHT) {
    bar.left = rest.right = bar.right - size.cx;
  } else {
    // A bar with no alignment bit takes no room.
    return 0;
  }
  // Without bMove the pass only measures, and the rest is still shrunk.
  if (layout->bMove) MoveWindow(bar);
  return 0;
}

LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
  if (!(GetStyle() & WS_VISIBLE)) return 0;
  // The owner is used when it is a frame; otherwise the parent frame is used.
  CFrameWnd* target = dynamic_cast<CFrameWnd*>(GetOwner());
  if (!target) target = GetParentFrame();
  if (target) OnUpdateCmdUI(target, static_cast<BOOL>(wParam));
  return 0;
}
