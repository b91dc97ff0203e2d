// The answer to "_zan_UIWndInfo": which field a window is, on the clipboard.

#include <cstring>

#include "forms/UICtrl.h"
#include "forms/UISubDlg.h"
#include "forms/UIWnd.h"
#include "platform/mfc/Ole.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Window.h"

// Climbs from this window to the field that stands for it, then puts "id=<control
// id>&name=<description name>&" on the clipboard as CF_TEXT, with an empty name when the field has
// no description.
LRESULT CUIWnd::CopyWindowInfo() {
  AfxOleInit();
  CUIWnd* field = this;
  // The climb stops at a window without a handle or at a parent that is not a framework window;
  // otherwise it goes on while the parent is a sub-dialog with a nonzero control id, or the
  // current window carries kUIFocusToParent.
  while (HWND window = field->GetSafeHwnd()) {
    CUIWnd* parent = CUIWndFromHwnd(::GetParent(window));
    if (!parent) break;
    const bool namedSubDialog = dynamic_cast<CUISubDlg*>(parent) && parent->GetDlgCtrlID() != 0;
    if (!namedSubDialog && !field->TestUIFlags(kUIFocusToParent)) break;
    field = parent;
  }
  const CUICtrl* description = field->GetDescription();
  CString text;
  text.Format("id=%d&name=%s&", field->GetDlgCtrlID(), description ? description->GetName().GetString() : "");
  // The +1 copies the terminating zero too, so "id=5&name=&" (11 characters) takes 12 bytes.
  const size_t size = static_cast<size_t>(text.GetLength()) + 1;
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(::GlobalLock(block), text.GetString(), size);
  ::GlobalUnlock(block);
  COleDataSource source;
  source.CacheGlobalData(CF_TEXT, block);
  source.SetClipboard();  // a clipboard open elsewhere stays as it is
  return 42;
}
