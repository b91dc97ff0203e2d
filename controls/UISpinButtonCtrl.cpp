/*
 * Up-down fields of the forms. CUISpinButtonCtrl is created from its description with a range from
 * "SpinCtrlRange". Once layout info arrives, it attaches to the sibling named by "SpinCtrlBuddy".
 * CUISpinEdit reports every edit update as ModifyComplete. CUISpinAndEditCtrl binds its spin and
 * edit children when layout info arrives, sets their range and writes it into its label; its value
 * goes through the edit alone.
 */
#include "controls/UISpinButtonCtrl.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "controls/NotifyLockout.h"
#include "controls/RangeText.h"
#include "platform/mfc/DC.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Scan.h"

IMPLEMENT_DYNCREATE(CUISpinButtonCtrl, CSpinButtonCtrl)
IMPLEMENT_DYNCREATE(CUISpinEdit, CUIEdit)

BEGIN_MESSAGE_MAP(CUISpinButtonCtrl, CSpinButtonCtrl)
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// CUISpinButtonCtrl.

CUIWnd* CUISpinButtonCtrl::CreateUIObject() { return new CUISpinButtonCtrl; }

int CUISpinButtonCtrl::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  if (!Create(description.GetStyle(), DescribedCreationRect(description), cmd.parentWnd,
              static_cast<UINT>(description.GetCtrlId())))
    return -1;
  // The range comes from the spin's own properties here; BindParts applies the sub-dialog's.
  if (const std::optional<CString> range = GetProperty("SpinCtrlRange")) SetRangeFromText(&*range);
  return 0;
}

void CUISpinButtonCtrl::SetRangeFromText(const CString* text) {
  if (!text) return;
  // The message keeps 16 bits of each bound.
  if (const std::optional<std::pair<int, int>> range = ReadRangeText(*text))
    SetRange(static_cast<short>(range->first), static_cast<short>(range->second));
}

void CUISpinButtonCtrl::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  if (cmd.GetId() == kCmdApplyNoneLayoutInfo) {
    if (const std::optional<CString> buddy = GetProperty("SpinCtrlBuddy")) {
      int64_t id = 0;
      // The buddy is set only when the id scans and the parent has a child with that id; otherwise
      // the spin stays unattached.
      if (qv::ScanInteger(std::string_view(buddy->GetString(), static_cast<size_t>(buddy->GetLength())), id).ok)
        if (HWND window = ::GetDlgItem(::GetParent(m_hWnd), static_cast<int>(id))) SetBuddy(CWnd::FromHandle(window));
    }
  }
  if (!cmd.IsHandled()) CUIControlOf<CSpinButtonCtrl>::OnCmd(cmd);
}

HBRUSH CUISpinButtonCtrl::CtlColor(CDC* dc, UINT) {
  // Passes the control's default brush, together with its DC, to the framework's colour handling.
  return CUIWnd::OnCtlColor(reinterpret_cast<HBRUSH>(Default()), dc->GetSafeHdc());
}

// CUISpinEdit.

CUIWnd* CUISpinEdit::CreateUIObject() { return new CUISpinEdit; }

void CUISpinEdit::OnCmd(CZANCmd& cmd) {
  // A spin click rewrites the buddy's text, which raises EN_UPDATE, so spin steps report
  // ModifyComplete as well.
  if (!cmd.IsHandled() && IsReflectedCommand(cmd, EN_UPDATE)) NotifyChild(kNotifyModifyComplete);
  CUIEdit::OnCmd(cmd);
}

// CUISpinAndEditCtrl.

CUIWnd* CUISpinAndEditCtrl::CreateUIObject() { return new CUISpinAndEditCtrl; }

void CUISpinAndEditCtrl::OnCmd(CZANCmd& cmd) {
  if (!cmd.IsHandled() && cmd.GetId() == kCmdApplyNoneLayoutInfo) BindParts();
  CSubDialogDrop::OnCmd(cmd);
}

void CUISpinAndEditCtrl::BindParts() {
  m_edit = dynamic_cast<CUISpinEdit*>(FindChild(kEditId));
  m_spin = dynamic_cast<CUISpinButtonCtrl*>(FindChild(kSpinId));
  if (!m_spin) return;
  // The spin is made the edit's buddy before the range is set.
  if (m_edit) m_spin->SetBuddy(m_edit);
  const std::optional<CString> range = GetProperty("SpinCtrlRange");
  if (range) m_spin->SetRangeFromText(&*range);
  if (HWND label = ::GetDlgItem(m_hWnd, kLabelId)) {
    CString text;
    // The range is read back from the spin, so the label shows the 16-bit bounds actually set:
    // "1,10" gives "(1..10)". Without a range property the label is emptied.
    if (range) {
      int lower = 0;
      int upper = 0;
      m_spin->GetRange(lower, upper);
      text = CString(qv::Format("(%d..%d)", lower, upper).c_str());
    }
    ::SetWindowText(label, text);
  }
}

int CUISpinAndEditCtrl::GetValue(CFeldInhalt& value) { return m_edit ? m_edit->GetFieldValue(value) : -1; }

int CUISpinAndEditCtrl::SetValue(const CFeldInhalt& value) {
  // Without an edit nothing is written.
  if (!m_edit) return -1;
  const NotifyLockout lockout(m_hWnd);
  return m_edit->SetFieldValue(value);
}
