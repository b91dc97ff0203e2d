/*
 * Maps a list box selection to a field value: by item data in CUISelOneListBox and by item text in
 * CUISelOneTextListBox. Each SetValue first clears the selection, so a value that matches nothing
 * leaves no item selected.
 */
#include "controls/UISelOneListBox.h"

CUIWnd* CUISelOneListBox::CreateUIObject() { return new CUISelOneListBox; }

int CUISelOneListBox::GetValue(CFeldInhalt& value) {
  const int selected = GetCurSel();
  if (selected == LB_ERR) return 1;
  // Item data is read as a 32-bit number; the value is the data, not the row.
  value.SetLong(static_cast<int32_t>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(selected))));
  return 0;
}

int CUISelOneListBox::SetValue(const CFeldInhalt& value) {
  SetCurSel(-1);
  if (value.IsEmpty()) return 0;
  const int32_t key = value.GetLong();
  for (int i = 0, count = GetCount(); i < count; ++i) {
    // The first row with equal data wins; -1 when no row matches.
    if (static_cast<int32_t>(SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(i))) == key) {
      SetCurSel(i);
      return 0;
    }
  }
  return -1;
}

CUIWnd* CUISelOneTextListBox::CreateUIObject() { return new CUISelOneTextListBox; }

int CUISelOneTextListBox::GetValue(CFeldInhalt& value) {
  const int selected = GetCurSel();
  if (selected == LB_ERR) return 1;
  CString text;
  GetText(selected, text);
  text.Trim();
  value.SetText(text);
  // An item whose text is blank after trimming counts as empty.
  return text.IsEmpty() ? 1 : 0;
}

int CUISelOneTextListBox::SetValue(const CFeldInhalt& value) {
  // A value that selects nothing must not leave the previous record's choice selected.
  SetCurSel(-1);
  if (value.IsEmpty()) return 0;
  const CString text = value.GetText();
  // A start index of -1 searches the whole list from the top.
  return SendMessage(LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.GetString())) == LB_ERR
             ? -1
             : 0;
}
