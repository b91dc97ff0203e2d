/*
 * Implements the button window class: push buttons, check boxes, three-state boxes, radio buttons,
 * group boxes and owner-drawn buttons, told apart by the BS_ type bits of the style. ButtonProc
 * hands each message to a Button built on the window and its ButtonState; Handle keeps the check,
 * pressed, tracking and focus state there. A press by mouse or Space takes the capture and sends
 * BM_SETSTATE. Its release becomes Click, which changes the check for the automatic types and
 * sends BN_CLICKED. Painting asks the parent first, by WM_DRAWITEM for owner-drawn buttons and by
 * colour and custom-draw messages for the rest.
 */
#include "platform/win32/ButtonControl.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/CommonControls.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/FrameControl.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/Hooks.h"

namespace {

// The check box is as large as the check-list box's, whatever the menu check size.
constexpr int kCheckBoxSize = 13;

// A tick two pixels thick across the box.
void DrawCheckMark(HDC dc, const RECT& box) {
  // For the 13-pixel box unit is 2: the tick runs from (left+2, top+6) to (left+5, top+9) and up
  // to (right-2, top+2), then again one pixel lower. The old pen is put back afterwards.
  const HGDIOBJ previous = SelectObject(dc, GetStockObject(BLACK_PEN));
  const int unit = (box.right - box.left) / 6;
  for (int shift = 0; shift < 2; ++shift) {
    MoveToEx(dc, box.left + unit, box.top + 3 * unit + shift, nullptr);
    LineTo(dc, box.left + 2 * unit + 1, box.top + 4 * unit + 1 + shift);
    LineTo(dc, box.right - unit, box.top + unit + shift);
  }
  SelectObject(dc, previous);
}

struct ButtonState {
  // A BST_ value, kept to its two low bits by SetCheck.
  WPARAM check = BST_UNCHECKED;
  bool pushed = false;    // drawn pressed
  bool tracking = false;  // the left button went down on it
  bool spaceDown = false;  // Space went down on it
  bool focused = false;
  // Set by WM_SETFONT and selected when painting; no code here deletes it.
  HFONT font = nullptr;
};

qv::detail::ControlStates<ButtonState>& States() {
  static qv::detail::ControlStates<ButtonState> states;
  return states;
}

bool HasCheck(DWORD type) {
  return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON || type == BS_3STATE ||
         type == BS_AUTO3STATE || type == BS_AUTORADIOBUTTON;
}

bool IsPush(DWORD type) { return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON; }

bool IsRadio(DWORD type) { return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON; }

// Style and Type read the window style at every call, so a change by BM_SETSTYLE or SetWindowLong
// takes effect at once.
class Button {
 public:
  Button(HWND window, ButtonState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLong(window_, GWL_STYLE)); }
  DWORD Type() const { return Style() & BS_TYPEMASK; }
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
  void SetPushed(bool pushed);
  void SetCheck(WPARAM check);
  void CheckInGroup();
  void Press();
  void Release(bool inside);
  void Click();
  LRESULT DialogCode() const;
  void Paint();
  void Draw(HDC dc, HBRUSH brush, RECT client) const;

  HWND window_;
  ButtonState& s_;
};

void Button::SetPushed(bool pushed) {
  // Redraws only on a change, so mouse moves within one state do not repaint each time.
  if (s_.pushed == pushed) return;
  s_.pushed = pushed;
  Redraw();
}

void Button::SetCheck(WPARAM check) {
  s_.check = check & 0x3;
  // Tab enters a group of radio buttons at its checked one.
  if (IsRadio(Type())) {
    const DWORD style = static_cast<DWORD>(GetWindowLong(window_, GWL_STYLE));
    // Only the checked radio button keeps WS_TABSTOP.
    SetWindowLong(window_, GWL_STYLE, static_cast<LONG>(s_.check ? style | WS_TABSTOP : style & ~WS_TABSTOP));
  }
  Redraw();
}

// Checks the button and unchecks the other radio buttons of its group: the
// siblings from the one that starts the group (WS_GROUP) up to the next group,
// asked in turn from the button on.
void Button::CheckInGroup() {
  const HWND parent = GetParent(window_);
  std::vector<HWND> siblings;
  for (HWND sibling = GetWindow(parent, GW_CHILD); parent && sibling; sibling = GetWindow(sibling, GW_HWNDNEXT))
    siblings.push_back(sibling);
  const auto self = std::find(siblings.begin(), siblings.end(), window_);
  if (self == siblings.end()) return;
  // Example: siblings a (WS_GROUP), b, c, d (WS_GROUP), e, with this button c. first goes back to
  // a, last stops at d, and the group asked is c, a, b.
  auto first = self;
  while (first != siblings.begin() && !(GetWindowLong(*first, GWL_STYLE) & WS_GROUP)) --first;
  auto last = self + 1;
  while (last != siblings.end() && !(GetWindowLong(*last, GWL_STYLE) & WS_GROUP)) ++last;
  std::vector<HWND> group(self, last);
  group.insert(group.end(), first, self);
  // The button comes first, so it is checked before the others are unchecked. Each SendMessage can
  // run other code, so the button and each member are tested to still exist, and only members
  // answering DLGC_RADIOBUTTON are sent anything.
  for (HWND member : group) {
    if (!IsWindow(window_)) return;
    if (IsWindow(member) && (qv::DialogCodeOf(member) & DLGC_RADIOBUTTON))
      SendMessage(member, BM_SETCHECK, member == window_ ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void Button::Press() {
  // SetCapture can run other windows' code, so the window is tested before BM_SETSTATE goes
  // through its procedure.
  SetCapture(window_);
  if (IsWindow(window_)) SendMessage(window_, BM_SETSTATE, TRUE, 0);
}

// The end of a press by the mouse or by Space: a click when it ends inside.
void Button::Release(bool inside) {
  // The pushed look always ends here. The mouse passes whether the pointer was inside at release;
  // Space always passes true.
  SendMessage(window_, BM_SETSTATE, FALSE, 0);
  if (inside && IsWindow(window_)) {
    // Click releases the capture itself, after the check has changed.
    Click();
    return;
  }
  if (GetCapture() == window_) ReleaseCapture();
}

void Button::Click() {
  switch (Type()) {
    case BS_AUTOCHECKBOX:
      // Automatic types change their own check through BM_SETCHECK: a check box toggles, a
      // three-state box cycles 0, 1, 2, 0, and a radio button checks itself within its group.
      SendMessage(window_, BM_SETCHECK, s_.check == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED, 0);
      break;
    case BS_AUTO3STATE: SendMessage(window_, BM_SETCHECK, (s_.check + 1) % 3, 0); break;
    case BS_AUTORADIOBUTTON: CheckInGroup(); break;
    default: break;
  }
  if (!IsWindow(window_)) return;
  // The capture is released before BN_CLICKED, so the parent's handler runs while this button no
  // longer holds the mouse.
  if (GetCapture() == window_) ReleaseCapture();
  if (IsWindow(window_)) qv::detail::NotifyCommand(window_, BN_CLICKED);
}

LRESULT Button::DialogCode() const {
  switch (Type()) {
    // These DLGC flags tell the dialog manager the kind of button; CheckInGroup also looks for
    // DLGC_RADIOBUTTON in siblings.
    case BS_PUSHBUTTON: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    case BS_GROUPBOX: return DLGC_STATIC;
    default: return DLGC_BUTTON;
  }
}

void Button::Draw(HDC dc, HBRUSH brush, RECT client) const {
  const std::string caption = qv::GetWindowTextString(window_);
  const DWORD type = Type();
  SetBkMode(dc, TRANSPARENT);
  if (IsPush(type)) {
    // Drawn one pixel inside the rectangle, so a frame the parent drew before stays visible.
    RECT face = client;
    InflateRect(&face, -1, -1);
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
    // Pushed: a sunken edge. Default button: two highlight frames. Other push buttons: one shadow
    // frame.
    if (s_.pushed) {
      RECT frame = face;
      DrawEdge(dc, &frame, EDGE_SUNKEN, BF_RECT);
    } else if (type == BS_DEFPUSHBUTTON) {
      RECT frame = face;
      FrameRect(dc, &frame, GetSysColorBrush(COLOR_HIGHLIGHT));
      InflateRect(&frame, -1, -1);
      FrameRect(dc, &frame, GetSysColorBrush(COLOR_HIGHLIGHT));
    } else {
      FrameRect(dc, &face, GetSysColorBrush(COLOR_BTNSHADOW));
    }
    // The caption is centred in the whole client rectangle, and the focus frame sits 4 pixels
    // inside it.
    DrawText(dc, caption.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (s_.focused) {
      RECT focus = client;
      InflateRect(&focus, -4, -4);
      DrawFocusRect(dc, &focus);
    }
    return;
  }
  if (type == BS_GROUPBOX) {
    SIZE extent;
    GetTextExtentPoint32(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    // The etched frame starts half the caption height down, so its top line runs through the
    // caption's middle.
    RECT frame{client.left, client.top + extent.cy / 2, client.right, client.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    RECT label{client.left + 8, client.top, client.left + 8 + extent.cx, client.top + extent.cy};
    // Filling the label, 8 pixels from the left, with the background brush blanks the frame line
    // behind the caption.
    FillRect(dc, &label, brush);
    DrawText(dc, caption.c_str(), -1, &label, DT_LEFT | DT_SINGLELINE);
    return;
  }
  FillRect(dc, &client, brush);
  const int box = kCheckBoxSize;
  // BS_LEFTTEXT puts the box at the right edge and the caption to its left.
  const bool boxRight = Style() & BS_LEFTTEXT;
  const LONG boxLeft = boxRight ? client.right - box : client.left;
  // The box is centred vertically: in a client 20 pixels high it starts at top + 3.
  const LONG boxTop = client.top + (client.bottom - client.top - box) / 2;
  RECT mark{boxLeft, boxTop, boxLeft + box, boxTop + box};
  if (IsRadio(type)) {
    DrawFrameControl(dc, &mark, DFC_BUTTON,
                     DFCS_BUTTONRADIO | (s_.check == BST_CHECKED ? DFCS_CHECKED : 0) | (s_.pushed ? DFCS_PUSHED : 0) |
                         (IsWindowEnabled(window_) ? 0 : DFCS_INACTIVE));
  } else {
    // Unchecked boxes use the window colour, or the button-face colour while pushed.
    FillRect(dc, &mark, GetSysColorBrush(s_.pushed ? COLOR_BTNFACE : COLOR_WINDOW));
    FrameRect(dc, &mark, GetSysColorBrush(COLOR_WINDOWTEXT));
    if (s_.check == BST_INDETERMINATE) {
      RECT square = mark;
      // Indeterminate shows as a grey square 3 pixels inside the frame.
      InflateRect(&square, -3, -3);
      FillRect(dc, &square, GetSysColorBrush(COLOR_GRAYTEXT));
    } else if (s_.check == BST_CHECKED) {
      DrawCheckMark(dc, mark);
    }
  }
  RECT label = client;
  // The caption keeps a 4-pixel gap from the box, so it starts 17 pixels from that edge.
  if (boxRight)
    label.right -= box + 4;
  else
    label.left += box + 4;
  DrawText(dc, caption.c_str(), -1, &label, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  if (s_.focused) {
    // The focus: a dotted frame round the caption.
    SIZE extent{};
    GetTextExtentPoint32(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    const LONG top = label.top + (label.bottom - label.top - extent.cy) / 2;
    // The frame fits the caption's measured width with one pixel to spare on each side, cut at the
    // label's right edge.
    RECT focus{label.left - 1, top - 1, std::min(label.right, label.left + extent.cx + 1), top + extent.cy + 1};
    DrawFocusRect(dc, &focus);
  }
}

void Button::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  if (s_.font) SelectObject(dc, s_.font);
  RECT client;
  GetClientRect(window_, &client);
  const bool enabled = IsWindowEnabled(window_);
  if (Type() == BS_OWNERDRAW) {
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_BUTTON;
    draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window_));
    draw.itemAction = ODA_DRAWENTIRE;
    // For owner draw the parent draws everything from this state.
    draw.itemState = (s_.pushed ? ODS_SELECTED : 0) | (s_.focused ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
    draw.hwndItem = window_;
    draw.hDC = dc;
    draw.rcItem = client;
    SendMessage(GetParent(window_), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
  } else {
    const HBRUSH brush =
        qv::detail::ColoursFromParent(window_, dc, IsPush(Type()) ? WM_CTLCOLORBTN : WM_CTLCOLORSTATIC);
    if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    NMCUSTOMDRAW custom;
    custom.hdr.code = NM_CUSTOMDRAW;
    custom.dwDrawStage = CDDS_PREPAINT;
    custom.hdc = dc;
    custom.rc = client;
    custom.uItemState = (s_.pushed ? CDIS_SELECTED : 0) | (s_.focused ? CDIS_FOCUS : 0) |
                        (enabled ? 0 : CDIS_DISABLED) | (s_.check == BST_CHECKED ? CDIS_CHECKED : 0) |
                        (Type() == BS_DEFPUSHBUTTON ? CDIS_DEFAULT : 0);
    // The parent sees CDDS_PREPAINT with the button's state and may draw it itself.
    // CDRF_SKIPDEFAULT in its answer suppresses the normal drawing, and the window is tested to
    // still exist afterwards.
    const LRESULT answer = qv::detail::NotifyParent(window_, custom.hdr);
    if (IsWindow(window_) && !(answer & CDRF_SKIPDEFAULT)) Draw(dc, brush, client);
  }
  // EndPaint runs on every path, even when nothing was drawn.
  EndPaint(window_, &paint);
}

LRESULT Button::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case BM_GETCHECK: return static_cast<LRESULT>(s_.check);
    case BM_SETCHECK:
      // Types without a check mark ignore BM_SETCHECK, though BM_GETCHECK still answers the stored
      // value.
      if (HasCheck(Type())) SetCheck(wParam);
      return 0;
    case BM_GETSTATE:
      return static_cast<LRESULT>(s_.check | (s_.pushed ? BST_PUSHED : 0) | (s_.focused ? BST_FOCUS : 0));
    case BM_SETSTATE: SetPushed(wParam != 0); return 0;
    case BM_SETSTYLE:
      // Only the type bits change; a nonzero low word of lParam redraws.
      SetWindowLong(window_, GWL_STYLE, static_cast<LONG>((Style() & ~BS_TYPEMASK) | (wParam & BS_TYPEMASK)));
      if (LOWORD(lParam)) Redraw();
      return 0;
    case BM_CLICK:
      if (!IsWindowEnabled(window_)) return 0;
      // BM_CLICK runs a full press and release at (0, 0). The down sends BM_SETSTATE TRUE, so
      // pushed is true at the up and Click runs, unless the window went away in between.
      SendMessage(window_, WM_LBUTTONDOWN, 0, 0);
      if (IsWindow(window_)) SendMessage(window_, WM_LBUTTONUP, 0, 0);
      return 0;
    case WM_GETDLGCODE: return DialogCode();
    case WM_SETFOCUS:
      s_.focused = true;
      Redraw();
      return 0;
    case WM_KILLFOCUS: {
      s_.focused = false;
      // Losing focus ends a press by mouse or Space without a click; the capture is released only
      // if such a press held it.
      const bool pressed = s_.tracking || s_.spaceDown;
      s_.tracking = s_.spaceDown = false;
      if (pressed && GetCapture() == window_) ReleaseCapture();
      SetPushed(false);
      Redraw();
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // Focus handlers may destroy the window, so it is tested before the press starts; a double
      // click presses like a single one.
      SetFocus(window_);
      if (!IsWindow(window_)) return 0;
      s_.tracking = true;
      Press();
      return 0;
    case WM_MOUSEMOVE:
      if (s_.tracking) {
        RECT client;
        GetClientRect(window_, &client);
        const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The button looks pushed only while the pointer is inside the client area, and that
        // decides whether the release clicks.
        SetPushed(PtInRect(&client, at));
      }
      return 0;
    case WM_LBUTTONUP:
      if (!s_.tracking) return 0;
      s_.tracking = false;
      Release(s_.pushed);
      return 0;
    case WM_CAPTURECHANGED:
      // When another window takes the capture, a press in progress ends unpushed and without a
      // click.
      if (s_.tracking || s_.spaceDown) {
        s_.tracking = s_.spaceDown = false;
        SetPushed(false);
      }
      return 0;
    case WM_KEYDOWN:
      // Auto-repeated Space and Space during a mouse press start no press.
      if (wParam == VK_SPACE && !(lParam & KF_REPEAT_BIT) && !s_.tracking) {
        s_.spaceDown = true;
        Press();
      }
      return 0;
    case WM_KEYUP:
      if (wParam == VK_SPACE && s_.spaceDown) {
        s_.spaceDown = false;
        // Space released after its own press always clicks.
        Release(true);
      }
      return 0;
    case WM_SETTEXT: {
      const LRESULT result = DefWindowProc(window_, message, wParam, lParam);
      Redraw();
      return result;
    }
    case WM_SETFONT:
      s_.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_ENABLE: Redraw(); return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT ButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<Button>(window, message, wParam, lParam);
}

}  // namespace

namespace qv {

void RegisterButtonControl() {
  WNDCLASSEX info;
  // CS_DBLCLKS makes a quick second click arrive as WM_LBUTTONDBLCLK, which Handle treats like
  // WM_LBUTTONDOWN.
  info.style = CS_DBLCLKS;
  info.lpfnWndProc = ButtonProc;
  info.lpszClassName = WC_BUTTON;
  RegisterClassEx(&info);
}

}  // namespace qv
