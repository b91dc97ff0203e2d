/*
 * Creates the combo box with the system combo-box class and reads one item's text into a CString.
 */
#include "platform/mfc/ComboBox.h"

#include <vector>

IMPLEMENT_DYNAMIC(CComboBox, CWnd)

BEGIN_MESSAGE_MAP(CComboBox, CWnd)
  ON_WM_DRAWITEM_REFLECT()
  ON_WM_MEASUREITEM_REFLECT()
  ON_WM_COMPAREITEM_REFLECT()
END_MESSAGE_MAP()

BOOL CComboBox::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create(WC_COMBOBOX, nullptr, style, rect, parent, id);
}

void CComboBox::GetLBText(int index, CString& text) const {
  const int length = static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index)));
  // CB_GETLBTEXTLEN answers a negative value (CB_ERR) for an index the list does not have. The
  // text is then emptied instead of read.
  if (length < 0) {
    text.Empty();
    return;
  }
  // One extra byte for the terminator; for example, a length of 5 gives a 6-byte buffer.
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  text = buffer.data();
}
