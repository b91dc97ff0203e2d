/*
 * Implements the list box's creation and its text and hit-test queries, each as a message to the
 * kernel window.
 */
#include "platform/mfc/ListBox.h"

#include <vector>

IMPLEMENT_DYNAMIC(CListBox, CWnd)

BEGIN_MESSAGE_MAP(CListBox, CWnd)
  ON_WM_DRAWITEM_REFLECT()
  ON_WM_MEASUREITEM_REFLECT()
END_MESSAGE_MAP()

BOOL CListBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("ListBox", nullptr, style, rect, parent, id);
}

void CListBox::GetText(int index, CString& text) const {
  const int length = static_cast<int>(SendMessage(LB_GETTEXTLEN, static_cast<WPARAM>(index)));
  // A negative length is the list's error answer for a bad index; the text is then left empty.
  if (length < 0) {
    text.Empty();
    return;
  }
  // One more than the length, for the terminating null.
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  SendMessage(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  text = buffer.data();
}

UINT CListBox::ItemFromPoint(CPoint point, BOOL& outside) const {
  const LRESULT hit = SendMessage(LB_ITEMFROMPOINT, 0, MAKELPARAM(point.x, point.y));
  outside = HIWORD(hit) != 0;
  return LOWORD(hit);
}
