/*
 * Turns the check state into a field value as decimal text, and sets the state from a value's
 * number.
 */
#include "controls/ButtonDrop.h"

CUIWnd* CButtonDrop::CreateUIObject() { return new CButtonDrop; }

int CButtonDrop::GetValue(CFeldInhalt& value) {
  CString text;
  text.Format("%d", GetCheck());
  value.SetText(text);
  return 0;
}

int CButtonDrop::SetValue(const CFeldInhalt& value) {
  SetCheck(value.GetLong());
  return 0;
}
