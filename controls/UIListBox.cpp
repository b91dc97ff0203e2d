/*
 * Creates a list box, fills it from the description's string list, and turns each user selection
 * change into Modify, then ModifyComplete, for the form.
 */
#include "controls/UIListBox.h"

#include "controls/StringList.h"

CUIWnd* CUIListBox::CreateUIObject() { return new CUIListBox; }

void CUIListBox::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (IsReflectedCommand(cmd, LBN_SELCHANGE)) {
    NotifyChild(kNotifyModify);
    NotifyChild(kNotifyModifyComplete);
  }
  CUIDropWnd::OnCmd(cmd);
}

int CUIListBox::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  // The item height follows the font.
  if (!Create(description.GetStyle(), DescribedCreationRect(description), cmd.parentWnd,
              static_cast<UINT>(description.GetCtrlId())))
    return -1;
  // The items are added only once the window exists; a failed create returns -1 before this.
  FillListFromStringList(*this, description);
  return 0;
}
