/*
 * Connects a framework window to drag and drop. The drop target is registered after the base class
 * handles prepare-create, and revoked on parent destroy or WM_NCDESTROY. Each drag callback gets
 * the payload through GetDropData and hands it on only when it is a CUIDropData. A payload
 * answering 0 leaves info->effect as it was. Drop falls back to NotifyContainer when the payload
 * does not take it.
 */
#include "forms/UIDropWnd.h"

#include "forms/ProcessDropData.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/Window.h"

void CUIDropWnd::OnCmd(CZANCmd& cmd) {
  switch (cmd.GetId()) {
    case kCmdPrepareCreate:
      // The base class runs first so the window exists before it is registered as a drop target.
      CUIWnd::OnCmd(cmd);
      if (CWnd* window = GetCWnd()) RegisterDropTarget(window);
      cmd.SetResult(cmd.GetResult());
      return;
    case kCmdParentDestroy:
      RevokeDropTarget();
      break;
    default:
      break;
  }
  if (!cmd.IsHandled()) CUIWnd::OnCmd(cmd);
}

void CUIDropWnd::PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled) {
  CUIWnd::PostWindowProc(message, wParam, lParam, result, handled);
  // Revoked after the base class has handled WM_NCDESTROY, as the window's last message.
  if (message == WM_NCDESTROY) RevokeDropTarget();
}

DROPEFFECT CUIDropWnd::DragEnter(CZANDropInfo* info) {
  if (auto* payload = dynamic_cast<CUIDropData*>(GetDropData(*info)))
    if (const DROPEFFECT effect = payload->OnDragEnter(*this, info->keyState, info->point.x, info->point.y))
      info->effect = effect;
  return info->effect;  // the payload stays held for the drag
}

DROPEFFECT CUIDropWnd::DragOver(CZANDropInfo* info) {
  if (auto* payload = dynamic_cast<CUIDropData*>(GetDropData(*info)))
    if (const DROPEFFECT effect = payload->OnDragOver(*this, info->keyState, info->point.x, info->point.y))
      info->effect = effect;
  ReleaseDropData(*info);
  return info->effect;
}

void CUIDropWnd::DragLeave(CZANDropInfo* info) {
  if (auto* payload = dynamic_cast<CUIDropData*>(GetDropData(*info))) payload->OnDragLeave(*this);
  ReleaseDropData(*info);
  ReleaseDropData(*info);
}

DROPEFFECT CUIDropWnd::Drop(CZANDropInfo* info) {
  bool taken = false;
  if (auto* payload = dynamic_cast<CUIDropData*>(GetDropData(*info))) {
    // The field state is set to 1 before the payload handles the drop.
    SetFieldState(1);  // the drop's repaint follows once the whole drop is done
    taken = payload->OnDrop(*this, info->dropEffect, info->point.x, info->point.y) != 0;
  }
  // Only a child with a nonzero id falls back to its container.
  if (!taken && GetDlgCtrlID() != 0) taken = NotifyContainer(*info) != 0;
  ReleaseDropData(*info);
  ReleaseDropData(*info);
  return taken ? info->dropEffect : DROPEFFECT_NONE;
}

int CUIDropWnd::NotifyContainer(CZANDropInfo& info) {
  const int32_t ctrlId = GetDlgCtrlID();
  // The walk starts at the window itself and stops at the first CUIDropChildNotfiy, whose answer
  // is returned.
  for (HWND window = GetSafeHwnd(); window; window = DropParentOf(window))
    if (auto* container = dynamic_cast<CUIDropChildNotfiy*>(CUIWndFromHwnd(window)))
      return container->OnChildDrop(&info, ctrlId);
  return 0;
}
