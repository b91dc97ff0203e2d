/*
 * Makes the described group frame after creating its members beside it in the parent window, and
 * keeps the frame out of resize layout.
 */
#include "controls/UIGroupBox.h"

CUIWnd* CUIGroupBox::CreateUIObject() { return new CUIGroupBox; }

void CUIGroupBox::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdSize) cmd.SetResult(0);
  if (!cmd.IsHandled()) CUIDropWnd::OnCmd(cmd);
}

int CUIGroupBox::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  if (cmd.parent) {
    // The members are created through the parent first, so they exist as siblings before the frame
    // itself.
    CUICreateChildrenCmd members(cmd.description);
    DispatchCmd(*cmd.parent, members);
  }
  const RECT rect = DescribedCreationRect(description);
  return Create(description.GetText(), description.GetStyle(), rect, cmd.parentWnd,
                static_cast<UINT>(description.GetCtrlId()))
             ? 0
             : -1;
}
