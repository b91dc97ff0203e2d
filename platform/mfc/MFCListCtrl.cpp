/*
 * Sorts the report list by marking the header and running the virtual comparison. It takes over
 * the header window whether the list was subclassed or created, and answers custom draw for each
 * cell. Sort stores the column and direction that CompareProc reads while SortItems runs.
 */
#include "platform/mfc/MFCListCtrl.h"

#include "platform/win32/DeviceContext.h"
#include "platform/win32/Keyboard.h"

IMPLEMENT_DYNAMIC(CMFCListCtrl, CListCtrl)

BEGIN_MESSAGE_MAP(CMFCListCtrl, CListCtrl)
  ON_WM_CREATE()
  ON_NOTIFY_REFLECT_EX(LVN_COLUMNCLICK, &CMFCListCtrl::OnColumnClick)
  ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, &CMFCListCtrl::OnCustomDraw)
END_MESSAGE_MAP()

void CMFCListCtrl::Sort(int column, BOOL ascending, BOOL add) {
  SetSortColumn(column, ascending, add);
  // The header marks change first; a negative column returns before the stored column and
  // direction change, so no rows move.
  if (column < 0) return;
  m_iSortedColumn = column;
  m_bAscending = ascending;
  // This object travels as the extra data so the static CompareProc can reach the virtual
  // OnCompareItems.
  SortItems(&CMFCListCtrl::CompareProc, reinterpret_cast<DWORD_PTR>(this));
}

int CMFCListCtrl::OnCompareItems(LPARAM, LPARAM, int) { return 0; }

COLORREF CMFCListCtrl::OnGetCellTextColor(int, int) { return GetTextColor(); }

COLORREF CMFCListCtrl::OnGetCellBkColor(int, int) { return GetBkColor(); }

HFONT CMFCListCtrl::OnGetCellFont(int, int, DWORD) { return nullptr; }

int CMFCListCtrl::CompareProc(LPARAM first, LPARAM second, LPARAM self) {
  auto* list = reinterpret_cast<CMFCListCtrl*>(self);
  const int order = list->OnCompareItems(first, second, list->m_iSortedColumn);
  // Negation flips the order for a descending sort: an answer of -1 becomes 1.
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
  // The m_hWnd check keeps the header from being subclassed twice when PreSubclassWindow and
  // OnCreate both get here.
  if (header && !m_wndHeader.m_hWnd) m_wndHeader.SubclassWindow(header);
}

BOOL CMFCListCtrl::OnColumnClick(NMHDR* header, LRESULT* result) {
  const int column = reinterpret_cast<const NMLISTVIEW*>(header)->iSubItem;
  const bool add = IsMultipleSort() && qv::IsKeyDown(VK_SHIFT);
  // A column sorted ascending turns round; any other column starts ascending.
  Sort(column, GetHeaderCtrl().GetColumnState(column) <= 0, add);
  *result = 0;
  return FALSE;  // the parent hears of the click too
}

void CMFCListCtrl::OnCustomDraw(NMHDR* header, LRESULT* result) {
  auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
  switch (draw->nmcd.dwDrawStage) {
    // Asking for item notifications here, then subitem ones below, is what makes the cell case
    // arrive.
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW; return;
    case CDDS_ITEMPREPAINT: *result = CDRF_NOTIFYSUBITEMDRAW; return;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      const auto row = static_cast<int>(draw->nmcd.dwItemSpec);
      draw->clrText = OnGetCellTextColor(row, draw->iSubItem);
      draw->clrTextBk = OnGetCellBkColor(row, draw->iSubItem);
      const HFONT font = OnGetCellFont(row, draw->iSubItem, static_cast<DWORD>(draw->nmcd.lItemlParam));
      if (font) SelectObject(draw->nmcd.hdc, font);
      *result = font ? CDRF_NEWFONT : CDRF_DODEFAULT;
      return;
    }
    default: *result = CDRF_DODEFAULT;
  }
}
