// The framework's following of the focus between fields: the notifications a control
// raises about itself and its parent's reactions, the deferred and immediate focus change
// of the form, leaving and committing a field, and the return-field move; and the field
// parts' hooks in the window procedure (status-bar texts among them).

#include "base/FeldInhalt.h"
#include "forms/UICtrl.h"
#include "forms/UIDataExchange.h"
#include "forms/UIWnd.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/mfc/Wnd.h"
#include "platform/runtime/StringTable.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/WindowMessages.h"
#include "platform/win32/RegisteredNames.h"

namespace {

// Nesting count of ChangeFocus on this thread; only the outermost call leaves fields and records
// the focused field.
thread_local int focusChangeDepth = 0;

UINT DeferredFocusMessage() {
  // Registered once, on first use; every window using this name gets the same message id.
  static const UINT message = RegisterWindowMessage("ZAN_UIWND1");
  return message;
}

// The field that stands for a window: the composite for its edit part.
CUIWnd* FieldOf(HWND window) {
  CUIWnd* field = CUIWndFromHwnd(window);
  // Climbs only one level: a field flagged kUIFocusToParent stands for its direct parent.
  if (field && field->TestUIFlags(kUIFocusToParent)) field = CUIWndFromHwnd(::GetParent(field->GetSafeHwnd()));
  return field;
}

// Two fields with the same focus unit count as one for leaving.
HWND FocusUnitOf(CUIWnd& field) {
  CUIWnd* top = &field;
  while (top->TestUIFlags(kUIFocusToParent)) {
    CUIWnd* parent = CUIWndFromHwnd(::GetParent(top->GetSafeHwnd()));
    if (!parent) break;
    top = parent;
  }
  // The focus unit is the top field's current child, or the top field itself when it has none, so
  // moving between parts of one composite does not leave it.
  HWND current = top->GetImpl().currentChild;
  return current ? current : top->GetSafeHwnd();
}

bool IsTable(CUIWnd& field) {
  const CUICtrl* description = field.GetDescription();
  // Tables are recognised by the description's window class; ChangeFocus never sends them a
  // leave-field command.
  return description && description->GetWindowClass() == "ZAN_TABLE";
}

class FocusChangeScope {
 public:
  FocusChangeScope() { ++focusChangeDepth; }
  ~FocusChangeScope() { --focusChangeDepth; }
  FocusChangeScope(const FocusChangeScope&) = delete;
  FocusChangeScope& operator=(const FocusChangeScope&) = delete;
  bool IsOutermost() const { return focusChangeDepth == 1; }
};

class Hold {
 public:
  explicit Hold(CUIWnd* field) : field_(field) {
    if (field_) field_->AddRef();
  }
  // The static Release takes the pointer, so a Hold of null is allowed.
  ~Hold() { CUIWnd::Release(field_); }
  Hold(const Hold&) = delete;
  Hold& operator=(const Hold&) = delete;

 private:
  CUIWnd* field_;
};

}  // namespace

void CUIWnd::OnFieldNotify(CZANCmdChildNotify& notify) {
  // Notifications are ignored during creation, so loading the first values neither validates nor
  // marks fields modified.
  if (flags_ & kUIBeingCreated) return;
  switch (notify.GetId()) {
    case kNotifyKillFocus:
      ValidateField();
      break;
    case kNotifySetFocus:
      if (CUIWnd* owner = GetFocusOwner()) owner->flags_ |= kUIEntered;
      break;
    case kNotifyModify:
      flags_ |= kUIDirty;
      // A modify also sets kUIDirty, then falls through to mark the field modified and move its
      // state to 2 like a completed modification.
      [[fallthrough]];
    case kNotifyModifyComplete:
      // State 2 and the repaint are set only on the change into state 2.
      if (GetFieldState() != 2) {
        SetFieldState(2);
        SetUIFlags(kUIRepaint);
      }
      flags_ |= kUIModified;
      break;
    case kNotifyChangedOutside: {
      flags_ |= kUIModified;
      // An outside change is passed on as a completed modification, so the parent runs its
      // save-and-commit handling.
      CZANCmdChildNotify complete(kNotifyModifyComplete, GetSafeHwnd());
      SendCmdToParent(complete);
      notify.SetResult(0);
      break;
    }
    default:
      break;
  }
}

void CUIWnd::OnFieldCmd(CZANCmd& cmd) {
  switch (cmd.GetId()) {
    case kCmdFormatWert: {
      auto& format = static_cast<CZANCmd_OnFormatWert&>(cmd);
      const int32_t type = impl_->description ? impl_->description->GetFieldType() : 0;
      // Mode 1 asks for the sort key, with the raw text as fallback on a type mismatch. Other
      // modes format for display, and the NoNls property chooses FormatAs.
      if (format.mode == 1) {
        try {
          format.text = format.value.GetSortKey(type);
        } catch (const CFeldInhalt::TypeMismatch&) {
          format.text = format.value.GetText();
        }
      } else {
        format.text = GetProperty("NoNls") ? format.value.FormatAs(type) : format.value.GetDisplayText(type);
      }
      format.SetResult(0);
      break;
    }
    case kCmdFlushDirtyItems:
      OnFlushDirtyItems(cmd);
      break;
    case kCmdLeaveField:
      OnLeaveField(cmd);
      break;
    case kNotifySetFocus:
    case kNotifyModify:
      if (!(flags_ & kUIBeingCreated))
        CommitFocusChange(static_cast<CZANCmdChildNotify&>(cmd).window, cmd.GetId() == kNotifySetFocus);
      break;
    case kNotifyModifyComplete:
      if (!(flags_ & kUIBeingCreated)) OnChildModifyComplete(static_cast<CZANCmdChildNotify&>(cmd).window);
      break;
    case kCmdKeyFromCol:
      if (flags_ & kUIWantsTab) SendCmdToParent(cmd);
      break;
    case kNotifyReturn:
      MoveToReturnField(static_cast<CZANCmdChildNotify&>(cmd));
      break;
    default:
      break;
  }
}

void CUIWnd::OnChildModifyComplete(HWND child) {
  CUIWnd* field = CUIWndFromHwnd(child);
  // Only that child is saved; if the save fails, the child keeps kUIDirty and nothing is reloaded.
  if (UpdateData(TRUE, ::GetDlgCtrlID(child)) != 0) return;
  if (field) field->ClearUIFlags(kUIDirty);
  // All fields are reloaded only when the focus commit answered 0.
  if (CommitFocusChange(child, false) == 0) UpdateData(FALSE, 0);
}

void CUIWnd::OnFlushDirtyItems(CZANCmd& cmd) {
  // Children flush first; only then does this field's own dirty flag decide.
  SendZanCmdToChildren(cmd, GetCWnd());
  if (!(flags_ & kUIDirty)) return;
  NotifyChild(kNotifyModifyComplete);
  // Still dirty after the notice means the save failed; -1 lets OnLeaveField refuse.
  if (flags_ & kUIDirty) cmd.SetResult(-1);
}

void CUIWnd::OnLeaveField(CZANCmd& cmd) {
  CZANCmd_FlushDirtyItems flush;
  DispatchCmd(*this, flush);
  if (flush.GetResult() == -1) {
    cmd.SetResult(-1);
    return;
  }
  NotifyChild(kNotifyReturn);
}

int CUIWnd::FlushDirtyItems() {
  // The flag is set before the flush. An outermost UpdateData clears it on entry and sets it again
  // on success, so the final test reflects the last outermost exchange run during the flush.
  SetUIFlags(kUIGlobalExchangeSucceeded);
  CZANCmd_FlushDirtyItems flush;
  SendZanCmdToChildren(flush, GetCWnd());
  const int32_t result = flush.GetResult();
  // An explicit nonzero answer from a child wins; kNoAnswer counts as no answer.
  if (result != 0 && result != CZANCmd::kNoAnswer) return result;
  return TestUIFlags(kUIGlobalExchangeSucceeded) ? 0 : -1;
}

int CUIWnd::CommitFocusChange(HWND window, bool deferred) {
  CUIWnd* target = this;
  // Climbs to the top of a composite, so focus changes are tracked on the composite and not on its
  // parts.
  while (target->TestUIFlags(kUIFocusToParent)) {
    CUIWnd* parent = CUIWndFromHwnd(::GetParent(target->GetSafeHwnd()));
    if (!parent) break;
    target = parent;
  }
  // An immediate change answers ChangeFocus's result. A deferred one stores window and target in
  // the form and posts the message, answering 1; a later deferred request overwrites an earlier
  // one still pending.
  if (!deferred) return target->ChangeFocus(window);
  CUIWndImpl& form = *target->GetFormWnd()->impl_;
  form.pendingFocus = window;
  form.pendingFocusTarget = target;
  ::PostMessage(target->GetSafeHwnd(), DeferredFocusMessage(), 0, 0);
  return 1;
}

int CUIWnd::ChangeFocus(HWND window) {
  CUIWnd* entered = window ? FieldOf(window) : nullptr;
  const FocusChangeScope scope;
  CUIWndImpl& form = *GetFormWnd()->impl_;
  CUIWnd* left = form.focusedField ? FieldOf(form.focusedField) : nullptr;
  const Hold holdLeft(left);
  const Hold holdEntered(entered);
  // The left field is told to leave only if it differs from the entered one, is in another focus
  // unit (or nothing is entered), is not a table, and this is the outermost change. A refusal
  // returns -1 before focusedField changes.
  if (left && (!entered || FocusUnitOf(*left) != FocusUnitOf(*entered)) && left != entered &&
      scope.IsOutermost() && !IsTable(*left)) {
    CZANCmd_LeaveField leave;
    DispatchCmd(*left, leave);
    if (leave.GetResult() == -1) return -1;
  }
  if (left != entered) {
    CZANCmd_LeaveChild moved(left, entered);
    DispatchCmd(*this, moved);
    // With a null window (a commit on close or before saving) only the leave-child command is
    // sent; the current child and enter-child need a real target.
    if (window) {
      impl_->currentChild = entered ? entered->GetSafeHwnd() : nullptr;
      CZANCmd_EnterChild enter(entered ? entered->GetDlgCtrlID() : 0);
      DispatchCmd(*this, enter);
    }
  }
  // Nested changes do not record, so the outermost call decides the focused field.
  if (scope.IsOutermost()) form.focusedField = window;
  return 0;
}

int CUIWnd::MoveToReturnField(const CZANCmdChildNotify& notify) {
  CUIWnd* field = CUIWndFromHwnd(notify.window);
  if (!field || (flags_ & kUIBeingCreated) || !field->TestUIFlags(kUIReturnField) ||
      !field->TestUIFlags(kUIEntered))
    return 0;
  const int32_t id = field->GetDlgCtrlID();
  // A return from another field than the one moved to last breaks the chain and resets it.
  if (pendingReturnField_ != 0 && pendingReturnField_ != id) {
    pendingReturnField_ = 0;
    return 0;
  }
  // Return-field numbers are control ids minus 100. For example, control 105 asks for 5; an answer
  // of 7 moves the focus to control 107 and records 107 as pending.
  const int next = OnReturnField(id - 100);
  // kUIEntered is kept only when the handler answers the same field.
  if (next != id - 100) field->ClearUIFlags(kUIEntered);
  if (next == 0) {
    pendingReturnField_ = 0;
    return 0;
  }
  pendingReturnField_ = next + 100;
  if (HWND item = ::GetDlgItem(GetSafeHwnd(), pendingReturnField_)) ::SetFocus(item);
  return pendingReturnField_;
}

void CUIWnd::ClearField() {
  CFeldInhalt empty;
  SetFieldValue(empty);
  flags_ |= kUIModified;
  CZANCmdChildNotify complete(kNotifyModifyComplete, GetSafeHwnd());
  SendCmdToParent(complete);
}

void CUIWnd::PreFieldMessage(UINT message, WPARAM wParam, LPARAM, bool& handled) {
  // The Clear key empties the field and is swallowed.
  if (message == WM_KEYDOWN && wParam == VK_CLEAR) {
    ClearField();
    handled = true;
  } else if (message == WM_CLOSE) {
    // Closing commits the focus change at once, so the current field runs its leave handling.
    CommitFocusChange(nullptr, false);
  } else if (message == DeferredFocusMessage()) {
    CUIWndImpl& form = *GetFormWnd()->impl_;
    // Only the target whose request is pending acts; the target is cleared before committing, so
    // the same request never runs twice.
    if (form.pendingFocusTarget == this) {
      form.pendingFocusTarget = nullptr;
      CommitFocusChange(form.pendingFocus, false);
    }
    handled = true;
  }
}

void CUIWnd::PostFieldMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
  // Once a dialog from a description is initialised, all fields are loaded.
  if (message == WM_INITDIALOG && impl_->description) {
    UpdateData(FALSE, 0);
  } else if (message == WM_SETMESSAGESTRING) {
    SetStatusBarText(reinterpret_cast<LPCTSTR>(lParam), static_cast<UINT>(wParam));
  } else if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
    CUIWnd* control = CUIWndFromHwnd(reinterpret_cast<HWND>(lParam));
    if (!control) return;
    if (HBRUSH brush = control->OnCtlColor(nullptr, reinterpret_cast<HDC>(wParam)))
      result = reinterpret_cast<LRESULT>(brush);
  } else if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (!header || header->code != NM_CUSTOMDRAW) return;
    const auto* draw = reinterpret_cast<const NMCUSTOMDRAW*>(lParam);
    // Only the prepaint stage draws the state frame.
    if (draw->dwDrawStage == CDDS_PREPAINT) {
      if (CUIWnd* control = CUIWndFromHwnd(header->hwndFrom)) control->DrawStateFrame(*draw);
    }
  }
}

void CUIWnd::SetStatusBarText(LPCTSTR text, UINT stringId) {
  CWnd* window = GetCWnd();
  CWnd* bar = window ? window->GetDescendantWindow(AFX_IDW_STATUS_BAR) : nullptr;
  if (!bar) return;
  // A text wins over a string id. With no text and id 0 the bar is left unchanged, and an unknown
  // id writes an empty text.
  if (text) {
    bar->SetWindowText(text);
  } else if (stringId != 0) {
    const std::optional<std::string_view> resource = qv::LookupString(stringId);
    bar->SetWindowText(CString(resource.value_or("")));
  }
}
