/*
 * Makes a drop-down list whose value is the 32-bit key held as each item's data: GetValue reads
 * the selected item's key, while SetValue and the formatting command look a key up with FindKey.
 */
#include "controls/SelectCombo.h"

#include "forms/UICommands.h"

IMPLEMENT_DYNCREATE(CSelectCombo, CUIComboBox)

CUIWnd* CSelectCombo::CreateUIObject() { return new CSelectCombo; }

BOOL CSelectCombo::PreCreateWindow(CREATESTRUCT& create) {
  create.style |= WS_CHILD | WS_VSCROLL | CBS_HASSTRINGS | CBS_AUTOHSCROLL | CBS_DROPDOWNLIST;
  return CUIComboBox::PreCreateWindow(create);
}

int CSelectCombo::FindKey(const CFeldInhalt& value) const {
  // Widened through LONG_PTR so that a negative key matches item data stored the same way; -1, for
  // example, becomes all bits set.
  const auto key = static_cast<DWORD_PTR>(static_cast<LONG_PTR>(value.GetLong()));
  const int count = GetCount();
  for (int i = 0; i < count; ++i)
    if (GetItemData(i) == key) return i;
  return CB_ERR;
}

int CSelectCombo::GetValue(CFeldInhalt& value) {
  const int selected = GetCurSel();
  // No selection counts like an item keyed -1: the value reads empty and the answer is 1.
  const auto key = selected == CB_ERR ? -1 : static_cast<int32_t>(static_cast<LONG_PTR>(GetItemData(selected)));
  if (key == -1) {
    value.SetText(CString());  // the empty bit
    return 1;
  }
  value.SetLong(key);
  return 0;
}

int CSelectCombo::SetValue(const CFeldInhalt& value) {
  const int item = value.IsEmpty() ? CB_ERR : FindKey(value);
  SetCurSel(item);
  return value.IsEmpty() || item != CB_ERR ? 0 : -1;
}

void CSelectCombo::OnCmd(CZANCmd& cmd) {
  if (!cmd.IsHandled() && cmd.GetId() == kCmdFormatWert) {
    auto& format = static_cast<CZANCmd_OnFormatWert&>(cmd);
    // Formatting gives the shown item text for a key: empty text for an empty value, and -1 for a
    // key that no item has.
    if (format.value.IsEmpty()) {
      format.text.Empty();
      cmd.SetResult(0);
    } else if (const int item = FindKey(format.value); item != CB_ERR) {
      GetLBText(item, format.text);
      cmd.SetResult(0);
    } else {
      cmd.SetResult(-1);
    }
  }
  if (!cmd.IsHandled()) CUIComboBox::OnCmd(cmd);
}
