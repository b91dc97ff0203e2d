// The stored configuration of framework windows.

#include "base/ParaContainer.h"
#include "forms/UICtrl.h"
#include "forms/UIWnd.h"
#include "forms/UIWndKonfigParaData.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/WindowStyles.h"

bool CUIWnd::KeepsKonfig() const {
  return (flags_ & kUIKeepKonfig) && (GetGlobalUIFlags() & kUIGlobalKonfigEnabled);
}

CString CUIWnd::GetKonfigKey() const {
  CString key;
  key.Format("%s%d", impl_->description ? impl_->description->GetName().GetString() : "", GetDlgCtrlID());
  return key;
}

int CUIWnd::FindKonfigEntry(CZANParaContainer& container) const {
  return container.Load(GetKonfigKey(), 0) ? 0 : -1;
}

bool CUIWnd::RestoreWindowKonfig(bool noBroadcast) {
  HWND window = GetSafeHwnd();
  if (!window) return false;
  PARA<CUIWndKonfigParaData> konfig;
  bool restored = false;
  if (FindKonfigEntry(konfig) == 0) {
    const CUIWndKonfigParaData& record = konfig.Data();
    // A window without a sizing border keeps the size of its form: a stored size can only
    // be one an older form had, and would cut the controls of the present one.
    const bool sizable = ::GetWindowLong(window, GWL_STYLE) & WS_THICKFRAME;
    if (sizable && record.GetWidth() > 0 && record.GetHeight() > 0) {
      // Only the size: the position is written but never applied.
      ::SetWindowPos(window, nullptr, 0, 0, record.GetWidth(), record.GetHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
      restored = true;
    }
    if (!noBroadcast) BroadcastUIWndKonfig(&konfig);
  }
  return restored;
}

void CUIWnd::StoreWindowKonfig() {
  HWND window = GetSafeHwnd();
  if (!window) return;
  PARA<CUIWndKonfigParaData> konfig;
  const CString key = GetKonfigKey();
  if (FindKonfigEntry(konfig) != 0) return;
  CUIWndKonfigParaData& record = konfig.Data();
  const bool child = (::GetWindowLong(window, GWL_STYLE) & WS_CHILD) != 0;
  if (!::IsIconic(window) && !::IsZoomed(window) && !child) {
    RECT rect;
    ::GetWindowRect(window, &rect);
    record.SetGeometry(rect);
  }
  CZANCmd_UIWndKonfig store(kCmdStoreKonfig, &konfig);
  BroadcastZanCmd(store, GetCWnd());
  if (konfig.Save(key, kParaLevelU | kParaEveryEntry) == 0) record.ClearChanges();
}

int CUIWnd::BroadcastUIWndKonfig(CZANParaContainer* konfig) {
  CZANCmd_UIWndKonfig restore(kCmdRestoreKonfig, konfig);
  BroadcastZanCmd(restore, GetCWnd());
  return 0;
}
