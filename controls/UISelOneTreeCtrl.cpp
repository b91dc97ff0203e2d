/*
 * Fills a tree from its description's item list and uses the selected leaf's item data as the
 * field value. OnSelChanging pushes any branch selection down to the branch's first child.
 * settingValue_ lets OnSelChanged tell a value being loaded apart from a choice made by the user.
 */
#include "controls/UISelOneTreeCtrl.h"

#include <utility>

#include "controls/FrameControlStrings.h"
#include "controls/StringList.h"
#include "forms/UIInputError.h"

BEGIN_MESSAGE_MAP(CUISelOneTreeCtrl, CUITreeCtrl)
  ON_NOTIFY_REFLECT_EX(TVN_SELCHANGING, &CUISelOneTreeCtrl::OnSelChanging)
  ON_NOTIFY_REFLECT_EX(TVN_SELCHANGED, &CUISelOneTreeCtrl::OnSelChanged)
END_MESSAGE_MAP()

CUIWnd* CUISelOneTreeCtrl::CreateUIObject() { return new CUISelOneTreeCtrl; }

int CUISelOneTreeCtrl::PrepareCreate(CUICreatePara& cmd) {
  const int result = CUITreeCtrl::PrepareCreate(cmd);
  DeleteAllItems();
  // Item data is stored in unsigned form, so -1 is kept as 0xFFFFFFFF; SetValue compares in the
  // same form.
  ForEachStringListItem(*cmd.description, [&](const CString& text, int32_t data) {
    if (HTREEITEM item = InsertItem(text)) SetItemData(item, static_cast<DWORD_PTR>(static_cast<uint32_t>(data)));
  });
  return result;
}

int CUISelOneTreeCtrl::GetValue(CFeldInhalt& value) {
  const HTREEITEM selected = GetSelectedItem();
  if (!selected) return 1;
  // A branch can still end up selected here, and it is refused with an input error text.
  if (ItemHasChildren(selected)) {
    CString text;
    text.LoadString(IDS_CHOOSE_LOWEST_LEVEL);
    SetInputErrorText(text.GetString());
    return -1;
  }
  value.SetUnsigned(static_cast<uint32_t>(GetItemData(selected)));
  return 0;
}

int CUISelOneTreeCtrl::SetValue(const CFeldInhalt& value) {
  // Loading a value is no change by the user.
  const bool wasSetting = std::exchange(settingValue_, true);
  int result = -1;
  if (value.IsEmpty()) {
    SelectItem(nullptr);
    result = 0;
  } else {
    const auto key = static_cast<uint32_t>(value.GetLong());
    HTREEITEM match = nullptr;
    // Rows are tried in order until GetItemAt gives none, and the first match wins.
    for (int row = 0; HTREEITEM item = GetItemAt(row); ++row) {
      if (static_cast<uint32_t>(GetItemData(item)) == key) {
        match = item;
        break;
      }
    }
    if (match) {
      result = SelectItem(match) ? 0 : -1;
    } else {
      // When nothing matches, the selection is cleared and the answer stays -1.
      SelectItem(nullptr);
    }
  }
  settingValue_ = wasSetting;
  return result;
}

BOOL CUISelOneTreeCtrl::OnSelChanging(NMHDR* header, LRESULT* result) {
  const auto* notice = reinterpret_cast<const NMTREEVIEW*>(header);
  const HTREEITEM child = GetChildItem(notice->itemNew.hItem);
  if (!notice->itemNew.hItem || !child) return FALSE;
  // Only leaves can be chosen: the branch gives way to its first child.
  *result = 1;
  SelectItem(child);
  return TRUE;
}

BOOL CUISelOneTreeCtrl::OnSelChanged(NMHDR*, LRESULT*) {
  // Loading a value marks nothing modified and tells nobody.
  if (!settingValue_) {
    SetUIFlags(kUIModified);
    CZANCmdChildNotify complete(kNotifyModifyComplete, m_hWnd);
    SendCmdToParent(complete);
  }
  return TRUE;
}

CUIWnd* CTreeDrop::CreateUIObject() { return new CTreeDrop; }
