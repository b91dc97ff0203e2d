/*
 * Creates a single-selection report list whose columns are the description's text split at TAB,
 * keeps the form's disable changes away from it, and reports that it has no value.
 */
#include "controls/UIListCtrl.h"

#include "controls/UIControlOf.h"
#include "forms/UICommands.h"
#include "forms/UICtrl.h"

IMPLEMENT_DYNCREATE(CUIListCtrl, CMFCListCtrl)

CUIWnd* CUIListCtrl::CreateUIObject() { return new CUIListCtrl; }

BOOL CUIListCtrl::PreCreateWindow(CREATESTRUCT& create) {
  if (const CUICtrl* description = GetDescription()) create.style |= description->GetStyle();
  return CListCtrlEx::PreCreateWindow(create);
}

int CUIListCtrl::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  const DWORD style = description.GetStyle() | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS;
  if (!Create(style, DescribedCreationRect(description), cmd.parentWnd, static_cast<UINT>(description.GetCtrlId())))
    return -1;
  const CString& headings = description.GetText();
  int column = 0;
  // The loop runs once more than there are TABs. "A\tB" gives columns A and B, an empty text gives
  // one column without a heading, and "A\t" gives A plus an empty last column.
  for (int start = 0; start <= headings.GetLength(); ++column) {
    int end = headings.Find('\t', start);
    if (end < 0) end = headings.GetLength();
    AddColumn(column, headings.Mid(start, end - start));
    start = end + 1;
  }
  return 0;
}

void CUIListCtrl::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdUIFlagsChanged) {
    // A disable by the form leaves the list as it is.
    const auto& change = static_cast<CZANCmd_UIFlagsChanged&>(cmd);
    // If the old or the new flags hold kUIDisabled, the command is marked handled with result 1
    // and does not reach the base handler.
    if ((change.oldFlags | change.newFlags) & kUIDisabled) {
      cmd.SetResult(1);
      return;
    }
  }
  CUIWndOf<CListCtrlEx>::OnCmd(cmd);
}

int CUIListCtrl::GetValue(CFeldInhalt&) { return -1; }

int CUIListCtrl::SetValue(const CFeldInhalt&) { return -1; }
