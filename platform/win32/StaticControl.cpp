/*
 * Implements the static control. A table holds one StaticState per window: its image, the image's
 * kind and its font. StaticProc routes each message through that table to a Static object, which
 * works on the window's state by reference. Messages either change the state and invalidate the
 * window, or answer from it. WM_PAINT picks a drawing path from the style's type field:
 * owner-drawn, a filled rectangle, a frame, an etched edge, an image, or text. The text path is
 * drawn with the DrawText in TextDrawing.cpp.
 */
#include "platform/win32/StaticControl.h"

#include <string>

#include "platform/win32/ControlSupport.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/Hooks.h"

namespace {

// Per-window state. A null font leaves the DC's default font in use; imageType says how image is
// drawn and which STM_GETIMAGE kind returns it.
struct StaticState {
  HANDLE image = nullptr;
  WPARAM imageType = IMAGE_BITMAP;
  HFONT font = nullptr;
};

// One table for all static windows, built on first use, so it exists before the first message is
// dispatched.
qv::detail::ControlStates<StaticState>& States() {
  static qv::detail::ControlStates<StaticState> states;
  return states;
}

// Works on the window's state through a reference, so changes made while handling one message are
// seen when the next one is handled.
class Static {
 public:
  Static(HWND window, StaticState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLong(window_, GWL_STYLE)); }
  DWORD Type() const { return Style() & SS_TYPEMASK; }
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
  LRESULT SetImage(WPARAM type, HANDLE image);
  // Answers the image only when the requested kind matches the stored one; asking for IMAGE_BITMAP
  // while an icon is shown gives 0.
  LRESULT Image(WPARAM type) const { return type == s_.imageType ? reinterpret_cast<LRESULT>(s_.image) : 0; }
  void DrawImage(HDC dc, const RECT& client) const;
  void DrawText(HDC dc, RECT client) const;
  void Paint();

  HWND window_;
  StaticState& s_;
};

LRESULT Static::SetImage(WPARAM type, HANDLE image) {
  // Unknown kinds return 0 and change nothing. The previous image is read before it is
  // overwritten, and only if it had the same kind, so replacing an icon with a bitmap returns 0.
  if (type != IMAGE_BITMAP && type != IMAGE_ICON && type != IMAGE_CURSOR) return 0;
  const LRESULT previous = Image(type);
  s_.image = image;
  s_.imageType = type;
  Redraw();
  return previous;
}

void Static::DrawImage(HDC dc, const RECT& client) const {
  if (!s_.image) return;
  // Icons and cursors are both drawn with DrawIcon at the top-left corner.
  if (s_.imageType != IMAGE_BITMAP) {
    DrawIcon(dc, client.left, client.top, static_cast<HICON>(s_.image));
    return;
  }
  BITMAP bitmap;
  // If the handle does not describe a bitmap, nothing is drawn. Otherwise the bitmap is copied at
  // its own size from the top-left, without stretching. The old object is put back into the memory
  // DC before that DC is deleted.
  if (!GetObject(s_.image, sizeof bitmap, &bitmap)) return;
  const HDC memory = CreateCompatibleDC(dc);
  const HGDIOBJ previous = SelectObject(memory, s_.image);
  BitBlt(dc, client.left, client.top, bitmap.bmWidth, bitmap.bmHeight, memory, 0, 0, SRCCOPY);
  SelectObject(memory, previous);
  DeleteDC(memory);
}

void Static::DrawText(HDC dc, RECT client) const {
  const std::string text = qv::GetWindowTextString(window_);
  const DWORD style = Style();
  // Builds the DrawText flags from the style. For example, SS_CENTER | SS_NOPREFIX gives
  // DT_NOPREFIX | DT_CENTER | DT_WORDBREAK.
  UINT format = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
  if (style & SS_ENDELLIPSIS) format |= DT_END_ELLIPSIS;
  switch (Type()) {
    case SS_CENTER: format |= DT_CENTER | DT_WORDBREAK; break;
    case SS_RIGHT: format |= DT_RIGHT | DT_WORDBREAK; break;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: format |= DT_SINGLELINE; break;
    default: format |= DT_WORDBREAK; break;
  }
  // DrawText honours DT_VCENTER only on single-line text, so centring the text vertically also
  // turns off wrapping.
  if (style & SS_CENTERIMAGE) format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
  SetBkMode(dc, TRANSPARENT);
  // Disabled statics draw in the system grey-text colour; otherwise the colour set up by the
  // parent's WM_CTLCOLORSTATIC stays.
  if (!IsWindowEnabled(window_)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  ::DrawText(dc, text.c_str(), -1, &client, format);
}

void Static::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  // Without a font from WM_SETFONT, the paint DC keeps its default font.
  if (s_.font) SelectObject(dc, s_.font);
  RECT client;
  GetClientRect(window_, &client);
  const DWORD type = Type();
  // Owner-drawn statics leave all drawing to the parent. They return before WM_CTLCOLORSTATIC, so
  // the parent gets no colour message for them.
  if (type == SS_OWNERDRAW) {
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_STATIC;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window_));
    draw.itemAction = ODA_DRAWENTIRE;
    draw.itemState = IsWindowEnabled(window_) ? 0 : ODS_DISABLED;
    draw.hwndItem = window_;
    draw.hDC = dc;
    draw.rcItem = client;
    SendMessage(GetParent(window_), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    EndPaint(window_, &paint);
    return;
  }
  // The parent's brush is used only for the image and text backgrounds; rectangles and frames use
  // system colours, and etched edges fill nothing.
  const HBRUSH brush = qv::detail::ColoursFromParent(window_, dc, WM_CTLCOLORSTATIC);
  switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT: {
      // Black maps to COLOR_WINDOWFRAME, grey to COLOR_BTNSHADOW and white to COLOR_WINDOW; the
      // frame case below uses the same mapping.
      const int colour =
          type == SS_BLACKRECT ? COLOR_WINDOWFRAME : type == SS_GRAYRECT ? COLOR_BTNSHADOW : COLOR_WINDOW;
      FillRect(dc, &client, GetSysColorBrush(colour));
      break;
    }
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME: {
      const int colour =
          type == SS_BLACKFRAME ? COLOR_WINDOWFRAME : type == SS_GRAYFRAME ? COLOR_BTNSHADOW : COLOR_WINDOW;
      FrameRect(dc, &client, GetSysColorBrush(colour));
      break;
    }
    case SS_ETCHEDHORZ:
    case SS_ETCHEDVERT:
    case SS_ETCHEDFRAME: {
      RECT edge = client;
      DrawEdge(dc, &edge, EDGE_ETCHED,
               type == SS_ETCHEDHORZ ? BF_TOP : type == SS_ETCHEDVERT ? BF_LEFT : BF_RECT);
      break;
    }
    case SS_ICON:
    case SS_BITMAP:
      FillRect(dc, &client, brush);
      DrawImage(dc, client);
      break;
    default:
      FillRect(dc, &client, brush);
      DrawText(dc, client);
      break;
  }
  EndPaint(window_, &paint);
}

LRESULT Static::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // Reads the style during WM_NCCREATE. An SS_ICON static whose title is a resource number,
      // such as MAKEINTRESOURCE(32512), loads that icon with a null instance.
      if (Type() == SS_ICON && create->lpszName && IS_INTRESOURCE(create->lpszName)) {
        s_.image = LoadIcon(nullptr, create->lpszName);
        s_.imageType = IMAGE_ICON;
      }
      return DefWindowProc(window_, message, wParam, lParam);
    }
    case STM_SETIMAGE: return SetImage(wParam, reinterpret_cast<HANDLE>(lParam));
    case STM_GETIMAGE: return Image(wParam);
    case STM_SETICON: return SetImage(IMAGE_ICON, reinterpret_cast<HANDLE>(wParam));
    case STM_GETICON: return Image(IMAGE_ICON);
    case WM_SETTEXT: {
      // The text is stored first so that the repaint draws the new text.
      const LRESULT result = DefWindowProc(window_, message, wParam, lParam);
      Redraw();
      return result;
    }
    case WM_SETFONT:
      s_.font = reinterpret_cast<HFONT>(wParam);
      // The low word of lParam is the redraw flag; when it is zero, the new font shows only at the
      // next paint.
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_ENABLE: Redraw(); return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

// Handles every message of the Static class through the per-window state table.
LRESULT StaticProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<Static>(window, message, wParam, lParam);
}

}  // namespace

namespace qv {

// Connects the class name "Static" to StaticProc.
void RegisterStaticControl() {
  WNDCLASSEX info;
  info.lpfnWndProc = StaticProc;
  info.lpszClassName = WC_STATIC;
  RegisterClassEx(&info);
}

}  // namespace qv
