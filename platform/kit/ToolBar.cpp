#include "platform/kit/ToolBar.h"

#include <algorithm>
#include <utility>

#include "platform/mfc/CmdUI.h"
#include "platform/mfc/FrameWnd.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Paint.h"

IMPLEMENT_DYNCREATE(SECToolBar, CControlBar)

BEGIN_MESSAGE_MAP(SECToolBar, CControlBar)
  ON_WM_PAINT()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

// Keeps a button's enabled state; a bar button has no check mark or text of its own.
class SECToolBar::ButtonCmdUI : public CCmdUI {
 public:
  explicit ButtonCmdUI(SECToolBar& bar) : bar_(bar) {}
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
    const SECButtonClass& buttonClass = entry == buttonMap.end() ? SECStdBtn::classRecord : *entry->buttonClass;
    Slot& slot = slots_.emplace_back();
    slot.button.reset(buttonClass.create());
    slot.button->Init(this, command, entry == buttonMap.end() ? std::span<const UINT>{} : entry->data);
    slot.button->SetPosition(GetButtonRect(static_cast<int>(slots_.size() - 1)).TopLeft());
  }
  pressed_ = -1;
  if (m_hWnd) Invalidate();
}

std::vector<UINT> SECToolBar::GetCommands() const {
  std::vector<UINT> commands;
  commands.reserve(slots_.size());
  for (const Slot& slot : slots_) commands.push_back(slot.button->GetCommandId());
  return commands;
}

CRect SECToolBar::GetButtonRect(int index) const {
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

// A bar on the top takes a whole row of the frame.
CSize SECToolBar::CalcFixedLayout(BOOL stretch, BOOL) {
  const int width = stretch ? 32767 : GetButtonCount() * buttonSize_.cx + 2 * kBorder;
  return CSize(width, buttonSize_.cy + 2 * kBorder);
}

void SECToolBar::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) {
  ButtonCmdUI item(*this);
  for (size_t i = 0; i < slots_.size(); ++i) {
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
    if (slots_[i].enabled) slots_[i].button->DrawFace(drawing);
  }
  ::EndPaint(m_hWnd, &paint);
}

void SECToolBar::OnLButtonDown(UINT, CPoint point) {
  const int hit = HitTest(point);
  if (hit < 0 || !slots_[hit].enabled) return;
  pressed_ = hit;
  ::SetCapture(m_hWnd);
  Invalidate();
}

void SECToolBar::OnLButtonUp(UINT, CPoint point) {
  const int pressed = std::exchange(pressed_, -1);
  if (pressed < 0) return;
  ::ReleaseCapture();
  Invalidate();
  if (HitTest(point) != pressed) return;
  if (const HWND frame = GetNotifyWnd())
    ::PostMessage(frame, WM_COMMAND, slots_[pressed].button->GetCommandId(), 0);
}
