/*
 * Creates the static control from its description and converts its text both ways by the field
 * type: GetValue parses the window text and reports 1 when it is empty, and SetValue formats a
 * value or clears the text.
 */
#include "controls/UIStatic.h"

CUIWnd* CUIStatic::CreateUIObject() { return new CUIStatic; }

int CUIStatic::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  const RECT rect = DescribedCreationRect(description);
  return Create(description.GetText(), description.GetStyle(), rect, cmd.parentWnd,
                static_cast<UINT>(description.GetCtrlId()))
             ? 0
             : -1;
}

int CUIStatic::GetValue(CFeldInhalt& value) {
  CString text;
  GetWindowText(text);
  value.SetFromInput(GetFieldType(), text);
  return text.IsEmpty() ? 1 : 0;
}

int CUIStatic::SetValue(const CFeldInhalt& value) {
  SetWindowText(value.IsEmpty() ? CString() : value.FormatAs(GetFieldType()));
  return 0;
}
