/*
 * Lays out and paints a push button's bitmap and caption itself. Create loads the bitmap and then
 * creates the window. ContentSize combines the bitmap and caption sizes by alignment, and Place
 * centres that content in a client rectangle. Paint is reached only through WindowProc's WM_PAINT
 * branch and draws the face, the edge, the bitmap and the caption where Place put them. Sizes are
 * measured anew on each call from the bitmap and the current window text, so a changed caption is
 * laid out at the next paint or SizeToContent.
 */
#include "platform/kit/BitmapButton.h"

#include <algorithm>

#include "platform/win32/DeviceContext.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Rect.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNAMIC(SECBitmapButton, CButton)

BOOL SECBitmapButton::Create(LPCTSTR caption, DWORD style, int alignment, UINT bitmapId, const RECT& rect,
                             CWnd* parent, UINT id, UINT) {
  // Any bitmap from an earlier Create is released first, so a failed load leaves the object
  // without a bitmap and no window is made.
  m_bitmap.DeleteObject();
  if (!m_bitmap.LoadBitmap(bitmapId)) return FALSE;
  // Out-of-range values such as -1 or 7 become AlignCenter.
  m_alignment = alignment >= AlignLeft && alignment <= AlignCenter ? alignment : AlignCenter;
  return CButton::Create(caption, style, rect, parent, id);
}

CSize SECBitmapButton::BitmapSize() const {
  BITMAP info{};
  // A missing or unreadable bitmap counts as 0 by 0, so the layout still works with the caption
  // alone.
  if (!m_bitmap.GetSafeHandle() || !m_bitmap.GetBitmap(&info)) return {0, 0};
  return {info.bmWidth, info.bmHeight};
}

CSize SECBitmapButton::CaptionSize() const {
  CString caption;
  GetWindowText(caption);
  if (caption.IsEmpty()) return {0, 0};
  // Measured on the window's DC with the same font Paint selects, so the measured extent matches
  // the drawn text; the old font is restored before the DC is released.
  HDC dc = ::GetDC(m_hWnd);
  auto font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
  HGDIOBJ previous = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
  SIZE extent{};
  ::GetTextExtentPoint32(dc, caption, caption.GetLength(), &extent);
  ::SelectObject(dc, previous);
  ::ReleaseDC(m_hWnd, dc);
  return {extent.cx, extent.cy};
}

CSize SECBitmapButton::ContentSize() const {
  const CSize bitmap = BitmapSize();
  const CSize caption = CaptionSize();
  // Example: bitmap 16 by 16, caption 40 by 13, AlignLeft: 16 + 4 + 40 = 60 wide and max(16, 13) =
  // 16 high, then 68 by 24 with the margins.
  const int gap = caption.cx > 0 ? kGap : 0;
  CSize content;
  switch (m_alignment) {
    case AlignLeft:
    case AlignRight:
      content = {bitmap.cx + gap + caption.cx, std::max(bitmap.cy, caption.cy)};
      break;
    case AlignTop:
    case AlignBottom:
      content = {std::max(bitmap.cx, caption.cx), bitmap.cy + gap + caption.cy};
      break;
    default:
      content = {std::max(bitmap.cx, caption.cx), std::max(bitmap.cy, caption.cy)};
      break;
  }
  // The margin is added on both sides of each extent.
  return {content.cx + 2 * kMargin, content.cy + 2 * kMargin};
}

void SECBitmapButton::SizeToContent() {
  const CSize size = ContentSize();
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SECBitmapButton::Place(const RECT& client, RECT& bitmapRect, RECT& captionRect) const {
  const CSize bitmap = BitmapSize();
  const CSize caption = CaptionSize();
  // Example: in a client area 100 wide with content 68 wide, left = (100 - 68) / 2 + 4 = 20, and
  // the inner width is 60.
  const CSize content = ContentSize();
  // The content's top left corner, centred in the client area.
  const int left = client.left + (client.right - client.left - content.cx) / 2 + kMargin;
  const int top = client.top + (client.bottom - client.top - content.cy) / 2 + kMargin;
  // Width and height are the content without its margins; they form the area in which each piece
  // is centred on the cross axis.
  const int width = content.cx - 2 * kMargin;
  const int height = content.cy - 2 * kMargin;
  const int gap = caption.cx > 0 ? kGap : 0;
  auto at = [](int x, int y, CSize size) { return RECT{x, y, x + size.cx, y + size.cy}; };
  switch (m_alignment) {
    case AlignLeft:
      // With the 16 by 16 bitmap and the 40 by 13 caption, the bitmap sits at top + 0 and the
      // caption at top + 1, starting 20 pixels to the right of the bitmap's left edge.
      bitmapRect = at(left, top + (height - bitmap.cy) / 2, bitmap);
      captionRect = at(left + bitmap.cx + gap, top + (height - caption.cy) / 2, caption);
      break;
    case AlignRight:
      captionRect = at(left, top + (height - caption.cy) / 2, caption);
      bitmapRect = at(left + caption.cx + gap, top + (height - bitmap.cy) / 2, bitmap);
      break;
    case AlignTop:
      bitmapRect = at(left + (width - bitmap.cx) / 2, top, bitmap);
      captionRect = at(left + (width - caption.cx) / 2, top + bitmap.cy + gap, caption);
      break;
    case AlignBottom:
      captionRect = at(left + (width - caption.cx) / 2, top, caption);
      bitmapRect = at(left + (width - bitmap.cx) / 2, top + caption.cy + gap, bitmap);
      break;
    default:
      // Both pieces are centred in the same area; Paint draws the bitmap first, so the caption
      // lands on top of it.
      bitmapRect = at(left + (width - bitmap.cx) / 2, top + (height - bitmap.cy) / 2, bitmap);
      captionRect = at(left + (width - caption.cx) / 2, top + (height - caption.cy) / 2, caption);
      break;
  }
}

void SECBitmapButton::Paint() {
  PAINTSTRUCT paint;
  HDC dc = ::BeginPaint(m_hWnd, &paint);
  RECT client;
  GetClientRect(&client);
  // The pushed state decides both the edge style and the one-pixel shift of the content.
  const bool pushed = (GetState() & BST_PUSHED) != 0;
  // The parent may choose the colours, as it does for the kernel's buttons.
  ::SetTextColor(dc, ::GetSysColor(IsWindowEnabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  // The text colour is set before the send, so the parent may still change it on the DC; a zero
  // answer falls back to the system face brush.
  auto face = reinterpret_cast<HBRUSH>(::SendMessage(::GetParent(m_hWnd), WM_CTLCOLORBTN, reinterpret_cast<WPARAM>(dc),
                                                      reinterpret_cast<LPARAM>(m_hWnd)));
  ::FillRect(dc, &client, face ? face : ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(dc, &client, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  RECT bitmapRect, captionRect;
  // Place receives the whole client rectangle, edge included.
  Place(client, bitmapRect, captionRect);
  if (pushed) {  // the content moves with the pushed face
    ::OffsetRect(&bitmapRect, 1, 1);
    ::OffsetRect(&captionRect, 1, 1);
  }
  // A memory DC holds the bitmap for BitBlt, which copies the placed rectangle's size from the
  // bitmap's top-left corner; the old object is selected back before the DC is deleted.
  if (m_bitmap.GetSafeHandle()) {
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ previous = ::SelectObject(memory, m_bitmap);
    ::BitBlt(dc, bitmapRect.left, bitmapRect.top, bitmapRect.right - bitmapRect.left,
             bitmapRect.bottom - bitmapRect.top, memory, 0, 0, SRCCOPY);
    ::SelectObject(memory, previous);
    ::DeleteDC(memory);
  }
  CString caption;
  GetWindowText(caption);
  // The caption rectangle is exactly the measured extent, so a single-line, top-left draw fills
  // it; the transparent mode lets the face or the bitmap show behind the text.
  if (!caption.IsEmpty()) {
    auto font = reinterpret_cast<HGDIOBJ>(SendMessage(WM_GETFONT));
    HGDIOBJ previous = ::SelectObject(dc, font ? font : ::GetStockObject(DEFAULT_GUI_FONT));
    ::SetBkMode(dc, TRANSPARENT);
    ::DrawText(dc, caption, caption.GetLength(), &captionRect, DT_SINGLELINE | DT_LEFT | DT_TOP);
    ::SelectObject(dc, previous);
  }
  ::EndPaint(m_hWnd, &paint);
}

LRESULT SECBitmapButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    // WM_PAINT is handled fully here; the base button never paints.
    Paint();
    return 0;
  }
  return CButton::WindowProc(message, wParam, lParam);
}
