#include "controls/TBEdit.h"

#include "base/OemText.h"
#include "forms/UICommands.h"

IMPLEMENT_DYNCREATE(CTBEdit, CUIEdit)

CUIWnd* CTBEdit::CreateUIObject() { return new CTBEdit; }

int CTBEdit::SetValue(const CFeldInhalt& value) {
  CString text = value.IsEmpty() ? CString() : value.GetText();
  OemToAnsiEuro(text);
  return CUIEdit::SetValue(CFeldInhalt(text));
}

int CTBEdit::GetValue(CFeldInhalt& value) {
  const int result = CUIEdit::GetValue(value);
  if (result == 0) {
    CString text = value.GetText();
    AnsiToOemEuro(text);
    value.SetText(text);
    value.SetKey(0);
  }
  return result;
}

// Cells show the same text as the editor: the euro conversion, not the plain one,
// which would turn a stored euro into a "Ç".
void CTBEdit::OnCmd(CZANCmd& cmd) {
  if (!cmd.IsHandled() && cmd.GetId() == kCmdFormatWert) {
    auto& format = static_cast<CZANCmd_OnFormatWert&>(cmd);
    CString text = format.value.GetText();
    if (!text.IsEmpty()) {
      OemToAnsiEuro(text);
      format.text = text;
      cmd.SetResult(0);
    }
  }
  if (!cmd.IsHandled()) CUIEdit::OnCmd(cmd);
}
