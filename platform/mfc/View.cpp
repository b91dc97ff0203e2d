/*
 * Paints a view by bracketing OnDraw with BeginPaint and EndPaint, and trades a requested
 * WS_BORDER for WS_EX_CLIENTEDGE before creation.
 */
#include "platform/mfc/View.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

BOOL CView::PreCreateWindow(CREATESTRUCT& create) {
  if (create.style & WS_BORDER) {
    create.style &= ~WS_BORDER;
    create.dwExStyle |= WS_EX_CLIENTEDGE;
  }
  return CWnd::PreCreateWindow(create);
}

void CView::OnPaint() {
  PAINTSTRUCT paint;
  const HDC dc = ::BeginPaint(m_hWnd, &paint);
  OnDraw(CDC::FromHandle(dc));
  ::EndPaint(m_hWnd, &paint);
}
