/*
 * Creates the check list from its description, turns its check states into a comma-separated value
 * text and back, and reports changes to the form. GetValue and SetValue walk the items by index in
 * the same order, so a text read from one list can be written into another list with as many
 * items. DefaultWindowProc sends right clicks and vertical scrolling through the private helpers
 * before the base procedure runs.
 */
#include "controls/UICheckListBox.h"

#include "controls/StringList.h"
#include "platform/runtime/Scan.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/ScrollBar.h"

CUIWnd* CUICheckListBox::CreateUIObject() { return new CUICheckListBox; }

void CUICheckListBox::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  // A toggled box changes the value without a selection change.
  if (IsReflectedCommand(cmd, LBN_SELCHANGE) || IsReflectedCommand(cmd, CLBN_CHKCHANGE))
    NotifyChild(kNotifyModifyComplete);
  CUIDropWnd::OnCmd(cmd);
}

int CUICheckListBox::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  if (!Create(description.GetStyle(), DescribedCreationRect(description), cmd.parentWnd,
              static_cast<UINT>(description.GetCtrlId())))
    return -1;
  SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), FALSE);
  FillListFromStringList(*this, description);
  return 0;
}

int CUICheckListBox::GetValue(CFeldInhalt& value) {
  CString text;
  // Each item adds its GetCheck state, so checks 1, 0 and 2 on three items give "1,0,2"; an empty
  // list gives an empty text.
  for (int i = 0, count = GetCount(); i < count; ++i) {
    if (i > 0) text += ',';
    text.AppendFormat("%d", GetCheck(i));
  }
  value.SetText(text);
  return 0;
}

int CUICheckListBox::SetValue(const CFeldInhalt& value) {
  const CString text = value.GetText();
  std::string_view rest(text.GetString(), static_cast<size_t>(text.GetLength()));
  for (int i = 0, count = GetCount(); i < count; ++i) {
    // Each pass cuts one token off the front. Once rest is empty, every later item gets an empty
    // token and is unchecked. Example: "1,x" on three items checks item 0 and unchecks items 1 and
    // 2. Tokens beyond the item count are ignored.
    const size_t end = rest.find(',');
    const std::string_view token = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    int64_t number = 0;
    const qv::ScanResult scan = qv::ScanInteger(token, number);
    SetCheck(i, scan.ok && number > 0 ? 1 : 0);
  }
  return 0;
}

LRESULT CUICheckListBox::DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_RBUTTONDOWN) OnRightButtonDown(wParam, lParam);
  if (message == WM_VSCROLL && OnVerticalScroll(LOWORD(wParam))) return 0;
  return CUIControlOf<CCheckListBox>::DefaultWindowProc(message, wParam, lParam);
}

void CUICheckListBox::OnRightButtonDown(WPARAM, LPARAM point) {
  // Selects the item under the pointer and toggles its box when the point is on it.
  SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessage(WM_LBUTTONUP, MK_LBUTTON, point);
}

bool CUICheckListBox::OnVerticalScroll(WORD code) {
  if (code == SB_THUMBPOSITION) {
    ::SetScrollPos(m_hWnd, SB_VERT, ::GetScrollPos(m_hWnd, SB_VERT), TRUE);
    return true;
  }
  if (code != SB_THUMBTRACK) return false;
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  ::GetScrollInfo(m_hWnd, SB_VERT, &info);
  ::SetScrollPos(m_hWnd, SB_VERT, info.nTrackPos, TRUE);
  SetTopIndex(info.nTrackPos);
  return true;
}
