/*
 * A CButton is made by asking CWnd for a window of the kernel's "Button" class.
 */
#include "platform/mfc/Button.h"

IMPLEMENT_DYNAMIC(CButton, CWnd)

BOOL CButton::Create(LPCTSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CWnd::Create("Button", caption, style, rect, parent, id);
}
