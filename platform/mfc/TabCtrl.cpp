/*
 * Wraps the kernel tab control: Create makes a WC_TABCONTROL window, and InsertItem sends
 * TCM_INSERTITEM with a text-only item.
 */
#include "platform/mfc/TabCtrl.h"

IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

BOOL CTabCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_TABCONTROL, "", style, rect, parent, id);
}

LONG CTabCtrl::InsertItem(int index, LPCTSTR text) {
  TCITEM item;
  item.mask = TCIF_TEXT;
  item.pszText = const_cast<LPSTR>(text);
  return static_cast<LONG>(SendMessage(TCM_INSERTITEM, index, reinterpret_cast<LPARAM>(&item)));
}
