/*
 * Binds a kit date-time control to form date values. PrepareCreate sets the input options, formats
 * and focus offset from the description before creating the window. GetValue and SetValue
 * translate between the kit's status and fields and a CDatum, and they set input error text when a
 * date cannot be taken or stored. An empty date is shown as '_' placeholders, and Delete clears
 * the whole date. Calendar choices report EN_CHANGE and then send focus back, to the parent when
 * kUIWantsTab is set or else to the control.
 */
#include "controls/UIDateTimeCtrl.h"

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string_view>

#include "base/Datum.h"
#include "controls/UIControlOf.h"
#include "forms/UICtrl.h"
#include "forms/UIInputError.h"
#include "platform/mfc/DC.h"
#include "platform/runtime/Scan.h"
#include "platform/win32/Keyboard.h"

IMPLEMENT_DYNCREATE(CUIDateTimeCtrl, SECDateTimeCtrl)

BEGIN_MESSAGE_MAP(CUIDateTimeCtrl, SECDateTimeCtrl)
  ON_WM_CTLCOLOR_REFLECT()
  ON_WM_SETFOCUS()
  ON_WM_KEYDOWN()
  ON_MESSAGE(SECDateTimeCtrl::kDateChosenMessage, &CUIDateTimeCtrl::OnDateChosen)
  ON_MESSAGE(SECDateTimeCtrl::kCalendarClosedMessage, &CUIDateTimeCtrl::OnCalendarClosed)
END_MESSAGE_MAP()

namespace {

// Description style bit that IsDescribedReadOnly and IsLocked treat as read-only.
constexpr DWORD kReadOnlyStyle = 0x800;
// Character shown in every position of an empty date.
constexpr char kPlaceholder = '_';
constexpr int kNoDateError = 4;  // "Nicht existierendes Datum"
// Output pattern used when the long format is chosen.
constexpr const char* kLongOutput = "%W, %t. %M %j4";

// The input error of a date text the packed form refused: its year when that lies
// outside the storable years, else the day.
const char* RefusedDateText(const CString& text) {
  // "1.2.50" has a year below 100 and gets nullptr, so the caller shows the generic no-date error.
  // A year of 100 or more outside CDatum's storable years gets the out-of-range text.
  int day = 0, month = 0, year = 0;
  if (std::sscanf(text.GetString(), "%d.%d.%d", &day, &month, &year) == 3 && year >= 100 &&
      (year < CDatum::kFirstYear || year > CDatum::kLastYear))
    return kTextDateOutOfRange;
  return nullptr;
}

}  // namespace

// A new control starts empty.
CUIDateTimeCtrl::CUIDateTimeCtrl() { SetEmpty(kPlaceholder); }

CUIWnd* CUIDateTimeCtrl::CreateUIObject() { return new CUIDateTimeCtrl; }

BOOL CUIDateTimeCtrl::PreCreateWindow(CREATESTRUCT& create) {
  if (const CUICtrl* description = GetDescription()) create.dwExStyle |= description->GetExStyle();
  return SECDateTimeCtrl::PreCreateWindow(create);
}

int CUIDateTimeCtrl::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  const RECT rect = DescribedCreationRect(description);
  // The options are set before Create. Tab keys move between fields only with "DateTimeUseTabs",
  // and a custom edit pattern replaces the long format.
  EnableOptions(kAdvanceOnFull | kArrowKeys, true);
  EnableOptions(kTabKeys, GetProperty("DateTimeUseTabs").has_value());
  if (GetProperty("DateTimeLong")) SetFormat(kLongDate);
  if (const std::optional<CString> pattern = GetProperty("DateTimeCustomEdit")) SetFormat(kCustom, *pattern);
  m_customOutput = GetProperty("DateTimeCustomOutput").value_or(CString());
  if (const std::optional<CString> offset = GetProperty("DateTimeCustomFocusOffset")) {
    int64_t number = 0;
    qv::ScanInteger(std::string_view(offset->GetString(), static_cast<size_t>(offset->GetLength())), number,
                    qv::ScanOptions{.skipBlanks = true});
    m_focusOffset = static_cast<int>(number);
  }
  // Created where the described edit would stand, as that edit's replacement would be.
  return Create(description.GetStyle() | WS_CHILD | WS_TABSTOP, WS_EX_CLIENTEDGE, rect, cmd.parentWnd,
                static_cast<UINT>(description.GetCtrlId()))
             ? 0
             : -1;
}

bool CUIDateTimeCtrl::IsDescribedReadOnly() const {
  return GetDescription() && (GetDescription()->GetStyle() & kReadOnlyStyle);
}

bool CUIDateTimeCtrl::IsLocked() const {
  const CUICtrl* description = GetDescription();
  const DWORD described = description ? description->GetStyle() : 0;
  // Before the window exists, only the described style and the UI flag count.
  return (described & (WS_DISABLED | kReadOnlyStyle)) || TestUIFlags(kUIDisabled) ||
         (m_hWnd && (!IsWindowEnabled() || IsReadOnly()));
}

// Commands.

void CUIDateTimeCtrl::OnCmd(CZANCmd& cmd) {
  // A reflected EN_CHANGE becomes kNotifyModifyComplete and EN_UPDATE becomes kNotifyModify.
  // Unhandled commands go to the base class.
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdFormatWert: OnFormatValue(static_cast<CZANCmd_OnFormatWert&>(cmd)); break;
    case kCmdApplyNoneLayoutInfo:
      if (IsDescribedReadOnly()) SetUIFlags(kUIDisabled);
      break;
    case kCmdUIFlagsChanged: OnUIFlagsChangedCmd(static_cast<CZANCmd_UIFlagsChanged&>(cmd)); break;
    case kCmdCommandReflect: {
      const WORD code = static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code;
      if (code == EN_CHANGE) NotifyChild(kNotifyModifyComplete);
      if (code == EN_UPDATE) NotifyChild(kNotifyModify);
      break;
    }
    default: break;
  }
  if (!cmd.IsHandled()) CUIWndOf<SECDateTimeCtrl>::OnCmd(cmd);
}

void CUIDateTimeCtrl::OnFormatValue(CZANCmd_OnFormatWert& cmd) {
  // The text follows the format type. The custom pattern comes from "DateTimeCustomOutput", and
  // any other type gives an empty text.
  try {
    const CDatum date = cmd.value.GetDatum();
    switch (GetFormatType()) {
      case kShortDate: cmd.text = date.Format(); break;
      case kLongDate: cmd.text = date.FormatPattern(kLongOutput); break;
      case kCustom:
        cmd.text = date.FormatPattern(std::string_view(m_customOutput.GetString(),
                                                       static_cast<size_t>(m_customOutput.GetLength())));
        break;
      default: cmd.text.Empty(); break;
    }
  } catch (const CFeldInhalt::TypeMismatch&) {
    cmd.text = cmd.value.GetText();  // no date: its own text
  }
  cmd.SetResult(0);
}

// Flag 16 makes the field read-only, as for edit fields.
void CUIDateTimeCtrl::OnUIFlagsChangedCmd(CZANCmd_UIFlagsChanged& cmd) {
  // Read-only is set through EM_SETREADONLY, and the bit is removed so later handling no longer
  // sees it as changed.
  if (!((cmd.setBits | cmd.clearedBits) & kUIDisabled)) return;
  SendMessage(EM_SETREADONLY, IsDescribedReadOnly() || (cmd.setBits & kUIDisabled) ? TRUE : FALSE, 0);
  cmd.setBits &= ~kUIDisabled;
  cmd.clearedBits &= ~kUIDisabled;
}

// Values.

int CUIDateTimeCtrl::GetValue(CFeldInhalt& value) {
  // Empty answers 1. An incomplete or impossible date answers -1 with the no-date error.
  switch (GetStatus()) {
    case kEmpty: return 1;
    case kInvalid: SetInputErrorText(InputErrorMessage(kNoDateError).GetString()); return -1;
    case kValid: break;
  }
  int year = 0, month = 0, day = 0;
  GetDate(year, month, day);
  // Make would move a date it cannot store into its years: refuse it instead.
  if (!CDatum::IsStorable(day, month, year)) {
    SetInputErrorText(kTextDateOutOfRange);
    return -1;
  }
  CDatum date;
  date.Make(static_cast<uint16_t>(day), static_cast<uint16_t>(month), static_cast<uint16_t>(year));
  value.SetDatum(date);
  return 0;
}

int CUIDateTimeCtrl::SetValue(const CFeldInhalt& value) {
  // An empty value, or one holding an invalid date, shows the placeholders and answers 0.
  if (value.IsEmpty()) {
    SetEmpty(kPlaceholder);
    return 0;
  }
  CDatum date;
  try {
    date = value.GetDatum();
  } catch (const CFeldInhalt::TypeMismatch&) {
    const char* text = RefusedDateText(value.GetText());
    SetInputErrorText(text ? text : InputErrorMessage(kNoDateError).GetString());
    return -1;
  }
  if (!date.IsValid()) {
    SetEmpty(kPlaceholder);
    return 0;
  }
  // A date the kit refuses answers -1.
  return SetDate(date.Year(), date.Month(), date.Day()) ? 0 : -1;
}

int CUIDateTimeCtrl::Validate() {
  // The field being typed is committed first, so a half-entered part counts.
  if (!GetFields().empty()) CommitField();
  CFeldInhalt value;
  if (GetFieldValue(value) < 0) return -1;
  SetFieldValue(value);
  return 0;
}

// Notifications.

void CUIDateTimeCtrl::NotifyChanged() {
  // WS_EX_NOPARENTNOTIFY suppresses the parent's EN_UPDATE.
  if (GetExStyle() & WS_EX_NOPARENTNOTIFY) return;
  ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), EN_UPDATE),
                reinterpret_cast<LPARAM>(m_hWnd));
}

void CUIDateTimeCtrl::OnFieldChanged(int code, int field, int previous) {
  SECDateTimeCtrl::OnFieldChanged(code, field, previous);
  // Only typed changes are reported as modifications.
  if (code == kFieldTyped) NotifyChild(kNotifyModify);
}

// Keys, focus and calendar.

void CUIDateTimeCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
  // Delete clears the whole date unless the field is locked. Every other key goes to the kit.
  if (key != VK_DELETE) {
    SECDateTimeCtrl::OnKeyDown(key, repeat, flags);
    return;
  }
  if (IsLocked()) return;
  SetEmpty(kPlaceholder);
  NotifyChild(kNotifyModify);
}

void CUIDateTimeCtrl::OnSetFocus(CWnd* oldWnd) {
  // The focus offset picks the field the cursor starts in. A negative answer keeps the kit's
  // choice.
  if (const int field = EditableField(m_focusOffset); field >= 0) SetCurrentField(field);
  SECDateTimeCtrl::OnSetFocus(oldWnd);
}

void CUIDateTimeCtrl::FocusBack() {
  ::SetFocus(TestUIFlags(kUIWantsTab) ? ::GetParent(m_hWnd) : m_hWnd);
}

LRESULT CUIDateTimeCtrl::OnDateChosen(WPARAM, LPARAM lParam) {
  // EN_CHANGE goes to the parent unless WS_EX_NOPARENTNOTIFY is set. Focus returns afterwards, as
  // it does when the calendar is closed.
  TakeChosenDate(lParam);
  if (!(GetExStyle() & WS_EX_NOPARENTNOTIFY))
    ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), EN_CHANGE),
                  reinterpret_cast<LPARAM>(m_hWnd));
  FocusBack();
  return 0;
}

LRESULT CUIDateTimeCtrl::OnCalendarClosed(WPARAM wParam, LPARAM lParam) {
  SECDateTimeCtrl::OnCalendarClosed(wParam, lParam);
  FocusBack();
  return 0;
}

HBRUSH CUIDateTimeCtrl::CtlColor(CDC* dc, UINT) {
  // The window system colour brush is used as the background before the form adjusts it.
  return CUIWnd::OnCtlColor(::GetSysColorBrush(COLOR_WINDOW), dc->GetSafeHdc());
}
