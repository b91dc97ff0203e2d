/*
 * Implements the tooltip popup: tools registered with TTM_ADDTOOL are kept in TooltipState, keyed
 * by holder window and id. The control never watches the mouse itself. Relay receives forwarded
 * messages, hit-tests them with ToolAt, records the tool under the pointer and the pointer's
 * screen position, and arms a timer. When the timer fires, Show fetches the text, either stored or
 * asked for with TTN_GETDISPINFO, sets it as the window text, measures it and places the popup
 * below the pointer. Paint then draws that window text, and Hide cancels any pending wait.
 */
#include "platform/comctl/TooltipControl.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/CommonControls.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Input.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Timer.h"
#include "platform/win32/Window.h"

namespace {

constexpr UINT_PTR kShowTimer = 1;
constexpr int kPadding = 2;
constexpr int kUnlimitedWidth = 0x7FFF;

struct Tool {
  UINT flags = 0;
  HWND holder = nullptr;
  UINT_PTR id = 0;
  RECT rect;
  bool askText = false;  // LPSTR_TEXTCALLBACK
  std::string text;
  LPARAM lParam = 0;
};

struct TooltipState {
  std::vector<Tool> tools;
  bool active = true;
  int maxWidth = -1;
  // Empty while the pointer is over no tool. Relay compares it with the tool a new move hits, to
  // tell a move within the same tool from entering another.
  std::optional<std::pair<HWND, UINT_PTR>> current;  // the tool the pointer rests on
  POINT pointer;                                     // on the screen
  HFONT font = nullptr;
};

qv::detail::ControlStates<TooltipState>& States() {
  static qv::detail::ControlStates<TooltipState> states;
  return states;
}

bool IsButtonMessage(UINT message) {
  return message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_RBUTTONDOWN ||
         message == WM_RBUTTONUP || message == WM_MBUTTONDOWN || message == WM_MBUTTONUP;
}

class Tooltip {
 public:
  Tooltip(HWND window, TooltipState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  std::vector<Tool>::iterator FindTool(HWND holder, UINT_PTR id) {
    return std::find_if(s_.tools.begin(), s_.tools.end(),
                        [&](const Tool& tool) { return tool.holder == holder && tool.id == id; });
  }
  const Tool* ToolAt(HWND window, POINT client) const;
  LRESULT AddTool(const TOOLINFO* info);
  LRESULT DeleteTool(const TOOLINFO* info);
  void Relay(const MSG* msg);
  std::string AskText(const Tool& tool) const;
  UINT TextFormat() const { return DT_NOPREFIX | (s_.maxWidth >= 0 ? DT_WORDBREAK : DT_SINGLELINE); }
  void Show();
  void Hide();
  void Paint();

  HWND window_;
  TooltipState& s_;
};

// The first match in insertion order wins. A TTF_IDISHWND tool covers the whole client area of the
// window whose handle is its id; any other tool covers its rect, in its holder's client
// coordinates.
const Tool* Tooltip::ToolAt(HWND window, POINT client) const {
  RECT area;
  GetClientRect(window, &area);
  for (const Tool& tool : s_.tools) {
    if ((tool.flags & TTF_IDISHWND) ? reinterpret_cast<HWND>(tool.id) == window && PtInRect(&area, client)
                                    : tool.holder == window && PtInRect(&tool.rect, client))
      return &tool;
  }
  return nullptr;
}

LRESULT Tooltip::AddTool(const TOOLINFO* info) {
  if (!info) return FALSE;
  Tool tool;
  tool.flags = info->uFlags;
  tool.holder = info->hwnd;
  tool.id = info->uId;
  tool.rect = info->rect;
  tool.askText = info->lpszText == LPSTR_TEXTCALLBACK;
  // Integer resource ids are not loaded, so such a tool keeps an empty text and Show never
  // displays it.
  if (!tool.askText && info->lpszText && !IS_INTRESOURCE(info->lpszText)) tool.text = info->lpszText;
  tool.lParam = info->lParam;
  // Adding a holder and id already present replaces that tool in place, keeping the count and the
  // hit-test order.
  auto existing = FindTool(tool.holder, tool.id);
  if (existing != s_.tools.end())
    *existing = std::move(tool);
  else
    s_.tools.push_back(std::move(tool));
  return TRUE;
}

LRESULT Tooltip::DeleteTool(const TOOLINFO* info) {
  if (!info) return 0;
  auto found = FindTool(info->hwnd, info->uId);
  if (found == s_.tools.end()) return 0;
  // Deleting the tool under the pointer hides the tip, cancels the timer and forgets the tool. The
  // result is 0 whether or not a tool was removed.
  if (s_.current == std::make_pair(found->holder, found->id)) {
    Hide();
    s_.current.reset();
  }
  s_.tools.erase(found);
  return 0;
}

void Tooltip::Relay(const MSG* msg) {
  if (!msg || !s_.active) return;
  if (IsButtonMessage(msg->message)) {
    Hide();  // and it stays hidden until the pointer leaves the tool
    return;
  }
  if (msg->message != WM_MOUSEMOVE) return;
  // ToolAt takes client coordinates; the point becomes screen coordinates only afterwards, for
  // placing the tip.
  POINT at{GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  const Tool* tool = ToolAt(msg->hwnd, at);
  ClientToScreen(msg->hwnd, &at);
  s_.pointer = at;
  const auto key = tool ? std::optional(std::make_pair(tool->holder, tool->id)) : std::nullopt;
  // A move within the current tool changes nothing. This is why a tip hidden by a button stays
  // hidden until the pointer reaches another tool or none.
  if (key && key == s_.current) return;
  Hide();
  s_.current = key;
  // Each entry into a tool restarts the wait of one double-click time; leaving every tool clears
  // current and starts no timer.
  if (key) SetTimer(window_, kShowTimer, GetDoubleClickTime(), nullptr);
}

std::string Tooltip::AskText(const Tool& tool) const {
  NMTTDISPINFO info;
  info.hdr.hwndFrom = window_;
  info.hdr.idFrom = tool.id;
  info.hdr.code = TTN_GETDISPINFO;
  info.lpszText = info.szText;
  info.uFlags = tool.flags;
  info.lParam = tool.lParam;
  // The holder may answer by writing into szText, by pointing lpszText at its own string, or by
  // leaving it as it is.
  SendMessage(tool.holder, WM_NOTIFY, tool.id, reinterpret_cast<LPARAM>(&info));
  const char* text = info.lpszText;
  const char* const buffer = info.szText;
  // When lpszText points inside szText, the length is bounded by the bytes left after it; e.g. a
  // pointer 10 bytes before the end reads at most 10 bytes.
  if (text >= buffer && text < buffer + sizeof info.szText)  // read the buffer no further than its end
    return std::string(text, strnlen(text, static_cast<size_t>(buffer + sizeof info.szText - text)));
  if (!text || text == LPSTR_TEXTCALLBACK || IS_INTRESOURCE(text)) return {};
  return text;
}

void Tooltip::Show() {
  // Killing the timer first makes each wait show the tip once.
  KillTimer(window_, kShowTimer);
  if (!s_.current) return;
  auto tool = FindTool(s_.current->first, s_.current->second);
  if (tool == s_.tools.end()) return;
  const std::string text = tool->askText ? AskText(*tool) : tool->text;
  // These are checked again after AskText because the holder's handler runs inside SendMessage and
  // may destroy the tooltip or clear current through relayed messages.
  if (!IsWindow(window_) || text.empty() || !s_.current) return;
  SetWindowText(window_, text.c_str());
  const HDC dc = GetDC(window_);
  if (s_.font) SelectObject(dc, s_.font);
  // DT_CALCRECT fills in right and bottom with the text's extent. The window is that extent plus
  // kPadding on each side: e.g. 60 by 13 pixels of text give a 64 by 17 popup, placed one cursor
  // height below the pointer.
  RECT extent{0, 0, s_.maxWidth >= 0 ? s_.maxWidth : kUnlimitedWidth, 0};
  DrawText(dc, text.c_str(), -1, &extent, TextFormat() | DT_CALCRECT);
  ReleaseDC(window_, dc);
  SetWindowPos(window_, HWND_TOP, s_.pointer.x, s_.pointer.y + GetSystemMetrics(SM_CYCURSOR),
               extent.right + 2 * kPadding, extent.bottom + 2 * kPadding, SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

void Tooltip::Hide() {
  KillTimer(window_, kShowTimer);
  if (IsWindowVisible(window_)) ShowWindow(window_, SW_HIDE);
}

void Tooltip::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  if (s_.font) SelectObject(dc, s_.font);
  RECT client;
  GetClientRect(window_, &client);
  FillRect(dc, &client, GetSysColorBrush(COLOR_INFOBK));
  FrameRect(dc, &client, GetSysColorBrush(COLOR_WINDOWFRAME));
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
  // The text is drawn inside the padding that Show added to the measured size.
  InflateRect(&client, -kPadding, -kPadding);
  // The text is read back from the window text Show set, so a callback tool is not asked again
  // when the window is repainted.
  const std::string text = qv::GetWindowTextString(window_);
  DrawText(dc, text.c_str(), -1, &client, TextFormat());
  EndPaint(window_, &paint);
}

LRESULT Tooltip::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TTM_ACTIVATE:
      // While inactive, Relay ignores every message.
      s_.active = wParam != 0;
      if (!s_.active) {
        Hide();
        s_.current.reset();  // the pointer is followed again from the next move on
      }
      return 0;
    case TTM_ADDTOOL: return AddTool(reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_DELTOOL: return DeleteTool(reinterpret_cast<const TOOLINFO*>(lParam));
    case TTM_GETTOOLCOUNT: return static_cast<LRESULT>(s_.tools.size());
    case TTM_RELAYEVENT: Relay(reinterpret_cast<const MSG*>(lParam)); return 0;
    case TTM_SETMAXTIPWIDTH: {
      const int previous = s_.maxWidth;
      // Returns the previous width. Any negative value, not only -1, selects single-line text.
      s_.maxWidth = qv::detail::SignedParam(static_cast<uintptr_t>(lParam));
      return previous;
    }
    case TTM_GETMAXTIPWIDTH: return s_.maxWidth;
    case TTM_POP: Hide(); return 0;
    case WM_TIMER:
      if (wParam == kShowTimer) Show();
      return 0;
    // Clicking the popup does not activate it, so the active window stays as it is.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_SETFONT:
      s_.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(window_, nullptr, TRUE);
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT TooltipProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<Tooltip>(window, message, wParam, lParam);
}

}  // namespace

namespace qv {

void RegisterTooltipControl() {
  WNDCLASSEX info;
  // CS_SAVEBITS has the system save the screen under the popup and restore it when the popup
  // hides.
  info.style = CS_SAVEBITS;
  info.lpfnWndProc = TooltipProc;
  info.lpszClassName = TOOLTIPS_CLASS;
  RegisterClassEx(&info);
}

}  // namespace qv
