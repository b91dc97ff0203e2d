/*
 * Implements the typed edit field. SetFieldType maps the low byte of a type code to a set of
 * characters the user may type, and OnChar checks each typed character against that set, beeping
 * and telling the parent when one is refused. Decimal types take a typed comma or point as a
 * point. The up and down arrows and a right-button release offer the text to the TransformText
 * hook, which does nothing here.
 */
#include "controls/EditControl.h"

#include <cstring>

#include "base/FieldType.h"
#include "forms/UIWnd.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/Sound.h"

IMPLEMENT_DYNCREATE(CEditControl, CUIEdit)

BEGIN_MESSAGE_MAP(CEditControl, CUIEdit)
  ON_WM_KEYDOWN()
  ON_WM_RBUTTONUP()
  ON_WM_CHAR()
END_MESSAGE_MAP()

namespace {

constexpr const char* kSignedDigits = "-0123456789";
constexpr const char* kDigits = "0123456789";
constexpr const char* kHexDigits = "xABCDEFabcdef-0123456789";
constexpr const char* kDecimal = ",-.0123456789";

// Type codes in these ranges get the comma-to-point conversion in OnChar.
bool IsDecimalType(uint8_t type) { return (type >= 12 && type <= 18) || type == 32 || (type >= 35 && type <= 38); }

constexpr int kTransformSize = 300;

}  // namespace

CUIWnd* CEditControl::CreateUIObject() { return new CEditControl; }

void CEditControl::SetFieldType(int32_t typeCode) {
  // Only the low byte of the code counts; a type with no set in this switch gets no filter.
  fieldType_ = static_cast<uint8_t>(typeCode & 0xFF);
  switch (fieldType_) {
    case 1:
    case 3:
    case 6:
    case 10: allowed_ = kSignedDigits; break;
    case 2:
    case 5:
    case 8:
    case 9: allowed_ = kDigits; break;
    case 4:
    case 7: allowed_ = kHexDigits; break;
    case kFieldTypeHundredths: allowed_ = nullptr; break;
    default: allowed_ = IsDecimalType(fieldType_) || fieldType_ == 29 ? kDecimal : nullptr; break;
  }
}

BOOL CEditControl::SubclassDlgItem(UINT id, CWnd* parent, int32_t typeCode) {
  SetFieldType(typeCode);
  HWND item = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  if (!item) return FALSE;
  BeforeSubclassWindow(item);
  const BOOL result = SubclassWindow(item);
  AfterSubclassWindow();
  return result;
}

void CEditControl::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdApplyNoneLayoutInfo && GetFieldType() != 0) SetFieldType(GetFieldType());
  CUIEdit::OnCmd(cmd);
}

void CEditControl::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (IsDecimalType(fieldType_) && !converting_ && (ch == ',' || ch == '.')) {
    // converting_ keeps the re-sent character from being converted again while the default
    // procedure runs.
    converting_ = true;
    DefWindowProc(WM_CHAR, '.', MAKELPARAM(repeat, flags));
    converting_ = false;
    return;
  }
  // A field whose own reading refuses a text that is no number of its type, and says why,
  // drops nothing typed: "1.5" in a whole number is refused, never taken as 15, nor "1e2" in
  // hundredths as 12. The filter guards the texts read without that check (a combo box's
  // edit part, a list's cell, hexadecimal numbers, dates, arrays).
  if (allowed_ && ch >= 32 && !IsCheckedNumberType(GetFieldType()) && !std::strchr(allowed_, static_cast<int>(ch))) {
    ::MessageBeep(MB_OK);
    NotifyRejectedChar();
    return;
  }
  Default();
}

void CEditControl::NotifyRejectedChar() {
  // The message id is registered once, on the first refusal; the control id goes in wParam with
  // its top bit set.
  static const UINT zanError = RegisterWindowMessage("zanError");
  if (HWND parent = ::GetParent(m_hWnd))
    ::SendMessage(parent, zanError, static_cast<WPARAM>(GetDlgCtrlID()) | 0x80000000u, reinterpret_cast<LPARAM>(m_hWnd));
}

int CEditControl::TransformText(const char*, char*, int) { return -1; }

void CEditControl::OfferTextForTransform() {
  CString text;
  GetWindowText(text);
  char output[kTransformSize] = {};
  // The text is cut to 299 characters so that it and its terminator fit the buffer; only an answer
  // of 0 replaces the window text.
  if (TransformText(text.Left(kTransformSize - 1).GetString(), output, kTransformSize) == 0) SetWindowText(output);
}

void CEditControl::OnKeyDown(UINT key, UINT, UINT) {
  // The arrows offer the text before the edit handles the key, while a right click offers it
  // afterwards.
  if (key == VK_UP || key == VK_DOWN) OfferTextForTransform();
  Default();
}

void CEditControl::OnRButtonUp(UINT, CPoint) {
  Default();
  OfferTextForTransform();
}
