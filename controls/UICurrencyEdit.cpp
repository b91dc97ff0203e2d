/*
 * Binds a kit currency edit to form field values. PrepareCreate creates the window from the
 * description, applies the format and range properties, and starts in the empty state. m_empty is
 * shared by every path: while it is set the field shows no text and GetValue answers 1. Typing,
 * clicks and SetValue leave that state, and Delete or Backspace on a zero value re-enter it. The
 * drop button opens a CurrencyCalc, whose result comes back through the registered set-value
 * message and is checked against the range before it is taken.
 */
#include "controls/UICurrencyEdit.h"

#include <cfloat>
#include <limits>
#include <optional>
#include <string_view>

#include "base/FieldType.h"
#include "controls/UIControlOf.h"
#include "forms/UICtrl.h"
#include "forms/UIGrid.h"
#include "forms/UIUnitTable.h"
#include "platform/kit/DecimalScale.h"
#include "platform/mfc/DC.h"
#include "platform/runtime/Scan.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Sound.h"

// Message ids that the two ON_REGISTERED_MESSAGE entries below compare against when a message
// arrives.
UINT g_currencySetValueMessage = 0;
UINT g_currencyResetFocusMessage = 0;

IMPLEMENT_DYNCREATE(CUICurrencyEdit, SECCurrencyEdit)

BEGIN_MESSAGE_MAP(CUICurrencyEdit, SECCurrencyEdit)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDOWN()
  ON_REGISTERED_MESSAGE(g_currencySetValueMessage, &CUICurrencyEdit::OnSetValueMessage)
  ON_REGISTERED_MESSAGE(g_currencyResetFocusMessage, &CUICurrencyEdit::OnResetFocusMessage)
END_MESSAGE_MAP()

namespace {

// Description style bit that IsLocked, OnCmd and OnUIFlagsChangedCmd treat as read-only, next to
// WS_DISABLED.
constexpr DWORD kReadOnlyStyle = 0x800;
// With this flag the focus goes back to the parent (the field is part of a composite).
constexpr uint32_t kUIFocusBackToParent = kUIWantsTab;

// Leading blanks are skipped and an exponent is accepted. A failed scan gives nullopt, so
// ApplyRange keeps its default bound and NumberOf reports no number.
std::optional<double> NumberFromText(const CString& text) {
  double number = 0;
  const qv::ScanResult scan =
      qv::ScanNumber(std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())), number,
                     qv::ScanOptions{.skipBlanks = true, .exponent = true});
  if (!scan.ok) return std::nullopt;
  return number;
}

}  // namespace

CUIWnd* CUICurrencyEdit::CreateUIObject() { return new CUICurrencyEdit; }

BOOL CUICurrencyEdit::PreCreateWindow(CREATESTRUCT& create) {
  if (const CUICtrl* description = GetDescription()) create.dwExStyle |= description->GetExStyle();
  return SECCurrencyEdit::PreCreateWindow(create);
}

// Unlike CreateShownButton, the described style goes straight to Create. The format, range and
// empty state are set only after the window exists, so SetEmptyState can clear its text. A failed
// Create answers -1 with nothing else applied.
int CUICurrencyEdit::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  RECT rect = DescribedCreationRect(description);
  if (!Create(description.GetStyle(), rect, cmd.parentWnd, static_cast<UINT>(description.GetCtrlId()))) return -1;
  ApplyFormatProperties();
  ApplyRange();
  SetEmptyState(true);
  if (!GetProperty("CurrNoCalc") && !IsLocked()) SetBitmap(kCalculatorBitmap);
  return 0;
}

void CUICurrencyEdit::ApplyFormatProperties() {
  SECCurrencyFormat& format = GetFormat();
  if (const std::optional<CString> symbol = GetProperty("CurrMoneySym")) format.SetMonetarySymbol(*symbol);
  if (const std::optional<CString> digits = GetProperty("CurrFracCount")) {
    int64_t count = 0;
    qv::ScanInteger(std::string_view(digits->GetString(), static_cast<size_t>(digits->GetLength())), count,
                    qv::ScanOptions{.skipBlanks = true});
    format.SetFractionalDigits(static_cast<int>(count));
  }
  if (const std::optional<CString> point = GetProperty("CurrDecPoint"); point && !point->IsEmpty())
    format.SetDecimalSeparator(point->GetAt(0));
  if (const std::optional<CString> divider = GetProperty("CurrThouDiv"); divider && !divider->IsEmpty())
    format.SetThousandSeparator(divider->GetAt(0));
  if (GetProperty("CurrNegRed")) format.SetNegativeColor(RGB(255, 0, 0));
  // Whether a monetary symbol is set decides which positive and negative format index the kit
  // uses.
  const bool symbol = !format.GetMonetarySymbol().IsEmpty();
  format.SetPositiveFormat(symbol ? 3 : 1);
  format.SetNegativeFormat(symbol ? 8 : 5);
  // With no fraction digits the separator becomes '@', so OnChar reposts a typed '.' or ',' as
  // '@'.
  if (format.GetFractionalDigits() == 0) format.SetDecimalSeparator('@');
}

// The type default is set first, and each property then overrides one bound on its own. 21474836
// is the int32 maximum 2147483647 divided by 100, so every stored hundredths value fits.
void CUICurrencyEdit::ApplyRange() {
  switch (GetFieldType()) {
    case kFieldTypeInt:
    case kFieldTypeLong:
      m_minimum = std::numeric_limits<int32_t>::min();
      m_maximum = std::numeric_limits<int32_t>::max();
      break;
    case kFieldTypeHundredths:
      m_minimum = -21474836;
      m_maximum = 21474836;
      break;
    default:
      m_minimum = -DBL_MAX;
      m_maximum = DBL_MAX;
      break;
  }
  if (const std::optional<CString> minimum = GetProperty("CurrMinimum"))
    if (const std::optional<double> number = NumberFromText(*minimum)) m_minimum = *number;
  if (const std::optional<CString> maximum = GetProperty("CurrMaximum"))
    if (const std::optional<double> number = NumberFromText(*maximum)) m_maximum = *number;
}

bool CUICurrencyEdit::IsInRange(double value) {
  // Both bounds are inclusive. AcceptValue and OnSetValueMessage both go through this check.
  if (value >= m_minimum && value <= m_maximum) return true;
  if (GetProperty("CurrBeepOnErr")) ::MessageBeep(0xFFFFFFFF);
  return false;
}

bool CUICurrencyEdit::IsLocked() const {
  const CUICtrl* description = GetDescription();
  const DWORD described = description ? description->GetStyle() : 0;
  // Before the window exists, only the described style and the UI flag count.
  return (described & (WS_DISABLED | kReadOnlyStyle)) || TestUIFlags(kUIDisabled) ||
         (m_hWnd && (!IsWindowEnabled() || (GetStyle() & ES_READONLY)));
}

// Empty state and format.

void CUICurrencyEdit::SetEmptyState(bool on) {
  // Entering the empty state puts the kit value to 0, so a later ShowValue or GetValue sees zero
  // rather than a stale number.
  m_empty = on;
  if (on) {
    SECCurrencyEdit::SetValue(0, FALSE);
    if (m_hWnd) WriteText("");
  } else if (m_hWnd) {
    ShowValue();
  }
}

void CUICurrencyEdit::SetMoneySymbol(const CString& symbol) {
  GetFormat().SetMonetarySymbol(symbol);
  if (m_hWnd && !m_empty) ShowValue();
}

// Commands.

void CUICurrencyEdit::OnCmd(CZANCmd& cmd) {
  // ApplyNoneLayoutInfo sets kUIDisabled for a described read-only field, and OnUIFlagsChangedCmd
  // then turns that flag into read-only. Whatever is still unhandled goes to the base class.
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdFormatWert: OnFormatValue(static_cast<CZANCmd_OnFormatWert&>(cmd)); break;
    case kCmdApplyNoneLayoutInfo:
      if (GetDescription() && (GetDescription()->GetStyle() & kReadOnlyStyle)) SetUIFlags(kUIDisabled);
      break;
    case kCmdUIFlagsChanged: OnUIFlagsChangedCmd(static_cast<CZANCmd_UIFlagsChanged&>(cmd)); break;
    case kCmdCommandReflect: {
      const int code = static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code;
      if (code == EN_SETFOCUS) SetSel(0, -1);
      if (code == EN_UPDATE) NotifyChild(kNotifyModify);
      break;
    }
    default: break;
  }
  if (!cmd.IsHandled()) CUIWndOf<SECCurrencyEdit>::OnCmd(cmd);
}

void CUICurrencyEdit::OnFormatValue(CZANCmd_OnFormatWert& cmd) {
  const CFeldInhalt& value = cmd.value;
  if (value.IsEmpty()) {
    cmd.text.Empty();
  } else if (cmd.mode == 1) {
    // Mode 1 asks for a sort key. Without a description, field type 0 is used.
    cmd.text = value.GetSortKey(GetDescription() ? GetFieldType() : 0);
  } else {
    double number = 0;
    // A value that yields no number is shown as its own text rather than formatted.
    cmd.text = NumberOf(value, GetFieldType(), GetDescription() != nullptr, number) ? GetFormat().FormatValue(number)
                                                                                    : value.GetText();
  }
  cmd.SetResult(0);
}

bool CUICurrencyEdit::NumberOf(const CFeldInhalt& value, int fieldType, bool described, double& number) {
  // A described field parses the value's text for its field type. Without a description, the value
  // is read as hundredths: 12345 becomes 123.45, and a value of another type gives false.
  if (described) {
    const std::optional<double> parsed = NumberFromText(value.GetTextAs(fieldType));
    if (!parsed) return false;
    number = *parsed;
    return true;
  }
  try {
    number = value.GetFixpunkt() / 100.0;
    return true;
  } catch (const CFeldInhalt::TypeMismatch&) {
    return false;
  }
}

// Flag 16 makes the field read-only, as for edit fields.
void CUICurrencyEdit::OnUIFlagsChangedCmd(CZANCmd_UIFlagsChanged& cmd) {
  // Only a change of kUIDisabled matters here. The bit is then removed from both masks, so later
  // handling of this command no longer sees it as changed.
  if (!((cmd.setBits | cmd.clearedBits) & kUIDisabled)) return;
  const bool describedReadOnly = GetDescription() && (GetDescription()->GetStyle() & kReadOnlyStyle);
  SetReadOnly(describedReadOnly || (cmd.setBits & kUIDisabled));
  cmd.setBits &= ~kUIDisabled;
  cmd.clearedBits &= ~kUIDisabled;
}

// Values.

int CUICurrencyEdit::GetValue(CFeldInhalt& value) {
  if (m_empty) return 1;
  const double number = SECCurrencyEdit::GetValue();
  // Without a description a fixed type takes the place of GetFieldType.
  switch (GetDescription() ? GetFieldType() : 12) {
    case kFieldTypeInt:
    case kFieldTypeLong: {
      // Whole numbers round half away from zero, so 2.5 becomes 3 and -2.5 becomes -3. A result
      // outside int32 answers -1 and leaves the value untouched.
      const std::optional<int64_t> whole = qv::ScaleDecimal(number, 0, qv::DecimalRounding::HalfAwayFromZero);
      if (!whole || *whole < std::numeric_limits<int32_t>::min() || *whole > std::numeric_limits<int32_t>::max())
        return -1;
      value.SetLong(static_cast<int32_t>(*whole));
      break;
    }
    case kFieldTypeHundredths: {
      // Scaled by two decimals before rounding: 0.125 becomes 12.5 and is stored as 13 hundredths.
      const std::optional<int64_t> hundredths = qv::ScaleDecimal(number, 2, qv::DecimalRounding::HalfAwayFromZero);
      if (!hundredths || *hundredths < std::numeric_limits<int32_t>::min() ||
          *hundredths > std::numeric_limits<int32_t>::max())
        return -1;
      value.SetFixpunkt(static_cast<int32_t>(*hundredths));
      break;
    }
    default: value.SetDouble(number); break;
  }
  return 0;
}

int CUICurrencyEdit::SetValue(const CFeldInhalt& value) {
  if (value.IsEmpty()) {
    SetEmptyState(true);
    return 0;
  }
  double number = 0;
  // A value without a number fails before m_empty changes, so the field keeps its previous state.
  if (!NumberOf(value, GetFieldType(), GetDescription() != nullptr, number)) return -1;
  m_empty = false;
  SECCurrencyEdit::SetValue(number);
  // With focus, the whole text is selected so the next keystroke replaces it.
  if (m_hWnd && ::GetFocus() == m_hWnd) SetSel(0, -1);
  return 0;
}

int CUICurrencyEdit::Validate() {
  // Reading and writing the value back brings the display to what the field type stores. For
  // example, 2.5 in a whole-number field shows as 3.
  CFeldInhalt value;
  if (GetFieldValue(value) < 0) return -1;
  SetFieldValue(value);
  return 0;
}

LRESULT CUICurrencyEdit::OnSetValueMessage(WPARAM, LPARAM lParam) {
  // lParam points at the caller's double, which stays alive because CurrencyCalc::OnResult sends
  // the message synchronously.
  double value = *reinterpret_cast<const double*>(lParam);
  if (!IsInRange(value)) return 0;
  // The range is checked on the raw value. Hundredths fields then round to two decimals before the
  // kit value is set.
  if (GetFieldType() == kFieldTypeHundredths)
    if (const std::optional<int64_t> hundredths = qv::ScaleDecimal(value, 2, qv::DecimalRounding::HalfAwayFromZero))
      value = static_cast<double>(*hundredths) / 100;
  m_empty = false;
  SECCurrencyEdit::SetValue(value);
  NotifyParent(EN_UPDATE);
  NotifyParent(EN_CHANGE);
  // 1 tells the sender the value was taken; a value out of range answers 0.
  return 1;
}

LRESULT CUICurrencyEdit::OnResetFocusMessage(WPARAM, LPARAM) {
  // kUIFocusBackToParent is the same bit as kUIWantsTab.
  if (TestUIFlags(kUIFocusBackToParent))
    ::SetFocus(::GetParent(m_hWnd));
  else
    ::SetFocus(m_hWnd);
  return 0;
}

// Keys and mouse.

void CUICurrencyEdit::OnChar(UINT ch, UINT repeat, UINT flags) {
  if (IsLocked()) {
    // Character 3 is Ctrl+C, so copying still works on a locked field.
    if (ch == 3) SECCurrencyEdit::OnChar(ch, repeat, flags);  // copying stays
    return;
  }
  if (m_empty) {
    // Backspace on an empty field does nothing. Any other key first leaves the empty state, so the
    // kit edits a shown value.
    if (ch == VK_BACK) return;
    SetEmptyState(false);
  }
  const char separator = GetFormat().GetDecimalSeparator();
  // A '.' or ',' that is not the separator is reposted as the separator: with ',' configured,
  // typing '.' arrives again as ','.
  if ((ch == '.' || ch == ',') && static_cast<char>(ch) != separator) {
    PostMessage(WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(separator)), MAKELPARAM(repeat, flags));
    return;
  }
  // The minus sign is typed directly and reported as EN_UPDATE.
  if (ch == '-') {
    TypeChar(ch);
    NotifyParent(EN_UPDATE);
    return;
  }
  SECCurrencyEdit::OnChar(ch, repeat, flags);
}

void CUICurrencyEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  if ((key == VK_DELETE || key == VK_BACK) && IsLocked()) return;
  // Delete or Backspace on a zero value empties the field and reports the change, instead of
  // editing "0".
  if ((key == VK_DELETE || key == VK_BACK) && !m_empty && SECCurrencyEdit::GetValue() == 0) {
    SetEmptyState(true);
    SetSel(0, -1);
    NotifyParent(EN_UPDATE);
    NotifyParent(EN_CHANGE);
    return;
  }
  SECCurrencyEdit::OnKeyDown(key, repeat, flags);
}

void CUICurrencyEdit::OnLButtonDown(UINT flags, CPoint point) {
  // A click on an editable empty field shows its value first. A click without focus only takes
  // focus and runs default handling.
  if (!IsLocked() && m_empty) SetEmptyState(false);
  if (::GetFocus() == m_hWnd) {
    SECCurrencyEdit::OnLButtonDown(flags, point);
  } else {
    ::SetFocus(m_hWnd);
    Default();
  }
}

void CUICurrencyEdit::OnLButtonUp(UINT flags, CPoint point) {
  // The empty state is left here only when the field already has focus.
  if (::GetFocus() == m_hWnd && !IsLocked() && m_empty) SetEmptyState(false);
  SECCurrencyEdit::OnLButtonUp(flags, point);
}

void CUICurrencyEdit::OnLButtonDblClk(UINT flags, CPoint point) {
  // A double click without focus is dropped.
  if (::GetFocus() == m_hWnd) SECCurrencyEdit::OnLButtonDblClk(flags, point);
}

HBRUSH CUICurrencyEdit::CtlColor(CDC* dc, UINT) {
  const auto brush = CUIWnd::OnCtlColor(reinterpret_cast<HBRUSH>(Default()), dc->GetSafeHdc());
  // Red text needs a negative colour, a value shown and a value below zero.
  if (const std::optional<COLORREF> red = GetFormat().GetNegativeColor(); red && !m_empty && SECCurrencyEdit::GetValue() < 0)
    ::SetTextColor(dc->GetSafeHdc(), *red);
  return brush;
}

// Calculator and context menu.

void CUICurrencyEdit::OnButtonClicked() {
  if (IsLocked() || GetProperty("CurrNoCalc")) return;
  RECT rect;
  GetWindowRect(&rect);
  // The calculator sets m_bAutoDelete. It is deleted here only when Create fails, and it opens
  // aligned to the field's screen rectangle, seeded with the current value.
  auto* calculator = new CurrencyCalc(m_hWnd);
  if (!calculator->Create(WS_VISIBLE, SECPopupCalculator::kAlignToRect | SECPopupCalculator::kEnterEnds, rect, this)) {
    delete calculator;
    return;
  }
  calculator->SetValue(SECCurrencyEdit::GetValue());
}

BOOL CUICurrencyEdit::CreateContextMenu(CMenu& menu) {
  CString text;
  GetWindowText(text);
  // The commands are grayed by the text, the selection and the lock. Copy and Select All stay
  // usable on a locked field.
  const bool empty = text.IsEmpty();
  const bool selection = HasSelection();
  const bool locked = IsLocked();
  auto add = [&](UINT id, const char* caption, bool grayed) {
    menu.AppendMenu(MF_STRING | (grayed ? MF_GRAYED : 0), id, caption);
  };
  add(57643, "&R\xFC" "ckg\xE4ngig", !CanUndoEdit() || locked);
  menu.AppendMenu(MF_SEPARATOR);
  add(57635, "&Ausschneiden", empty || !selection || locked);
  add(57634, "&Kopieren", empty || !selection);
  add(57637, "&Einf\xFCgen", !ClipboardValue() || locked);
  add(57632, "&L\xF6schen", empty || !selection || locked);
  menu.AppendMenu(MF_SEPARATOR);
  add(57642, "Alles &markieren", empty);
  return TRUE;
}

// CurrencyCalc.

void CurrencyCalc::OnResult(double value) {
  // An error result is never sent. &value stays valid because SendMessage returns only after the
  // field has handled it.
  if (!IsError()) ::SendMessage(m_field, g_currencySetValueMessage, 0, reinterpret_cast<LPARAM>(&value));
}

void CurrencyCalc::PostNcDestroy() {
  // The field handle is read before the base PostNcDestroy runs.
  const HWND field = m_field;
  ::SendMessage(field, g_currencyResetFocusMessage, 0, 0);
  SECPopupCalculator::PostNcDestroy();
}
