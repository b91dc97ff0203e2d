/*
 * Implements the edit field and the helpers the edit-based controls share. Reading a value trims
 * trailing blanks and turns CR LF into LF, unless kUIFocusToParent is set. It then refuses text
 * that is no number of a numeric field type, setting an input-error text; writing converts LF back
 * and keeps the selection where it can. OnCmd maps the disabled flag onto read-only, reports
 * typing as Modify and feeds the suggestion popup. The context menu is registered once as a
 * resource and shown through the application's menu manager, or through a local one when there is
 * none.
 */
#include "controls/UIEdit.h"

#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "base/FieldType.h"
#include "controls/UIControlOf.h"
#include "forms/UICtrl.h"
#include "forms/UIGrid.h"
#include "forms/UIInputError.h"
#include "forms/UIUnitTable.h"
#include "platform/mfc/ContextMenuManager.h"
#include "platform/mfc/Menu.h"
#include "platform/mfc/WinApp.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Metrics.h"

// The context menu and the whole command range kEditClear to kEditRedo go to one handler and one
// update handler.
IMPLEMENT_DYNCREATE(CUIEdit, CEdit)

BEGIN_MESSAGE_MAP(CUIEdit, CEdit)
  ON_WM_CONTEXTMENU()
  ON_COMMAND_EX_RANGE(kEditClear, kEditRedo, &CUIEdit::OnEditCommand)
  ON_UPDATE_COMMAND_UI_RANGE(kEditClear, kEditRedo, &CUIEdit::OnUpdateEditCommand)
END_MESSAGE_MAP()

namespace {

// Both bounds are int64 so that int32 minimum and uint32 maximum fit in the same struct.
struct IntegerRange {
  bool isSigned;
  int64_t low;
  int64_t high;
};

// The whole-number field types and the values they hold.
std::optional<IntegerRange> IntegerRangeOf(int type) {
  // Codes that share a range share a case; only the ranges are known here, nothing about what each
  // code stands for.
  switch (type) {
    case 1:
    case 6: return IntegerRange{true, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    case 2:
    case 8: return IntegerRange{false, 0, std::numeric_limits<uint32_t>::max()};
    case 3: return IntegerRange{true, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()};
    case 5: return IntegerRange{false, 0, std::numeric_limits<uint16_t>::max()};
    case 9: return IntegerRange{false, 0, std::numeric_limits<uint8_t>::max()};
    case 10: return IntegerRange{true, std::numeric_limits<int8_t>::min(), std::numeric_limits<int8_t>::max()};
    // Decimal and all other types have no whole-number range, so NumberError tries the decimal and
    // hundredths checks next.
    default: return std::nullopt;
  }
}

// 2^40, about 1.1e12, lies above the largest bound, 4294967295, so capping there keeps the int64
// arithmetic from overflowing and still ends in out of range.
constexpr int64_t kBeyondEveryRange = int64_t{1} << 40;

// The error text for a text that is no whole number of the range, or null when it is one.
const char* WholeNumberError(std::string_view text, const IntegerRange& range) {
  constexpr const char* kNoWholeNumber = "Keine ganze Zahl";
  // A minus sign counts only as the first character; a plus sign fails the digit check, so "+5" is
  // no whole number.
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) {
    if (!range.isSigned) return kNoWholeNumber;
    text.remove_prefix(1);
  }
  // Empty text never reaches here from GetValue, so this catches a lone "-".
  if (text.empty()) return kNoWholeNumber;
  int64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return kNoWholeNumber;
    // Beyond every range the value stops growing; the digits are still checked.
    if (value < kBeyondEveryRange) value = value * 10 + (ch - '0');
  }
  // Example for type 10: "-129" gives 129, then -129, which is below -128, so the out-of-range
  // text is returned.
  if (negative) value = -value;
  return value >= range.low && value <= range.high ? nullptr : kTextNumberOutOfRange;
}

// Decimal types are the codes 12 to 18 and 35 to 38; their text is checked only by IsNumberText,
// with no range.
bool IsDecimalNumberType(int type) { return (type >= 12 && type <= 18) || (type >= 35 && type <= 38); }

// The error text for a text that is no number of the field type or one the type cannot
// hold, or null when it is one (or the type is not numeric).
const char* NumberError(int type, std::string_view text) {
  // IsCheckedNumberType leaves only whole, decimal and hundredths types; whole ranges are tried
  // first, then decimals, so the last step handles hundredths only.
  if (!IsCheckedNumberType(type)) return nullptr;
  if (const std::optional<IntegerRange> range = IntegerRangeOf(type)) return WholeNumberError(text, *range);
  if (IsDecimalNumberType(type)) return IsNumberText(text) ? nullptr : "Zahl falsch geschrieben";
  return FixpunktTextError(text);
}

// Number of CR LF pairs within the first `count` characters of the text, a pair counted
// as one character.
int LineBreaksBefore(std::string_view text, int count) {
  // Example: in "a\r\nb" with count 2, 'a' moves index to 1, then the CR LF pair counts once and
  // moves it to 3, giving 1 break; position 2 becomes 3, the 'b'.
  int breaks = 0;
  size_t index = 0;
  for (int position = 0; position < count && index < text.size(); ++position) {
    // A CR not followed by LF, or at the text's end, counts as an ordinary character.
    if (text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n') {
      ++breaks;
      index += 2;
    } else {
      ++index;
    }
  }
  return breaks;
}

}  // namespace

// Codes above 0xFF are refused before any range is looked up.
bool IsCheckedNumberType(int32_t typeCode) {
  return typeCode <= 0xFF && (IntegerRangeOf(typeCode).has_value() || IsDecimalNumberType(typeCode) ||
                              typeCode == kFieldTypeHundredths);
}

// The routines the edit family shares.

LRESULT SetEditSelection(CWnd* edit, int start, int end, BOOL noScroll) {
  // Only a multi-line edit holds CR LF, so single-line positions go to EM_SETSEL unchanged.
  if (edit->GetStyle() & ES_MULTILINE) {
    CString text;
    edit->GetWindowText(text);
    const std::string_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
    // Each position is shifted by the breaks before itself; 0 and negative positions, such as -1
    // for the end, stay as they are.
    if (start > 0) start += LineBreaksBefore(view, start);
    if (end > 0) end += LineBreaksBefore(view, end);
  }
  LRESULT result = edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
  // With scrolling the answer is EM_SCROLLCARET's result, otherwise EM_SETSEL's.
  if (!noScroll) result = edit->SendMessage(EM_SCROLLCARET);
  return result;
}

void DragThreshold::Start(LPARAM packedPoint) {
  // Casting each word to int16_t keeps negative coordinates negative; read unsigned, x = -1 would
  // become 65535.
  x_ = static_cast<int16_t>(LOWORD(packedPoint));
  y_ = static_cast<int16_t>(HIWORD(packedPoint));
  armed_ = true;
}

bool DragThreshold::Exceeded(LPARAM packedPoint) {
  if (!armed_) return false;
  const int dx = std::abs(static_cast<int16_t>(LOWORD(packedPoint)) - x_);
  const int dy = std::abs(static_cast<int16_t>(HIWORD(packedPoint)) - y_);
  // Example: started at (10,10), the point (13,12) is 5 away and not yet a drag; (13,13) is 6
  // away, answers true and disarms, so later calls are false until Start runs again.
  if (dx + dy <= 5) return false;
  armed_ = false;
  return true;
}

void RegisterEditContextMenu() {
  // Items carry no sub-items; a separator is an item with empty text and id 0.
  auto item = [](const char* text, UINT id) { return qv::MenuResourceItem{text, id, 0, {}}; };
  const qv::MenuResourceItem separator{"", 0, 0, {}};
  // One top-level popup holds every item; ShowEditContextMenu shows that popup as sub-menu 0.
  qv::RegisterMenuResource(kEditContextMenu,
                           {{"Kontext", 0, 0,
                             {item("R\xFC" "ckg\xE4ngig", kEditUndo), separator, item("Ausschneiden", kEditCut),
                              item("Kopieren", kEditCopy), item("Einf\xFCgen", kEditPaste), item("L\xF6schen", kEditClear),
                              separator, item("Alles markieren", kEditSelectAll)}}});
}

void ShowEditContextMenu(CWnd& owner, CPoint point) {
  CMenu menu;
  // The resource exists only after RegisterEditContextMenu; when loading fails, no menu appears.
  if (!menu.LoadMenu(kEditContextMenu)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // When the application is no CWinAppEx the cast gives null and the local manager, alive only for
  // this call, shows the menu.
  auto* app = dynamic_cast<CWinAppEx*>(AfxGetApp());
  CContextMenuManager ownManager;  // without the application's (tests, tools)
  CContextMenuManager* manager = app ? app->GetContextMenuManager() : &ownManager;
  manager->ShowPopupMenu(popup->GetSafeHmenu(), point.x, point.y, &owner, TRUE);
}

// CUIEdit.

CUIWnd* CUIEdit::CreateUIObject() { return new CUIEdit; }

// The described extended style is added and the described text becomes the window's initial text;
// without a description the defaults stay.
BOOL CUIEdit::PreCreateWindow(CREATESTRUCT& create) {
  if (const CUICtrl* description = GetDescription()) {
    create.dwExStyle |= description->GetExStyle();
    create.lpszName = description->GetText().GetString();
  }
  return CEdit::PreCreateWindow(create);
}

// The window takes the described style, rectangle and control id; failing creation answers -1 and
// skips the optional properties.
int CUIEdit::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  RECT rect = DescribedCreationRect(description);
  if (!Create(description.GetStyle(), rect, cmd.parentWnd, static_cast<UINT>(description.GetCtrlId()))) return -1;
  // The cue text is unescaped into UTF-16; TRUE keeps the cue visible while the field has the
  // focus.
  if (const std::optional<CString> cue = GetProperty("CueBanner")) {
    const std::u16string text = qv::MakeWideStringUnescaped(cue->GetString());
    SetCueBanner(reinterpret_cast<const WCHAR*>(text.c_str()), TRUE);
  }
  if (const std::optional<CString> mode = GetProperty("SuggestMode")) AttachPopup(this, mode->GetString());
  return 0;
}

void CUIEdit::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdApplyNoneLayoutInfo:
      // A length of 0 or less sets no limit. A described ES_READONLY becomes kUIDisabled, which
      // OnUIFlagsChangedCmd turns into read-only.
      if (const int32_t length = GetFieldLength(); length > 0) LimitText(length);
      if (GetDescription() && (GetDescription()->GetStyle() & ES_READONLY)) SetUIFlags(kUIDisabled);
      break;
    case kCmdUIFlagsChanged:
      OnUIFlagsChangedCmd(static_cast<CZANCmd_UIFlagsChanged&>(cmd));
      break;
    case kCmdCommandReflect:
      // On every text update the popup first gets the current text for its suggestions, then the
      // form hears Modify.
      if (static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code == EN_UPDATE) {
        if (HasPopup()) {
          CString text;
          GetWindowText(text);
          OnTextChanged(text);
        }
        NotifyChild(kNotifyModify);
      }
      break;
    case kCmdFocusChanged: {
      const auto& focus = static_cast<CZANCmd_SetGetFOCUS_AfterMM&>(cmd);
      // Moving into the popup neither leaves nor commits the field.
      if (!focus.gained && HasPopup() && IsPopupWindow(focus.other)) cmd.SetResult(cmd.GetResult());
      break;
    }
    default:
      break;
  }
  // Every command still unhandled continues to the base class.
  if (!cmd.IsHandled()) CUIWndOf<CEdit>::OnCmd(cmd);
}

// Flag 16 makes the edit read-only, not disabled: the edit keeps the focus and its
// colours, so the framework does not see the change as one of the disabled state.
void CUIEdit::OnUIFlagsChangedCmd(CZANCmd_UIFlagsChanged& cmd) {
  // Only a change of kUIDisabled matters here; other flag changes pass through untouched.
  if (!((cmd.setBits | cmd.clearedBits) & kUIDisabled)) return;
  const bool describedReadOnly = GetDescription() && (GetDescription()->GetStyle() & ES_READONLY);
  // A described read-only edit stays read-only even when the flag is cleared.
  SetReadOnly(describedReadOnly || (cmd.setBits & kUIDisabled));
  cmd.setBits &= ~kUIDisabled;
  cmd.clearedBits &= ~kUIDisabled;
}

bool CUIEdit::IsPopupWindow(HWND window) const {
  const CSuggestListCtrl* popup = GetPopup();
  // IsChild also matches windows inside the popup, such as its list.
  return popup && window && popup->m_hWnd && (window == popup->m_hWnd || ::IsChild(popup->m_hWnd, window));
}

int CUIEdit::GetValue(CFeldInhalt& value) {
  CString text;
  GetWindowText(text);
  // With kUIFocusToParent the text is taken as typed: no trimming, no CR LF conversion.
  if (!TestUIFlags(kUIFocusToParent)) {
    text.TrimRight();
    if (GetStyle() & ES_MULTILINE) text.Replace("\r\n", "\n");
  }
  const int32_t type = GetFieldType();
  // The value is set before the emptiness and number checks, so it holds the text even when -1 is
  // answered.
  value.SetFromInput(type, text);
  if (text.IsEmpty()) {
    value.SetText(text);  // the empty bit
    return 1;
  }
  // Example: type 3 with "40000" lies above 32767, so the out-of-range text is set and -1
  // answered.
  if (const char* error = NumberError(type, std::string_view(text.GetString(), static_cast<size_t>(text.GetLength())))) {
    SetInputErrorText(error);
    return -1;
  }
  return 0;
}

int CUIEdit::SetValue(const CFeldInhalt& value) {
  CString text = value.IsEmpty() ? CString() : value.FormatAs(GetFieldType());
  CString current;
  GetWindowText(current);
  const bool multiline = GetStyle() & ES_MULTILINE;
  int start = 0;
  int end = 0;
  // An empty single-line edit has no selection worth keeping, so start and end stay 0.
  if (multiline || !current.IsEmpty()) {
    GetSel(start, end);
    // A selection that reaches the old text's end becomes -1, so it reaches the new end too.
    if (end >= current.GetLength()) end = -1;
  }
  if (multiline) text.Replace("\n", "\r\n");
  if (text != current) {
    SetWindowText(text);
    // A changed single-line text gets two EM_SETSEL messages, first to position 0 and then with
    // -1, which removes the selection; the old selection is not restored.
    if (!multiline) {
      SendMessage(EM_SETSEL, 0, 0);
      SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
      return 0;
    }
  }
  // An end of 0 means there is nothing to restore; a changed multi-line text falls through to here
  // and gets its old positions back.
  if (end != 0) SetSel(start, end);
  return 0;
}

// The read value is written back, so the field shows it as SetValue formats it; a failing read
// leaves the text as typed.
int CUIEdit::Validate() {
  CFeldInhalt value;
  if (GetFieldValue(value) < 0) return -1;
  SetFieldValue(value);
  return 0;
}

// Suggestions.

void CUIEdit::TakeSuggestion(CSuggestListCtrl& popup, int /*index*/) {
  // The index is unused: the popup's selected text replaces the whole field text.
  if (!HasPopup()) return;
  SetWindowText(popup.GetSelectedText());
}

void CUIEdit::MoveCaret(CSuggestListCtrl&, int position) {
  // The caret becomes an empty selection at the position and is scrolled into view.
  SendMessage(EM_SETSEL, static_cast<WPARAM>(position), position);
  SendMessage(EM_SCROLLCARET);
}

void CUIEdit::OnPopupShown(CSuggestListCtrl&, bool shown) {
  // Only hiding matters: the focus returns to the field with the selection removed and the caret
  // scrolled into view.
  if (shown) return;
  SetFocus();
  SendMessage(EM_SETSEL, static_cast<WPARAM>(-1), -1);
  SendMessage(EM_SCROLLCARET);
}

// Context menu and edit commands.

void CUIEdit::OnContextMenu(CWnd*, CPoint point) { ShowEditContextMenu(*this, point); }

bool CUIEdit::HasSelection() const {
  int start = 0;
  int end = 0;
  GetSel(start, end);
  return start != end;
}

BOOL CUIEdit::OnEditCommand(UINT id) {
  switch (id) {
    // Clear removes only the selection; kEditClearAll selects everything first. kEditFind answers
    // FALSE, so the command is left unhandled for other handlers.
    case kEditClear: Clear(); break;
    case kEditClearAll:
      SetSel(0, -1);
      Clear();
      break;
    case kEditCopy: Copy(); break;
    case kEditCut: Cut(); break;
    case kEditFind: return FALSE;
    case kEditPaste: Paste(); break;
    case kEditSelectAll: SetSel(0, -1); break;
    case kEditUndo: Undo(); break;
    default: break;
  }
  return TRUE;
}

void CUIEdit::OnUpdateEditCommand(CCmdUI* cmdUI) {
  switch (cmdUI->m_nID) {
    case kEditClear:
    case kEditCopy:
    // Clear, copy and cut need a selection and undo needs CanUndo; every other command of the
    // range stays enabled.
    case kEditCut: cmdUI->Enable(HasSelection()); break;
    case kEditUndo: cmdUI->Enable(CanUndo()); break;
    default: cmdUI->Enable(TRUE); break;
  }
}
