/*
 * Implements the status bar window procedure: each window's StatusBarState, kept by ControlStates,
 * holds its panes and font, and messages reach StatusBar::Handle through Dispatch. A pane is a
 * right edge, a text and a drawing type; its left edge is the previous pane's right edge, and -1
 * stretches to the client's right. SB_SETPARTS sets the edges, SB_SETTEXT and WM_SETTEXT set the
 * texts, and WM_PAINT draws every pane over a filled background.
 */
#include "platform/comctl/StatusBarControl.h"

#include <string>
#include <vector>

#include "platform/win32/CommonControls.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"

namespace {

constexpr int kMaxParts = 256;
constexpr int kTextIndent = 2;

struct Pane {
  int right = -1;  // -1: to the bar's right edge
  std::string text;
  WPARAM type = 0;  // SBT_ drawing type
};

struct StatusBarState {
  // The state starts with one pane, and SetParts never leaves fewer, so pane 0 always exists for
  // the window text that WM_GETTEXT reads without a check.
  std::vector<Pane> panes = std::vector<Pane>(1);
  HFONT font = nullptr;
};

qv::detail::ControlStates<StatusBarState>& States() {
  static qv::detail::ControlStates<StatusBarState> states;
  return states;
}

class StatusBar {
 public:
  StatusBar(HWND window, StatusBarState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  bool Valid(WPARAM pane) const { return pane < s_.panes.size(); }
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
  LRESULT SetParts(WPARAM count, const int* edges);
  LRESULT SetText(WPARAM paneAndType, LPCSTR text);
  LRESULT TextInfo(WPARAM pane) const;
  RECT PaneRect(size_t pane) const;
  void Paint();

  HWND window_;
  StatusBarState& s_;
};

LRESULT StatusBar::SetParts(WPARAM count, const int* edges) {
  // Edges are stored as given, not sorted. Texts and types of panes that remain are kept; new
  // panes start empty.
  if (count == 0 || count > kMaxParts || !edges) return FALSE;
  s_.panes.resize(count);
  for (size_t i = 0; i < count; ++i) s_.panes[i].right = edges[i];
  Redraw();
  return TRUE;
}

LRESULT StatusBar::SetText(WPARAM paneAndType, LPCSTR text) {
  // Example: wParam 0x0201 selects pane 1 with type 0x0200.
  const WPARAM pane = paneAndType & 0xFF;
  const WPARAM type = paneAndType & 0xFF00;
  // Owner-drawn panes are refused because Paint only draws text.
  if (!Valid(pane) || (type & SBT_OWNERDRAW)) return FALSE;
  s_.panes[pane].text = text ? text : "";
  s_.panes[pane].type = type;
  Redraw();
  return TRUE;
}

LRESULT StatusBar::TextInfo(WPARAM pane) const {
  if (!Valid(pane)) return 0;
  // The low word is the length and the high word the type, each cut to 16 bits.
  return MAKELRESULT(static_cast<WORD>(s_.panes[pane].text.size()), static_cast<WORD>(s_.panes[pane].type));
}

RECT StatusBar::PaneRect(size_t pane) const {
  RECT client;
  GetClientRect(window_, &client);
  auto edge = [&](int right) { return right < 0 ? client.right : right; };
  // Example: edges {100, -1} in a 300-pixel client give pane 0 the span 0 to 100 and pane 1 the
  // span 100 to 300.
  return {pane == 0 ? 0 : edge(s_.panes[pane - 1].right), 0, edge(s_.panes[pane].right), client.bottom};
}

void StatusBar::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  if (s_.font) SelectObject(dc, s_.font);
  RECT client;
  GetClientRect(window_, &client);
  // The whole client is filled here, which is why WM_ERASEBKGND does nothing.
  FillRect(dc, &client, GetSysColorBrush(COLOR_3DFACE));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  for (size_t i = 0; i < s_.panes.size(); ++i) {
    RECT rect = PaneRect(i);
    const Pane& pane = s_.panes[i];
    if (!(pane.type & SBT_NOBORDERS))
      DrawEdge(dc, &rect, (pane.type & SBT_POPOUT) ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    rect.left += kTextIndent;
    DrawText(dc, pane.text.c_str(), -1, &rect, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  }
  EndPaint(window_, &paint);
}

LRESULT StatusBar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // The creation name becomes pane 0's text; a resource number passed as the name is ignored.
      if (create->lpszName && !IS_INTRESOURCE(create->lpszName)) s_.panes[0].text = create->lpszName;
      return TRUE;
    }
    case SB_SETPARTS: return SetParts(wParam, reinterpret_cast<const int*>(lParam));
    case SB_GETPARTS: {
      auto* edges = reinterpret_cast<int*>(lParam);
      // At most wParam edges are copied, and the pane count is answered even when no array is
      // given.
      for (size_t i = 0; edges && i < s_.panes.size() && i < wParam; ++i) edges[i] = s_.panes[i].right;
      return static_cast<LRESULT>(s_.panes.size());
    }
    case SB_SETTEXT: return SetText(wParam, reinterpret_cast<LPCSTR>(lParam));
    case SB_GETTEXT:
      if (Valid(wParam)) {
        // No size travels with SB_GETTEXT: the caller sized the buffer by SB_GETTEXTLENGTH.
        const std::string& text = s_.panes[wParam].text;
        qv::detail::CopyText(text, reinterpret_cast<LPSTR>(lParam), text.size() + 1);
      }
      return TextInfo(wParam);
    case SB_GETTEXTLENGTH: return TextInfo(wParam);
    case SB_GETRECT:
      if (!Valid(wParam) || !lParam) return FALSE;
      *reinterpret_cast<RECT*>(lParam) = PaneRect(wParam);
      return TRUE;
    // Routed as pane 0 with type 0, so WM_SETTEXT also clears any drawing type pane 0 had.
    case WM_SETTEXT: return SetText(0, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT: return qv::detail::CopyText(s_.panes[0].text, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s_.panes[0].text.size());
    case WM_SETFONT:
      s_.font = reinterpret_cast<HFONT>(wParam);
      // The bar repaints only when the low word of lParam asks for it.
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT StatusBarProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<StatusBar>(window, message, wParam, lParam);
}

}  // namespace

namespace qv {

void RegisterStatusBarControl() {
  WNDCLASSEX info;
  info.lpfnWndProc = StatusBarProc;
  info.lpszClassName = STATUSCLASSNAME;
  RegisterClassEx(&info);
}

}  // namespace qv
