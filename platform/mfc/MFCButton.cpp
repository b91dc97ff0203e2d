/*
 * Sizes a button to its caption. CaptionExtent measures the text in the window's font, and
 * SizeToContent adds the margins on both sides before Resize applies the result.
 */
#include "platform/mfc/MFCButton.h"

#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNAMIC(CMFCButton, CButton)

CSize CMFCButton::SizeToContent(BOOL calcOnly) {
  const CSize caption = CaptionExtent();
  // Example: a caption 60 by 16 gives 76 by 24.
  const CSize size(caption.cx + 2 * kHorizontalMargin, caption.cy + 2 * kVerticalMargin);
  if (!calcOnly) Resize(size);
  return size;
}

CSize CMFCButton::CaptionExtent() const {
  CString caption;
  GetWindowText(caption);
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!font) font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  const HDC dc = ::GetDC(m_hWnd);
  // The font is selected only for measuring; the old object is restored before ReleaseDC.
  const HGDIOBJ previous = ::SelectObject(dc, font);
  SIZE extent{0, 0};
  ::GetTextExtentPoint32(dc, caption, caption.GetLength(), &extent);
  // This keeps an empty caption at a line's height.
  if (caption.IsEmpty()) {  // an empty caption is one line high
    TEXTMETRIC metrics;
    ::GetTextMetrics(dc, &metrics);
    extent.cy = metrics.tmHeight;
  }
  ::SelectObject(dc, previous);
  ::ReleaseDC(m_hWnd, dc);
  return CSize(extent.cx, extent.cy);
}

void CMFCButton::Resize(CSize size) {
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}
