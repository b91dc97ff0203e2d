/*
 * Implements the combo box field and its edit part. The constructor builds the edit part, and
 * PrepareCreate creates the combo and then subclasses its edit child with that part, so typing
 * goes through the framework's edit filtering. Framework commands arrive through OnCmd, which
 * handles layout, flag changes and reflected notifications before passing the rest to the base.
 * Under CBS_SORT, AddString and FindString keep and search the items by CompareTexts with a binary
 * search, and the edit part's suggestion list reuses FindString to collect matches. The confirmed_
 * flag carries a selection's outcome from CBN_SELENDOK or CBN_SELENDCANCEL to the following
 * CBN_CLOSEUP.
 */
#include "controls/UIComboBox.h"

#include <string_view>

#include "base/FieldType.h"
#include "forms/UICtrl.h"
#include "forms/UIGrid.h"
#include "forms/UIUnitTable.h"
#include "platform/runtime/CodePage.h"
#include "platform/runtime/Scan.h"
#include "platform/win32/Metrics.h"

IMPLEMENT_DYNCREATE(CUIComboBox, CComboBox)
IMPLEMENT_DYNCREATE(CUIComboEditCtrl, CEditControl)

BEGIN_MESSAGE_MAP(CUIComboBox, CComboBox)
  ON_WM_CONTEXTMENU()
  ON_COMMAND_EX_RANGE(kEditClear, kEditRedo, &CUIComboBox::OnEditCommand)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CUIComboEditCtrl, CEditControl)
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

namespace {

constexpr int kDefaultDropdownLines = 5;

// Reads the "DropdownLines" property as a count of list lines. A missing, non-numeric, zero or
// negative value gives 5.
int DropdownLines(const CUICtrl& description) {
  const std::optional<CString> lines = description.GetProperty("DropdownLines");
  if (!lines) return kDefaultDropdownLines;
  int64_t value = 0;
  const qv::ScanResult scan = qv::ScanInteger(lines->GetString(), value);
  return scan.ok && value > 0 ? static_cast<int>(value) : kDefaultDropdownLines;
}

}  // namespace

CUIComboBox::CUIComboBox(CRuntimeClass* editClass) {
  // A run-time class whose object is not a CUIWnd is deleted and replaced by a CUIComboEditCtrl,
  // so editPart_ is never null after construction.
  CObject* made = editClass ? editClass->CreateObject() : nullptr;
  editPart_ = dynamic_cast<CUIWnd*>(made);
  if (!editPart_) {
    delete made;
    editPart_ = new CUIComboEditCtrl;
  }
  editPart_->SetUIFlags(kUIFocusToParent);
}

CUIComboBox::~CUIComboBox() {
  // The window goes first, taking the edit child along, then the edit part.
  if (m_hWnd) DestroyWindow();
  CUIWnd::Release(editPart_);
}

CUIWnd* CUIComboBox::CreateUIObject() { return new CUIComboBox; }

CUIEdit* CUIComboBox::GetEdit() const { return dynamic_cast<CUIEdit*>(editPart_); }

bool CUIComboBox::EditHasWindow() const { return editPart_ && editPart_->GetSafeHwnd(); }

BOOL CUIComboBox::PreCreateWindow(CREATESTRUCT& create) {
  if (const CUICtrl* description = GetDescription()) create.dwExStyle |= description->GetExStyle();
  return CComboBox::PreCreateWindow(create);
}

void CUIComboBox::GetDropdownRect(const CUICtrl& description, RECT& rect, int& fieldHeight) {
  GetRectWithMargins(description.GetLayout(), rect);
  RectFromHundredths(rect);
  fieldHeight = rect.bottom - rect.top;
  // Owner-drawn fixed combos get 3 extra pixels per line and others get 1. Example: a field 20
  // high with DropdownLines 5 gives a height of (20 + 1) * (5 + 2) = 147 before the frame
  // adjustment.
  const int extra = (description.GetStyle() & CBS_OWNERDRAWFIXED) ? 3 : 1;
  rect.bottom = rect.top + (fieldHeight + extra) * (DropdownLines(description) + 2);
  ::AdjustWindowRect(&rect, description.GetStyle(), FALSE);
}

int CUIComboBox::PrepareCreate(CUICreatePara& cmd) {
  const CUICtrl& description = *cmd.description;
  RECT rect;
  int fieldHeight = 0;
  GetDropdownRect(description, rect, fieldHeight);
  if (!Create(description.GetStyle(), rect, cmd.parentWnd, static_cast<UINT>(description.GetCtrlId()))) return -1;
  // Index -1 sets the height of the selection field, which keeps the described height while the
  // window itself includes the room for the list.
  SetItemHeight(-1, static_cast<UINT>(fieldHeight));
  // A CEditControl part is subclassed with the field type, or with the string type when the
  // description has none. A plain CUIEdit part gets its before and after hooks around the plain
  // CWnd subclassing.
  if (auto* edit = dynamic_cast<CEditControl*>(editPart_)) {
    const int32_t type = description.GetFieldType();
    edit->SubclassDlgItem(kComboEditId, this, type != 0 ? type : kFieldTypeString);
  } else if (auto* plain = dynamic_cast<CUIEdit*>(editPart_)) {
    plain->BeforeSubclassDlgItem(kComboEditId, this);
    plain->CWnd::SubclassDlgItem(kComboEditId, this);
    plain->AfterSubclassDlgItem();
  }
  // The cue banner and the suggestion popup need a subclassed edit window, so a combo without an
  // edit child skips them.
  if (CUIEdit* edit = GetEdit(); edit && edit->m_hWnd) {
    if (const std::optional<CString> cue = description.GetProperty("CueBanner")) {
      const std::u16string text = qv::MakeWideStringUnescaped(cue->GetString());
      edit->SetCueBanner(reinterpret_cast<const WCHAR*>(text.c_str()), TRUE);
    }
    if (const std::optional<CString> mode = description.GetProperty("SuggestMode"))
      edit->AttachPopup(this, mode->GetString());
  }
  return 0;
}

void CUIComboBox::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdApplyLayout:
      OnApplyLayoutCmd(static_cast<CZANCmd_ApplyLayout&>(cmd));
      break;
    case kCmdApplyNoneLayoutInfo:
      if (const int32_t length = GetFieldLength(); length > 0) LimitText(length);
      break;
    case kCmdUIFlagsChanged:
      OnUIFlagsChangedCmd(static_cast<CZANCmd_UIFlagsChanged&>(cmd));
      break;
    case kCmdCommandReflect:
      OnReflectedCommand(static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code);
      break;
    case kNotifyReturn:
      // Return is forwarded to the parent only when it comes from this combo's own edit child.
      if (EditHasWindow() && static_cast<CZANCmdChildNotify&>(cmd).window == editPart_->GetSafeHwnd()) {
        SendCmdToParent(cmd);
        cmd.SetResult(cmd.GetResult());
      }
      break;
    default:
      break;
  }
  if (!cmd.IsHandled()) CUIWndOf<CComboBox>::OnCmd(cmd);
}

void CUIComboBox::OnApplyLayoutCmd(CZANCmd_ApplyLayout& cmd) {
  const CUICtrl* description = GetDescription();
  // Only combos with a simple, drop-down or drop-down-list style are laid out again, and apply is
  // reset to 0 once that has been done here.
  if (!cmd.apply || !description || !(description->GetStyle() & (CBS_SIMPLE | CBS_DROPDOWN | CBS_DROPDOWNLIST)))
    return;
  RECT rect;
  int fieldHeight = 0;
  GetDropdownRect(*description, rect, fieldHeight);
  MoveWindow(&rect, FALSE);
  SetItemHeight(-1, static_cast<UINT>(fieldHeight));
  // An empty selection at (-1, -1) leaves no edit text highlighted after the move.
  if (CUIEdit* edit = GetEdit(); edit && edit->m_hWnd) SetEditSelection(edit, -1, -1, FALSE);
  cmd.apply = 0;
}

void CUIComboBox::OnUIFlagsChangedCmd(const CZANCmd_UIFlagsChanged& cmd) {
  if (!EditHasWindow()) return;
  // Only the Tab and Return flags are handed on to the edit part, and only when they are set.
  // Clearing them here leaves the edit part's flags as they are.
  if (const uint32_t handedOn = cmd.setBits & (kUIWantsTab | kUIReturnField)) editPart_->SetUIFlags(handedOn);
  // When the disabled flag changes in either direction, the edit becomes read-only if the combo is
  // disabled or the description asks for read-only, and writable otherwise.
  if ((cmd.setBits | cmd.clearedBits) & kUIDisabled) {
    const bool describedReadOnly = GetDescription() && (GetDescription()->GetStyle() & ES_READONLY);
    ::SendMessage(editPart_->GetSafeHwnd(), EM_SETREADONLY, describedReadOnly || (cmd.setBits & kUIDisabled), 0);
  }
}

void CUIComboBox::OnReflectedCommand(WORD code) {
  switch (code) {
    // Selecting or typing marks the field entered and sends Modify. ModifyComplete follows only on
    // a confirmed selection.
    case CBN_SELCHANGE:
    case CBN_EDITCHANGE:
      SetUIFlags(kUIEntered);
      NotifyChild(kNotifyModify);
      break;
    case CBN_CLOSEUP:
      // A list that closes after a confirmed selection may act as Return. A selection confirmed
      // while the list is closed does so at once under CBN_SELENDOK.
      if (confirmed_) ReturnOnSelOk();
      break;
    case CBN_SELENDOK:
      if (!GetDroppedState()) ReturnOnSelOk();
      confirmed_ = true;
      NotifyChild(kNotifyModifyComplete);
      break;
    case CBN_SELENDCANCEL:
      confirmed_ = false;
      break;
    default:
      break;
  }
}

void CUIComboBox::ReturnOnSelOk() {
  const std::optional<CString> property = GetProperty("ReturnOnSelOk");
  // A missing property, or one that begins with '0', keeps this off. An empty value or any other
  // value turns it on.
  if (!property || (!property->IsEmpty() && property->GetAt(0) == '0')) return;
  SetUIFlags(kUIEntered);
  NotifyChild(kNotifyReturn);
}

void CUIComboBox::SendNotifyCode(UINT code) {
  const CUICtrl* description = GetDescription();
  if (!description) return;
  ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(description->GetCtrlId(), code),
                reinterpret_cast<LPARAM>(m_hWnd));
}

void CUIComboBox::NotifySelectionChanged() {
  // Sends the edit-update, edit-change and selection-change codes in that order, each through
  // SendNotifyCode, so nothing is sent when there is no description.
  for (UINT code : {CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_SELCHANGE}) SendNotifyCode(code);
}

// Items.

int CUIComboBox::CompareTexts(LPCTSTR first, LPCTSTR second) const {
  // With a field type the texts compare as values of that type; without one they compare by bytes.
  if (GetFieldType() != 0) return CompareValueTexts(first, second);
  const int order = std::string_view(first).compare(second);  // bytes compare unsigned
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

// Reads the data of both items as text pointers and compares them like item texts.
int CUIComboBox::CompareItem(LPCOMPAREITEMSTRUCT items) {
  return CompareTexts(reinterpret_cast<LPCTSTR>(items->itemData1), reinterpret_cast<LPCTSTR>(items->itemData2));
}

int CUIComboBox::AddString(LPCTSTR text) {
  if (!(GetStyle() & CBS_SORT)) return CComboBox::AddString(text);
  int low = 0;
  int high = GetCount();
  CString item;
  // Binary search for the first item that is not less than the text, assuming the items are
  // already in value order. Example: items 1, 3, 5 and the text "3" end with low = 1, so the new
  // item goes before the existing "3". Index -1 appends at the end.
  while (low < high) {
    const int middle = (low + high) / 2;
    GetLBText(middle, item);
    if (CompareTexts(item, text) < 0)
      low = middle + 1;
    else
      high = middle;
  }
  // Inserted, never added: adding sorts by the kernel's text rules, not by value.
  return InsertString(low < GetCount() ? low : -1, text);
}

int CUIComboBox::FindString(int start, LPCTSTR text) const {
  if (!(GetStyle() & CBS_SORT)) return CComboBox::FindString(start, text);
  // Searching starts after start, or at 0 when start is negative. The binary search stops at any
  // equal item, which among duplicates need not be the first one.
  int low = start < 0 ? 0 : start + 1;
  int high = GetCount();
  CString item;
  while (low < high) {
    const int middle = (low + high) / 2;
    GetLBText(middle, item);
    const int order = CompareTexts(item, text);
    if (order == 0) return middle;
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return CB_ERR;
}

// Context menu and edit commands.

void CUIComboBox::OnContextMenu(CWnd*, CPoint point) {
  // The menu is offered only when there is an edit child.
  if (EditHasWindow()) ShowEditContextMenu(*this, point);
}

BOOL CUIComboBox::OnEditCommand(UINT id) {
  CUIEdit* edit = GetEdit();
  switch (id) {
    case kEditClear:
    // Clear and clear-all both send WM_CLEAR, which acts only on the selection in the edit.
    case kEditClearAll: SendMessage(WM_CLEAR); break;
    case kEditCopy: SendMessage(WM_COPY); break;
    case kEditCut: SendMessage(WM_CUT); break;
    // Find answers FALSE, so MFC routes the command on to other handlers. Every other id in the
    // range counts as handled.
    case kEditFind: return FALSE;
    case kEditPaste: SendMessage(WM_PASTE); break;
    case kEditSelectAll:
      if (edit && edit->m_hWnd) SetEditSelection(edit, 0, -1, FALSE);
      break;
    case kEditUndo:
      if (edit && edit->m_hWnd) edit->SendMessage(EM_UNDO);
      break;
    default: break;
  }
  return TRUE;
}

// The edit part.

CUIWnd* CUIComboEditCtrl::CreateUIObject() { return new CUIComboEditCtrl; }

CUIComboBox* CUIComboEditCtrl::Combo() const {
  // A parent is found only when it has a permanent MFC object that is a CUIComboBox; otherwise the
  // result is null.
  return dynamic_cast<CUIComboBox*>(CWnd::FromHandlePermanent(::GetParent(m_hWnd)));
}

void CUIComboEditCtrl::GetSuggestions(const CString& text, std::vector<CString>& suggestions) {
  CUIComboBox* combo = Combo();
  if (!combo) return;
  CString item;
  // Each search starts after the last match. The loop ends on CB_ERR, or when a search wraps to an
  // index at or before the previous one. Example: matches at 2 and 5 are collected, then a wrap
  // back to 2 stops the loop.
  for (int previous = -1;;) {
    const int found = combo->FindString(previous, text);
    if (found == CB_ERR || found <= previous) break;
    combo->GetLBText(found, item);
    suggestions.push_back(item);
    previous = found;
  }
}

void CUIComboEditCtrl::TakeSuggestion(CSuggestListCtrl& popup, int index) {
  CUIComboBox* combo = Combo();
  if (!combo || !HasPopup()) return;
  const CString text = popup.GetSelectedText();
  // The popup's selected text is looked up exactly, starting after index, and selected in the
  // combo. A CB_ERR result clears the selection.
  combo->SetCurSel(combo->FindStringExact(index, text));
}

void CUIComboEditCtrl::SetComboCaret(int position) {
  CUIComboBox* combo = Combo();
  if (!combo) return;
  const int length = ::GetWindowTextLength(combo->m_hWnd);
  // Negative or too-large positions go to the end. Example: with a length of 4, position 9 puts
  // the caret at 4.
  if (position < 0 || position > length) position = length;
  combo->SetEditSel(position, position);
}

void CUIComboEditCtrl::MoveCaret(CSuggestListCtrl&, int position) { SetComboCaret(position); }

void CUIComboEditCtrl::OnPopupShown(CSuggestListCtrl&, bool shown) {
  if (shown) return;
  if (CUIComboBox* combo = Combo()) combo->SetFocus();
  // When the popup hides, focus returns to the combo and the caret moves to the end of the text.
  SetComboCaret(-1);
}

void CUIComboEditCtrl::OnContextMenu(CWnd* window, CPoint point) {
  // The menu request is passed to the combo, whose OnContextMenu shows the edit menu. The point is
  // packed into two 16-bit words.
  if (CWnd* combo = GetParent())
    combo->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window ? window->m_hWnd : m_hWnd),
                       MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}
