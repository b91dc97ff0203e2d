/*
 * Reads the mode flags from "CreatePara" on creation and then bends value exchange, typing, clicks
 * and drawing to them. In criterion mode an empty value selects key -1, and a text that is empty
 * or starts with "*" reads back as empty. With range, a search text ending in "*" is drawn and
 * returned in place of a list entry.
 */
#include "controls/ChoiceCombo.h"

#include "platform/win32/Focus.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Rect.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNCREATE(CChoiceCombo, CZANCombo)

BEGIN_MESSAGE_MAP(CChoiceCombo, CZANCombo)
  ON_WM_CREATE()
  ON_WM_CHAR()
  ON_WM_LBUTTONDOWN()
  ON_MESSAGE(CChoiceCombo::kSelectCriterionKey, &CChoiceCombo::OnSelectCriterionKey)
END_MESSAGE_MAP()

CChoiceCombo::CChoiceCombo(CRuntimeClass* editClass, int tabOrigin)
    : CZANCombo(editClass, false, tabOrigin), tabOrigin_(tabOrigin) {}

CUIWnd* CChoiceCombo::CreateUIObject() { return new CChoiceCombo; }

int CChoiceCombo::OnCreate(LPCREATESTRUCT create) {
  // Each flag must have a comma on both sides: ",KRIT," is found in "A,KRIT,RANGE," but not in
  // "KRIT,RANGE".
  if (const std::optional<CString> para = GetProperty("CreatePara")) {
    freeInput_ = para->Find(",EDIT,") >= 0;
    keepCase_ = para->Find(",NOUP,") >= 0;
    criterion_ = para->Find(",KRIT,") >= 0;
    range_ = para->Find(",RANGE,") >= 0;
  }
  // A field without a declared length keeps the combo's own limit.
  if (const int32_t length = GetFieldLength(); length > 0) SetSearchLimit(length);
  // Posted rather than called, so the key is selected only after creation has finished.
  PostMessage(kSelectCriterionKey);
  return CZANCombo::OnCreate(create);
}

LRESULT CChoiceCombo::OnSelectCriterionKey(WPARAM, LPARAM) {
  if (criterion_) SelectKey(&criterionKey_, false);
  return 0;
}

bool CChoiceCombo::ShowsRangePattern() const {
  const CString& search = GetSearchText();
  return criterion_ && range_ && !search.IsEmpty() && search[search.GetLength() - 1] == '*';
}

// Values.

int CChoiceCombo::SetValue(const CFeldInhalt& value) {
  if (!criterion_ || !value.IsEmpty()) return CZANCombo::SetValue(value);
  ClearSelection();
  CFeldInhalt unrestricted(value);
  unrestricted.SetKey(-1);
  return CZANCombo::SetValue(unrestricted);
}

int CChoiceCombo::GetValue(CFeldInhalt& value) {
  if (ShowsRangePattern()) {
    value.SetText(GetSearchText());
    return 0;
  }
  const int result = CZANCombo::GetValue(value);
  if (!criterion_) return result;
  const CString text = value.GetText();
  if (!text.IsEmpty() && text[0] != '*') return result;
  // Returns 1 with an emptied value, e.g. for "*alle".
  value.SetText(CString());
  return 1;
}

// Input.

void CChoiceCombo::OnChar(UINT ch, UINT repeat, UINT flags) {
  // With range, typing is blocked while a pattern is shown, except for backspace, which can
  // shorten it. Without range, only the "*" key is refused.
  if (range_ ? ShowsRangePattern() && ch != '\b' : ch == '*') return;
  CZANCombo::OnChar(ch, repeat, flags);
}

void CChoiceCombo::OnLButtonDown(UINT, CPoint point) {
  CRect textArea;
  GetClientRect(&textArea);
  // Removes the arrow button, taken to be as wide as a vertical scroll bar; a click there gets the
  // default handling and opens the list.
  textArea.right -= ::GetSystemMetrics(SM_CXVSCROLL);
  if (!::PtInRect(&textArea, point)) {
    Default();
    return;
  }
  // The click focuses the combo without opening the list.
  SendMessage(WM_SETREDRAW, FALSE);
  Default();
  SendMessage(CB_SHOWDROPDOWN, FALSE);
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  SendMessage(WM_SETREDRAW, TRUE);
}

void CChoiceCombo::DrawItem(LPDRAWITEMSTRUCT item) {
  if (!(item->itemState & ODS_COMBOBOXEDIT) || !ShowsRangePattern()) {
    CZANCombo::DrawItem(item);
    return;
  }
  // The pattern matches no list entry, so it is painted directly, with tabs expanded from
  // tabOrigin_.
  const CString& search = GetSearchText();
  ::FillRect(item->hDC, &item->rcItem, ::GetSysColorBrush(COLOR_WINDOW));
  ::TabbedTextOut(item->hDC, item->rcItem.left + 1, item->rcItem.top, search.GetString(), search.GetLength(), 0,
                  nullptr, tabOrigin_);
}
