#include "platform/mfc/MFCListCtrl.h"

#include "platform/win32/Keyboard.h"

IMPLEMENT_DYNAMIC(CMFCListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CMFCListCtrl, CListCtrl)
  ON_WM_CREATE()
  ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, &CMFCListCtrl::OnColumnClick)
END_MESSAGE_MAP()

void CMFCListCtrl::Sort(int column, BOOL ascending, BOOL add) {
  SetSortColumn(column, ascending, add);
  if (column < 0) return;
  m_iSortedColumn = column;
  m_bAscending = ascending;
  SortItems(&CMFCListCtrl::CompareProc, reinterpret_cast<DWORD_PTR>(this));
}

int CMFCListCtrl::OnCompareItems(LPARAM, LPARAM, int) { return 0; }

int CMFCListCtrl::CompareProc(LPARAM first, LPARAM second, LPARAM self) {
  auto* list = reinterpret_cast<CMFCListCtrl*>(self);
  const int order = list->OnCompareItems(first, second, list->m_iSortedColumn);
  return list->m_bAscending ? order : -order;
}

void CMFCListCtrl::PreSubclassWindow() {
  CListCtrl::PreSubclassWindow();
  AttachHeader();  // a window being created has no header yet: OnCreate takes it over
}

int CMFCListCtrl::OnCreate(LPCREATESTRUCT create) {
  if (CListCtrl::OnCreate(create) == -1) return -1;
  AttachHeader();
  return 0;
}

void CMFCListCtrl::AttachHeader() {
  const auto header = reinterpret_cast<HWND>(SendMessage(LVM_GETHEADER));
  if (header && !m_wndHeader.m_hWnd) m_wndHeader.SubclassWindow(header);
}

BOOL CMFCListCtrl::OnColumnClick(NMHDR* header, LRESULT* result) {
  const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
  const bool add = IsMultipleSort() && GetKeyState(VK_SHIFT) < 0;
  // A column sorted ascending turns round; any other column starts ascending.
  Sort(column, GetHeaderCtrl().GetColumnState(column) <= 0, add);
  *result = 0;
  return FALSE;  // the parent hears of the click too
}
