/*
 * Implements a dockable tool bar that holds one button object per command in a list of slots and
 * positions and paints the buttons itself. SetButtons builds the slots from the command list and a
 * button map, and PlaceButtons stores each button's rectangle corner so its face can draw there. A
 * click on an enabled button captures the mouse, and releasing over the same button posts
 * WM_COMMAND to the owner. A drag that starts outside any button and ends near a frame edge docks
 * the bar to that side through DockAt, which reorders the frame's children and asks the frame for
 * a new layout. Command-UI updates change only the enabled flags of the slots.
 */
#include "platform/kit/ToolBar.h"

#include <algorithm>
#include <cstdlib>
#include <utility>
#include <vector>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Paint.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"

IMPLEMENT_DYNCREATE(SECToolBar, CControlBar)

BEGIN_MESSAGE_MAP(SECToolBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_MESSAGE(WM_CAPTURECHANGED, &SECToolBar::OnCaptureChanged)
  ON_MESSAGE(TB_BUTTONCOUNT, &SECToolBar::OnButtonCount)
  ON_MESSAGE(TB_GETBUTTON, &SECToolBar::OnGetButton)
  ON_MESSAGE(TB_GETITEMRECT, &SECToolBar::OnGetItemRect)
END_MESSAGE_MAP()

// Keeps a button's enabled state; a bar button has no check mark or text of its own.
class SECToolBar::ButtonCmdUI : public CCmdUI {
 public:
  explicit ButtonCmdUI(SECToolBar& bar) : bar_(bar) {}
  // m_bEnableChanged is set even when nothing changes, because the base's DoUpdate reads it. Only
  // a real change repaints, and then only that button's rectangle.
  void Enable(BOOL on) override {
    m_bEnableChanged = TRUE;
    Slot& slot = bar_.slots_[m_nIndex];
    if (slot.enabled == on) return;
    slot.enabled = on;
    const CRect rect = bar_.GetButtonRect(static_cast<int>(m_nIndex));
    ::InvalidateRect(bar_.m_hWnd, &rect, TRUE);
  }
  void SetCheck(int) override {}
  void SetText(LPCTSTR) override {}

 private:
  SECToolBar& bar_;
};

namespace {

// HWND_BOTTOM puts the window last in the z-order, which is also last in the order in which the
// frame enumerates and lays out its children.
void SendToLayoutEnd(HWND bar) {
  ::SetWindowPos(bar, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

}  // namespace

// The width starts at 0 and the height fits one row of buttons; the frame's layout sets the real
// size through CalcFixedLayout.
BOOL SECToolBar::CreateBar(CWnd* frame, UINT barId, LPCTSTR name, CSize buttonSize, SECBtnImageMgr* images) {
  buttonSize_ = buttonSize;
  images_ = images;
  m_dwStyle = CBRS_ALIGN_TOP;
  const LPCTSTR windowClass = AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                                  reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1));
  return CreateEx(0, windowClass, name, WS_CHILD | WS_VISIBLE, 0, 0, 0, buttonSize.cy + 2 * kBorder,
                  frame->m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(barId)), nullptr);
}

void SECToolBar::SetButtons(std::span<const UINT> commands, std::span<const SECButtonMapEntry> buttonMap) {
  slots_.clear();
  slots_.reserve(commands.size());
  for (const UINT command : commands) {
    const auto entry = std::find_if(buttonMap.begin(), buttonMap.end(),
                                    [&](const SECButtonMapEntry& e) { return e.commandId == command; });
    // A command missing from the map becomes a standard button with empty entry data.
    const SECButtonClass& buttonClass = entry == buttonMap.end() ? SECStdBtn::classRecord : *entry->buttonClass;
    Slot& slot = slots_.emplace_back();
    slot.button.reset(buttonClass.create());
    slot.button->Init(this, command, entry == buttonMap.end() ? std::span<const UINT>{} : entry->data);
  }
  // The old pressed index would name a different button in the new list, so it is cleared.
  pressed_ = -1;
  PlaceButtons();
}

void SECToolBar::PlaceButtons() {
  // Positions depend on the orientation, so they are recomputed here after every change of side.
  for (int i = 0; i < GetButtonCount(); ++i) slots_[i].button->SetPosition(GetButtonRect(i).TopLeft());
  if (m_hWnd) Invalidate();
}

void SECToolBar::DockAt(DWORD side) {
  // Only one exact side is accepted; zero or a combination of sides leaves the bar where it is.
  side &= CBRS_ALIGN_ANY;
  if (side != CBRS_ALIGN_TOP && side != CBRS_ALIGN_LEFT && side != CBRS_ALIGN_BOTTOM && side != CBRS_ALIGN_RIGHT)
    return;
  if (side == GetDockSide()) return;
  m_dwStyle = (m_dwStyle & ~CBRS_ALIGN_ANY) | side;
  PlaceButtons();
  if (!m_hWnd) return;
  // The frame lays its bars out in the order of its children: the bars at the bottom after
  // its status bar, those at the left and right after every row, between the rows.
  if (side != CBRS_ALIGN_TOP) SendToLayoutEnd(m_hWnd);
  // After a bar turns horizontal, every vertical tool bar is moved behind it again, in its current
  // order, so that the rows are still laid out before the columns.
  if (IsHorizontal()) {
    std::vector<HWND> columns;
    for (HWND sibling = ::GetWindow(m_hWnd, GW_HWNDFIRST); sibling; sibling = ::GetWindow(sibling, GW_HWNDNEXT))
      if (auto* bar = dynamic_cast<SECToolBar*>(CWnd::FromHandlePermanent(sibling)); bar && !bar->IsHorizontal())
        columns.push_back(sibling);
    for (const HWND column : columns) SendToLayoutEnd(column);
  }
  if (auto* frame = dynamic_cast<CFrameWnd*>(GetParent())) frame->RecalcLayout();
}

std::vector<UINT> SECToolBar::GetCommands() const {
  std::vector<UINT> commands;
  commands.reserve(slots_.size());
  for (const Slot& slot : slots_) commands.push_back(slot.button->GetCommandId());
  return commands;
}

LRESULT SECToolBar::OnButtonCount(WPARAM, LPARAM) { return GetButtonCount(); }

LRESULT SECToolBar::OnGetButton(WPARAM index, LPARAM button) {
  // WPARAM is unsigned, so a negative index arrives as a huge value and is rejected by the same
  // bound check.
  if (index >= slots_.size() || !button) return FALSE;
  auto& answer = *reinterpret_cast<TBBUTTON*>(button);
  answer = TBBUTTON{};
  answer.idCommand = static_cast<int>(slots_[index].button->GetCommandId());
  answer.fsState = slots_[index].enabled ? TBSTATE_ENABLED : 0;
  return TRUE;
}

LRESULT SECToolBar::OnGetItemRect(WPARAM index, LPARAM rect) {
  if (index >= slots_.size() || !rect) return FALSE;
  *reinterpret_cast<RECT*>(rect) = GetButtonRect(static_cast<int>(index));
  return TRUE;
}

CRect SECToolBar::GetButtonRect(int index) const {
  if (!IsHorizontal()) {
    // A vertical bar stacks its buttons down from kBorder; index 2 with 22-pixel buttons starts at
    // kBorder + 44.
    const int top = kBorder + index * buttonSize_.cy;
    return CRect(kBorder, top, kBorder + buttonSize_.cx, top + buttonSize_.cy);
  }
  const int left = kBorder + index * buttonSize_.cx;
  return CRect(left, kBorder, left + buttonSize_.cx, kBorder + buttonSize_.cy);
}

int SECToolBar::HitTest(CPoint point) const {
  for (int i = 0; i < GetButtonCount(); ++i)
    if (const CRect rect = GetButtonRect(i); ::PtInRect(&rect, point)) return i;
  return -1;
}

HWND SECToolBar::GetNotifyWnd() {
  CWnd* owner = GetOwner();
  return owner ? owner->m_hWnd : nullptr;
}

// A bar takes a whole row or column of the frame.
CSize SECToolBar::CalcFixedLayout(BOOL stretch, BOOL horizontal) {
  if (!horizontal) {
    // 32767 asks for the whole length of the frame when stretching.
    const int height = stretch ? 32767 : GetButtonCount() * buttonSize_.cy + 2 * kBorder;
    return CSize(buttonSize_.cx + 2 * kBorder, height);
  }
  const int width = stretch ? 32767 : GetButtonCount() * buttonSize_.cx + 2 * kBorder;
  return CSize(width, buttonSize_.cy + 2 * kBorder);
}

void SECToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  ButtonCmdUI item(*this);
  for (size_t i = 0; i < slots_.size(); ++i) {
    // m_nIndex is what Enable uses to find the slot, so it must match the slot whose command id is
    // set.
    item.m_nIndex = static_cast<UINT>(i);
    item.m_nID = slots_[i].button->GetCommandId();
    item.DoUpdate(target, disableIfNoHandler);
  }
}

void SECToolBar::OnPaint() {
  PAINTSTRUCT paint;
  const HDC dc = ::BeginPaint(m_hWnd, &paint);
  CDC* drawing = CDC::FromHandle(dc);
  for (int i = 0; i < GetButtonCount(); ++i) {
    CRect rect = GetButtonRect(i);
    if (i == pressed_) ::DrawEdge(dc, &rect, EDGE_SUNKEN, BF_RECT);
    // A disabled button draws no face at all, so its place stays empty.
    if (slots_[i].enabled) slots_[i].button->DrawFace(drawing);
  }
  ::EndPaint(m_hWnd, &paint);
}

void SECToolBar::OnLButtonDown(UINT, CPoint point) {
  const int hit = HitTest(point);
  // A press on no button starts a possible drag to another side rather than a click.
  if (hit < 0) {
    dragging_ = true;
    dragFrom_ = point;
    ::SetCapture(m_hWnd);
    return;
  }
  if (!slots_[hit].enabled) return;
  pressed_ = hit;
  ::SetCapture(m_hWnd);
  Invalidate();
}

void SECToolBar::OnLButtonUp(UINT, CPoint point) {
  // std::exchange ends the drag before docking, so DockAt's window moves see no drag still
  // running.
  if (std::exchange(dragging_, false)) {
    ::ReleaseCapture();
    const bool moved = std::abs(point.x - dragFrom_.x) > kDragThreshold || std::abs(point.y - dragFrom_.y) > kDragThreshold;
    // A release that barely moved, or that lies outside every edge band, docks nowhere.
    if (const DWORD side = moved ? SideUnder(point) : 0) DockAt(side);
    return;
  }
  const int pressed = std::exchange(pressed_, -1);
  if (pressed < 0) return;
  ::ReleaseCapture();
  Invalidate();
  // Releasing off the pressed button cancels the click, as with a push button.
  if (HitTest(point) != pressed) return;
  if (const HWND frame = GetNotifyWnd())
    ::PostMessage(frame, WM_COMMAND, slots_[pressed].button->GetCommandId(), 0);
}

// A drag ends without docking when another window takes the mouse.
LRESULT SECToolBar::OnCaptureChanged(WPARAM, LPARAM lParam) {
  // lParam is the window that gains the capture; the bar's own SetCapture keeps the drag running.
  if (reinterpret_cast<HWND>(lParam) != m_hWnd) dragging_ = false;
  return 0;
}

DWORD SECToolBar::SideUnder(CPoint point) const {
  const CWnd* frame = GetParent();
  if (!frame) return 0;
  ::MapWindowPoints(m_hWnd, frame->m_hWnd, &point, 1);
  CRect client;
  frame->GetClientRect(client);
  // An edge band is as deep as one button plus its borders.
  const int depth = std::max(buttonSize_.cx, buttonSize_.cy) + 2 * kBorder;
  const struct {
    DWORD side;
    int distance;  // from the side's edge, inwards
  } bands[] = {{CBRS_ALIGN_TOP, point.y - client.top},
               {CBRS_ALIGN_LEFT, point.x - client.left},
               {CBRS_ALIGN_BOTTOM, client.bottom - 1 - point.y},
               {CBRS_ALIGN_RIGHT, client.right - 1 - point.x}};
  // Strict < lets the first listed side win a tie. A point outside the frame's client area has a
  // negative distance and wins for that side. Example: y = 5, x = 400 in an 800x600 client gives
  // top 5, which is the nearest, so the result is the top side.
  DWORD side = 0;
  int nearest = depth;
  for (const auto& band : bands)
    if (band.distance < nearest) {
      nearest = band.distance;
      side = band.side;
    }
  return side;
}
