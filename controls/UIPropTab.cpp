#include "controls/UIPropTab.h"

#include "controls/UIPropSheet.h"
#include "forms/UICtrl.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/WindowRegion.h"

namespace {

// The process-wide UI flag under which every member of a tab is a plain page.
constexpr uint32_t kUIGlobalPlainPages = 0x02000000;

}  // namespace

int CUIPropTab::PrepareCreate(CUICreatePara& cmd) {
  sheet_ = dynamic_cast<CUIPropSheet*>(cmd.parentWnd);
  // Outside a sheet there is no tab control to take over: the form is told it failed.
  if (!sheet_) return -1;
  const HWND tab = reinterpret_cast<HWND>(sheet_->SendMessage(PSM_GETTABCONTROL));
  if (!tab || !SubclassWindow(tab)) return -1;
  sheet_->SetTabDescription(cmd.description);
  CUICreateChildrenCmd pages(cmd.description);
  DispatchCmd(*this, pages);
  return 0;
}

void CUIPropTab::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdBeforeCreateChild: {
      CUICtrl& member = *static_cast<CUICreatePara&>(cmd).description;
      if (member.GetUIClass().IsEmpty() || TestUIFlags(kUIGlobalPlainPages)) member.SetUIClass("CUIPropPage");
      if (sheet_ && sheet_->IsWizard()) ::SetWindowRgn(m_hWnd, ::CreateRectRgn(0, 0, 0, 0), TRUE);
      break;
    }
    case kCmdSize:
      cmd.SetResult(0);  // the sheet places the tab control
      return;
    default:
      break;
  }
  CUIDropWnd::OnCmd(cmd);
}
