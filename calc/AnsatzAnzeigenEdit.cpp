/*
 * Fills the edit control's whole client area with the display background colour and returns TRUE,
 * so the background counts as erased and only that colour shows behind the text.
 */
#include "calc/AnsatzAnzeigenEdit.h"

#include "platform/mfc/DC.h"
#include "platform/mfc/GdiObject.h"
#include "platform/win32/DeviceContext.h"

IMPLEMENT_DYNCREATE(CAnsatzAnzeigenEdit, CEditDrop)

BEGIN_MESSAGE_MAP(CAnsatzAnzeigenEdit, CEditDrop)
  ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CUIWnd* CAnsatzAnzeigenEdit::CreateUIObject() { return new CAnsatzAnzeigenEdit; }

BOOL CAnsatzAnzeigenEdit::OnEraseBkgnd(CDC* dc) {
  CRect client;
  GetClientRect(&client);
  CBrush brush(kAnsatzAnzeigeBackground);
  ::FillRect(dc->GetSafeHdc(), &client, brush);
  return TRUE;
}
