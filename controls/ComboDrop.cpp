/*
 * Implements a combo box that keeps a tip text per item in tips_, indexed like the items, and
 * shows tips through two tool tips. The combo's own tool tip, made in PrepareCreate, shows
 * selectionTip_ (refreshed on reflected CBN_SELCHANGE), or the text itself when it does not fit.
 * CTipListBox subclasses the dropped list the first time that list asks for its colours, and shows
 * the tip of the hovered item through GetItemTip. Only AddEntry, DeleteEntry and ResetEntries keep
 * tips_ aligned with the items.
 */
#include "controls/ComboDrop.h"

#include <algorithm>
#include <cstring>

#include "platform/mfc/TooltipManager.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNCREATE(CComboDrop, CUIComboBox)

namespace {

// The window's device context with its font selected.
class FontDC {
 public:
  // Selects the font the combo reports through WM_GETFONT and keeps the old object, which the
  // destructor restores before releasing the DC.
  explicit FontDC(HWND window) : window_(window), dc_(::GetDC(window)) {
    old_ = ::SelectObject(dc_, reinterpret_cast<HGDIOBJ>(::SendMessage(window, WM_GETFONT, 0, 0)));
    ::GetTextMetrics(dc_, &metrics_);
  }
  ~FontDC() {
    ::SelectObject(dc_, old_);
    ::ReleaseDC(window_, dc_);
  }
  FontDC(const FontDC&) = delete;
  FontDC& operator=(const FontDC&) = delete;
  // As the entries are drawn: a tab goes to the next default tab stop.
  int Width(const CString& text) const {
    // No tab stops are passed, so tabs expand at the default spacing; LOWORD is the width.
    return LOWORD(::GetTabbedTextExtent(dc_, text, text.GetLength(), 0, nullptr));
  }
  int AverageCharWidth() const { return metrics_.tmAveCharWidth; }

 private:
  HWND window_;
  HDC dc_;
  HGDIOBJ old_;
  TEXTMETRIC metrics_;
};

// A null tip becomes empty, and a longer tip keeps its first kMaxTipLength characters, so it fits
// the tool tip's text buffer with the terminator.
CString CutTip(LPCTSTR tip) {
  CString text = tip ? tip : "";
  return text.GetLength() > CComboDrop::kMaxTipLength ? text.Left(CComboDrop::kMaxTipLength) : text;
}

}  // namespace

CComboDrop::CComboDrop(CRuntimeClass* editClass) : CUIComboBox(editClass) {}

CComboDrop::~CComboDrop() {
  tipList_.reset();
  CTooltipManager::DeleteToolTip(toolTip_);
}

int CComboDrop::PrepareCreate(CUICreatePara& cmd) {
  const int result = CUIComboBox::PrepareCreate(cmd);
  if (result != 0) return result;
  // Owner-drawn combos get no tip list.
  if (!(GetStyle() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE))) tipList_ = std::make_unique<CTipListBox>(*this);
  // If the tool tip cannot be made, creation still succeeds, only without a tip.
  if (!CTooltipManager::CreateToolTip(toolTip_, this)) return result;
  TOOLINFO tool;
  // The combo's own handle as uId makes the whole window the tool; the text is asked for by
  // TTN_GETDISPINFO, which PreWindowProc answers.
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = m_hWnd;
  tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
  tool.lpszText = LPSTR_TEXTCALLBACK;
  toolTip_->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  return result;
}

void CComboDrop::PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) {
  // The dropped list asks for its colours first: the tip list takes it over then.
  if (message == WM_CTLCOLORLISTBOX && tipList_ && !tipList_->m_hWnd) tipList_->Attach(reinterpret_cast<HWND>(lParam));
  // Detaching clears the list's window, so the check above can attach again.
  if (message == WM_DESTROY && tipList_) tipList_->Detach();
  if (toolTip_ && toolTip_->m_hWnd) {
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) {
      MSG msg{};
      msg.hwnd = m_hWnd;
      msg.message = message;
      msg.wParam = wParam;
      msg.lParam = lParam;
      toolTip_->RelayEvent(&msg);
    } else if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFO &&
               reinterpret_cast<NMHDR*>(lParam)->hwndFrom == toolTip_->m_hWnd) {
      auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
      const CString text = GetToolTipText();
      // Texts here are cut to kMaxTipLength, so the copy with its terminator stays inside szText.
      std::memcpy(info->szText, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
      result = 0;
      handled = true;
    }
  }
  CUIComboBox::PreWindowProc(message, wParam, lParam, result, handled);
}

CUIWnd* CComboDrop::CreateUIObject() { return new CComboDrop; }

void CComboDrop::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdCommandReflect) {
    switch (static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code) {
      case CBN_DROPDOWN: OnDroppingDown(); break;
      case CBN_SELCHANGE: selectionTip_ = GetItemTip(GetCurSel()); break;
      default: break;
    }
  }
  if (!cmd.IsHandled()) CUIComboBox::OnCmd(cmd);
}

void CComboDrop::OnDroppingDown() {
  if (OnDropDown() != 0) return;
  if (!KeepDroppedWidth()) FitDroppedWidth();
}

// The widest item in the combo's font, plus an average character and both edges.
void CComboDrop::FitDroppedWidth() {
  const FontDC dc(m_hWnd);
  int widest = 0;
  CString text;
  for (int i = 0; i < GetCount(); ++i) {
    GetLBText(i, text);
    widest = std::max(widest, dc.Width(text));
  }
  // Example: a widest item of 120 pixels, an average character of 7 and an edge of 2 give 120 + 7
  // + 4 = 131 pixels.
  SendMessage(CB_SETDROPPEDWIDTH, static_cast<WPARAM>(widest + dc.AverageCharWidth() + 2 * ::GetSystemMetrics(SM_CXEDGE)));
}

CString CComboDrop::GetItemTip(int index) const {
  // Any index outside tips_, such as -1 for no selection, answers an empty tip.
  return index >= 0 && static_cast<size_t>(index) < tips_.size() ? tips_[static_cast<size_t>(index)] : CString();
}

int CComboDrop::AddEntry(LPCTSTR text, LPCTSTR tip, int32_t itemData) {
  const int index = AddString(text);
  if (index < 0) return -1;
  // Pads with empty tips for items that were added without them: with 2 tips and index 4, tips_
  // grows to 4 and the insert makes 5.
  if (tips_.size() < static_cast<size_t>(index)) tips_.resize(static_cast<size_t>(index));
  // Inserting shifts the later tips along with any items that a sorted list shifted.
  tips_.insert(tips_.begin() + index, CutTip(tip));
  if (index == 0) selectionTip_ = tips_[0];
  if (itemData >= 0) SetItemData(index, static_cast<DWORD_PTR>(itemData));
  return index;
}

int CComboDrop::DeleteEntry(int index) {
  // The selection's tip is dropped before the index goes stale.
  if (index == GetCurSel()) selectionTip_.Empty();
  const int result = DeleteString(static_cast<UINT>(index));
  if (index >= 0 && static_cast<size_t>(index) < tips_.size()) tips_.erase(tips_.begin() + index);
  return result;
}

void CComboDrop::ResetEntries() {
  ResetContent();
  tips_.clear();
  selectionTip_.Empty();
}

int CComboDrop::SetFieldValueWithTip(const CFeldInhalt& value, LPCTSTR tip) {
  const int result = SetFieldValue(value);
  const int selection = GetCurSel();
  if (result < 0 || selection < 0) return result;
  if (tip) {
    // Grows tips_ so the selected index exists; a null tip keeps the item's own tip.
    if (tips_.size() <= static_cast<size_t>(selection)) tips_.resize(static_cast<size_t>(selection) + 1);
    tips_[static_cast<size_t>(selection)] = CutTip(tip);
  }
  selectionTip_ = GetItemTip(selection);
  return result;
}

int CComboDrop::SetValue(const CFeldInhalt& value) {
  const CString text = value.GetText();
  if (value.IsEmpty() || text.IsEmpty()) {
    SetCurSel(-1);
    return 0;
  }
  if (!addTypedText_) {
    // CB_SELECTSTRING from -1 searches the whole list for the first item that begins with the
    // text, ignoring case, so "Ber" selects "Berlin".
    const int found = static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.GetString())));
    if (found >= 0) return 0;
    SetCurSel(-1);
    return -1;
  }
  // Here an exact, case-insensitive match is needed; otherwise the text becomes a new item without
  // tip or data, and that item is selected.
  int index = FindStringExact(-1, text);
  if (index < 0) index = AddEntry(text, nullptr, -1);
  if (index < 0) return -1;
  SetCurSel(index);
  return 0;
}

int CComboDrop::GetValue(CFeldInhalt& value) {
  CString text;
  const int selection = GetCurSel();
  if (selection >= 0)
    GetLBText(selection, text);
  else
    GetWindowText(text);
  text.Trim();
  value.SetText(text);
  return text.IsEmpty() ? 1 : 0;
}

int CComboDrop::Validate() {
  // Only an unselected combo with the switch on takes typed text over; the answer is always 0, and
  // the new item is not selected.
  if (!addTypedText_ || GetCurSel() >= 0) return 0;
  CString text;
  GetWindowText(text);
  text.Trim();
  if (!text.IsEmpty() && FindStringExact(-1, text) < 0) AddEntry(text, nullptr, -1);
  return 0;
}

CString CComboDrop::GetToolTipText() const {
  if (!selectionTip_.IsEmpty()) return selectionTip_;
  CString text;
  GetWindowText(text);
  const FontDC dc(m_hWnd);
  RECT client;
  GetClientRect(&client);
  // Example: 100 pixels of text need 100 + 4 + 7 = 111; with a 150-pixel client and a 17-pixel
  // scroll bar, 111 < 133, so the text fits and there is no tip.
  const int needed = dc.Width(text) + 2 * ::GetSystemMetrics(SM_CXEDGE) + dc.AverageCharWidth();
  if (needed < client.right - ::GetSystemMetrics(SM_CXVSCROLL)) return {};
  return text.GetLength() > kMaxTipLength ? text.Left(kMaxTipLength) : text;
}

// The tip list.

CTipListBox::~CTipListBox() { Detach(); }

bool CTipListBox::Attach(HWND list) {
  if (!list || !SubclassWindow(list)) return false;
  // Without a tool tip the list is still taken over, and Attach answers true.
  if (!CTooltipManager::CreateToolTip(tip_, this)) return true;
  TOOLINFO tool;
  tool.uFlags = TTF_IDISHWND;
  tool.hwnd = m_hWnd;
  tool.uId = reinterpret_cast<UINT_PTR>(m_hWnd);
  tool.lpszText = LPSTR_TEXTCALLBACK;
  tip_->SendMessage(TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&tool));
  return true;
}

void CTipListBox::Detach() {
  // Runs from the destructor and from the combo's WM_DESTROY; the m_hWnd check lets the second
  // call skip unsubclassing.
  CTooltipManager::DeleteToolTip(tip_);
  if (m_hWnd) UnsubclassWindow();
}

LRESULT CTipListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (tip_ && tip_->m_hWnd) {
    if (message == WM_MOUSEMOVE) {
      BOOL outside = FALSE;
      const UINT index = ItemFromPoint(CPoint(lParam), outside);
      // A point outside any item counts as -1, whose tip is empty.
      const int hovered = outside ? -1 : static_cast<int>(index);
      if (hovered != hovered_) tip_->Activate(FALSE);  // another item: its own tip
      hovered_ = hovered;
      tip_->Activate(TRUE);
    }
    if (message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP) {
      MSG msg{};
      msg.hwnd = m_hWnd;
      msg.message = message;
      msg.wParam = wParam;
      msg.lParam = lParam;
      tip_->RelayEvent(&msg);
    } else if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TTN_GETDISPINFO) {
      auto* info = reinterpret_cast<NMTTDISPINFO*>(lParam);
      const CString text = combo_.GetItemTip(hovered_);
      std::memcpy(info->szText, text.GetString(), static_cast<size_t>(text.GetLength()) + 1);
      return 0;
    }
  }
  return CListBox::WindowProc(message, wParam, lParam);
}
