/*
 * Forms fields built on the trackbar. CUISliderCtrl creates itself from its description, reads its
 * range and tick frequency properties, and reports ModifyComplete on each move.
 * CUISliderAndEditCtrl finds its slider and edit in BindParts once layout info arrives, then keeps
 * the two in step. Its SetValue writes both parts with notices locked out, and DoDataExchange
 * copies a saved part's value into the other. In decimal mode the slider's range and positions are
 * thousandths of the edit's number.
 */
#include "controls/UISliderCtrl.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "base/TriState.h"
#include "controls/NotifyLockout.h"
#include "controls/RangeText.h"
#include "forms/UIDataExchange.h"
#include "platform/kit/DecimalScale.h"
#include "platform/mfc/DC.h"
#include "platform/runtime/Scan.h"

IMPLEMENT_DYNCREATE(CUISliderCtrl, CSliderCtrl)

BEGIN_MESSAGE_MAP(CUISliderCtrl, CSliderCtrl)
  ON_WM_HSCROLL_REFLECT()
  ON_WM_VSCROLL_REFLECT()
  ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

// CUISliderCtrl.

CUIWnd* CUISliderCtrl::CreateUIObject() { return new CUISliderCtrl; }

BOOL CUISliderCtrl::PreCreateWindow(CREATESTRUCT& create) {
  // The window starts with the described text.
  if (const CUICtrl* description = GetDescription()) create.lpszName = description->GetText().GetString();
  return CUIControlOf<CSliderCtrl>::PreCreateWindow(create);
}

int CUISliderCtrl::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  if (!Create(description.GetStyle(), DescribedCreationRect(description), cmd.parentWnd,
              static_cast<UINT>(description.GetCtrlId())))
    return -1;
  // Here the properties come from the slider itself; BindParts also applies those of the enclosing
  // sub-dialog.
  ApplyRangeProperties(*this);
  return 0;
}

void CUISliderCtrl::ApplyRangeProperties(const CUIWnd& described) {
  if (const std::optional<CString> text = described.GetProperty("SliderCtrlRange"))
    if (const std::optional<std::pair<int, int>> range = ReadRangeText(*text)) SetRange(range->first, range->second);
  if (const std::optional<CString> text = described.GetProperty("SliderCtrlTicFreq")) {
    int64_t frequency = 0;
    // Blanks before the number are skipped.
    qv::ScanInteger(std::string_view(text->GetString(), static_cast<size_t>(text->GetLength())), frequency,
                    qv::ScanOptions{.skipBlanks = true});
    SetTicFreq(static_cast<int>(frequency));
  }
}

int CUISliderCtrl::GetValue(CFeldInhalt& value) {
  value.SetLong(GetPos());
  return 0;
}

int CUISliderCtrl::SetValue(const CFeldInhalt& value) {
  // An empty value puts the thumb at 0.
  SetPos(value.IsEmpty() ? 0 : value.GetLong());
  return 0;
}

void CUISliderCtrl::HScroll(UINT code, UINT) {
  // TB_LINEUP (0) through TB_ENDTRACK (8) cover every move, thumb tracking included, so dragging
  // reports ModifyComplete at each step.
  if (code <= TB_ENDTRACK) NotifyChild(kNotifyModifyComplete);
}

void CUISliderCtrl::VScroll(UINT code, UINT position) { HScroll(code, position); }

HBRUSH CUISliderCtrl::CtlColor(CDC* dc, UINT) {
  // Passes the control's default brush, together with its DC, to the framework's colour handling.
  return CUIWnd::OnCtlColor(reinterpret_cast<HBRUSH>(Default()), dc->GetSafeHdc());
}

// CUISliderAndEditCtrl.

CUIWnd* CUISliderAndEditCtrl::CreateUIObject() { return new CUISliderAndEditCtrl; }

void CUISliderAndEditCtrl::OnCmd(CZANCmd& cmd) {
  // Parts are bound before the base handles the command, by which time the children exist.
  if (!cmd.IsHandled() && cmd.GetId() == kCmdApplyNoneLayoutInfo) BindParts();
  CSubDialogDrop::OnCmd(cmd);
}

void CUISliderAndEditCtrl::BindParts() {
  m_slider = dynamic_cast<CUISliderCtrl*>(FindChild(kSliderId));
  m_edit = dynamic_cast<CUIEdit*>(FindChild(kEditId));
  // Without a slider nothing else is set up and decimal mode stays off.
  if (!m_slider) return;
  // FALSE places the edit as the right-hand or lower buddy.
  if (m_edit) m_slider->SetBuddy(m_edit, FALSE);
  m_slider->ApplyRangeProperties(*this);
  // Decimal mode needs only that the property exists; its text is not read.
  if (!GetProperty("SliderCtrlAsDouble")) return;
  m_decimal = true;
  int minimum = 0;
  int maximum = 0;
  m_slider->GetRange(minimum, maximum);
  // Example: a range of 0..10 becomes 0..10000. A bound beyond about 2.1 million clamps to the int
  // limits.
  auto thousandfold = [](int bound) {
    const int64_t scaled = int64_t{bound} * 1000;
    return static_cast<int>(std::clamp<int64_t>(scaled, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
  };
  m_slider->SetRange(thousandfold(minimum), thousandfold(maximum));
  m_slider->GetTic(0);
  m_slider->SetTic(0);
  m_slider->SetTicFreq(1);
}

CFeldInhalt CUISliderAndEditCtrl::SliderValueOf(const CFeldInhalt& editValue) const {
  // Outside decimal mode, or for an empty value, the edit's value goes to the slider unchanged.
  if (!m_decimal || editValue.IsEmpty()) return editValue;
  CFeldInhalt number;
  const std::optional<int64_t> thousandths =
      qv::ScaleDecimal(editValue.GetDouble(), 3, qv::DecimalRounding::TowardZero);
  number.SetLong(static_cast<int32_t>(
      std::clamp<int64_t>(thousandths.value_or(0), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
  // The edit value's status goes along with the number.
  number.SetStatus(editValue.GetStatus());
  return number;
}

int CUISliderAndEditCtrl::GetValue(CFeldInhalt& value) { return m_edit ? m_edit->GetFieldValue(value) : -1; }

int CUISliderAndEditCtrl::SetValue(const CFeldInhalt& value) {
  // The lockout holds for the whole write, so neither part's change reaches the form.
  const NotifyLockout lockout(m_hWnd);
  CTriState result;
  result.Reset();
  if (m_edit) result.Merge(m_edit->SetFieldValue(value));
  if (m_slider) result.Merge(m_slider->SetFieldValue(SliderValueOf(value)));
  return result.GetState();
}

void CUISliderAndEditCtrl::DoDataExchange(CUIDataExchange& dx) {
  CSubDialogDrop::DoDataExchange(dx);
  // Parts are copied only while saving, and only when both exist.
  if (!dx.IsSaving() || !m_edit || !m_slider) return;
  CFeldInhalt value;
  // A saved slider updates the edit; in decimal mode 2567 becomes 2.567.
  if (dx.ctrlId == kSliderId) {
    if (m_slider->GetFieldValue(value) < 0) return;
    if (m_decimal) {
      const int32_t thousandths = value.GetLong();
      // The status is saved around SetDouble and put back afterwards.
      const int32_t status = value.GetStatus();
      value.SetDouble(thousandths / 1000.0);
      value.SetStatus(status);
    }
    m_edit->SetFieldValue(value);
  } else if (dx.ctrlId == kEditId) {
    // A failing edit read leaves the slider where it is.
    if (m_edit->GetFieldValue(value) < 0) return;
    m_slider->SetFieldValue(SliderValueOf(value));
  }
}
