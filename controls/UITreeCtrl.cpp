/*
 * Wraps the kit's tree control as a form field with no value of its own. The constructor installs
 * the list tip. OnCmd handles the font, the disabled style and the reflected notification itself,
 * then gives any command still unhandled to CUIDropWnd. PrepareCreate builds the window from the
 * description. DefaultWindowProc adds item selection on a right press.
 */
#include "controls/UITreeCtrl.h"

#include "forms/UIFont.h"

CUITreeCtrl::CUITreeCtrl() { SetListTip(std::make_unique<CUIListTip>(*this)); }

CUIWnd* CUITreeCtrl::CreateUIObject() { return new CUITreeCtrl; }

void CUITreeCtrl::OnCmd(CZANCmd& cmd) {
  // A command already handled elsewhere is neither acted on nor passed to the base.
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdSetFont:
      if (const CUICtrl* description = GetDescription()) {
        const CUILayout& layout = description->GetLayout();
        if (CFont* font = GetUIFontObject(layout.fontFace, layout.fontSize)) SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*font)), TRUE);
      }
      break;
    case kCmdApplyNoneLayoutInfo:
      if (GetDescription() && (GetDescription()->GetStyle() & kDisabledStyle)) SetUIFlags(kUIDisabled);
      break;
    case kCmdCommandReflect:
      if (IsReflectedCommand(cmd, kCommandNotification)) NotifyChild(kNotifyModify);
      break;
    default:
      break;
  }
  if (!cmd.IsHandled()) CUIDropWnd::OnCmd(cmd);
}

int CUITreeCtrl::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  // The description supplies style, extended style, rectangle and control id; a failed Create
  // answers -1, success 0.
  return Create(description.GetStyle(), description.GetExStyle(), DescribedCreationRect(description), cmd.parentWnd,
                static_cast<UINT>(description.GetCtrlId()))
             ? 0
             : -1;
}

LRESULT CUITreeCtrl::DefaultWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The default handling runs first; the item under the pointer is selected after it.
  const LRESULT result = CUIControlOf<SECTreeCtrl, false>::DefaultWindowProc(message, wParam, lParam);
  if (message == WM_RBUTTONDOWN) {
    const CPoint point(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    if (HTREEITEM item = HitTest(point)) SelectItem(item);
  }
  return result;
}
