/*
 * Runs the framework's field exchange between a window's controls and CFeldInhalt values.
 * UpdateData is the entry point. It counts the thread's exchange depth, refuses to re-enter
 * through kUIExchangeRunning, points the thread's lock-out notify window at itself, and calls the
 * virtual DoDataExchange inside a try that turns a CUserException into -1. On save, DoDataExchange
 * and ExchangeFieldValue validate a control, show warnings on the status line and errors through
 * the message pipe, and fail the exchange through CDataExchange::Fail. GetFieldValue and
 * SetFieldValue move value and field state between a control and a CFeldInhalt, and the format and
 * modify helpers work by dispatching commands.
 */
#include "forms/UIDataExchange.h"

#include "base/MsgPipe.h"
#include "forms/UICtrl.h"
#include "forms/UIInputError.h"
#include "forms/UIWnd.h"
#include "platform/mfc/Exception.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/mfc/ThreadState.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/win32/WindowClass.h"

namespace {

// Nesting count of UpdateData calls on this thread; being thread_local, exchanges on different
// threads never see each other's outermost call.
thread_local int exchangeDepth = 0;

// One framework exchange: counted on every path out; the outermost one starts with the
// success flag cleared.
class ExchangeScope {
 public:
  explicit ExchangeScope(CUIWnd& window) {
    // The post-increment compares the old depth, so only the call entering at depth 0 clears the
    // success flag. For example, the first call sees 0, clears the flag and leaves depth 1; a
    // nested call sees 1, clears nothing and leaves depth 2.
    if (exchangeDepth++ == 0) window.ClearUIFlags(kUIGlobalExchangeSucceeded);
  }
  // Runs on every early return too, so a missing window or a refused re-entry never leaves the
  // depth raised.
  ~ExchangeScope() { --exchangeDepth; }
  ExchangeScope(const ExchangeScope&) = delete;
  ExchangeScope& operator=(const ExchangeScope&) = delete;
};

// The thread's lock-out window for a scope.
class LockoutScope {
 public:
  // The previous lock-out window is saved before it is replaced, so nested scopes restore in
  // reverse order.
  explicit LockoutScope(HWND window) : previous_(AfxGetThreadState()->m_hLockoutNotifyWindow) {
    AfxGetThreadState()->m_hLockoutNotifyWindow = window;
  }
  ~LockoutScope() { AfxGetThreadState()->m_hLockoutNotifyWindow = previous_; }
  LockoutScope(const LockoutScope&) = delete;
  LockoutScope& operator=(const LockoutScope&) = delete;

 private:
  HWND previous_;
};

class Reference {
 public:
  // Keeps the control referenced while its value is exchanged; the release also runs when Fail
  // throws out of the exchange.
  explicit Reference(CUIWnd& window) : window_(window) { window_.AddRef(); }
  ~Reference() { window_.Release(); }
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

 private:
  CUIWnd& window_;
};

void Prepare(CUIDataExchange& dx, CUIWnd& control, int32_t ctrlId) {
  // Edit controls go through PrepareEditCtrl and all others through PrepareCtrl, so the
  // CDataExchange knows which control a following Fail refers to.
  if (IsWindowOfClass(control.GetSafeHwnd(), "Edit"))
    dx.m_dx.PrepareEditCtrl(ctrlId);
  else
    dx.m_dx.PrepareCtrl(ctrlId);
}

CString TextOr(const char* fallback) {
  const CString text = GetInputErrorText();
  // When validation left no message of its own, the caller's fallback text is used instead.
  return text.IsEmpty() ? CString(fallback) : text;
}

// Errors go to every sink (the box); warnings to the status line.
void ShowError(const CString& text) { CTMsgPipeHandler::GetCurrent().Error("%s", text.GetString()); }
void ShowWarning(const CString& text) { CTMsgPipeHandler::GetCurrent().StatusText("%s", text.GetString()); }

}  // namespace

// 0 outside any exchange, 1 inside the outermost one.
int GetExchangeDepth() { return exchangeDepth; }

bool IsWindowOfClass(HWND window, std::string_view name) {
  char className[64];
  // GetClassName answers the number of characters copied and 0 on failure, so a failed call never
  // matches; at most 63 characters of the name are compared.
  const int length = ::GetClassName(window, className, sizeof className);
  return length > 0 && CString(std::string_view(className, static_cast<size_t>(length))).CompareNoCase(name) == 0;
}

// Answers 0 on success, -1 on a refused or failed exchange, and 1 when nothing was exchanged (no
// window, or an exchange already running on this window).
int CUIWnd::UpdateData(BOOL save, int32_t ctrlId) {
  const ExchangeScope scope(*this);
  HWND window = GetSafeHwnd();
  if (!window) return 1;
  // A save of all fields first commits the focus change, so the field being left runs its leave
  // handling. If that is refused with -1, no value is read.
  if (save && ctrlId == 0 && CommitFocusChange(nullptr, false) == -1) return -1;
  // Re-entry guard: a DoDataExchange that leads back to UpdateData on the same window gets 1
  // instead of recursing.
  if (TestUIFlags(kUIExchangeRunning)) return 1;
  flags_ |= kUIExchangeRunning;
  int result = -1;
  {
    const LockoutScope lockout(window);
    CUIDataExchange dx(save, GetCWnd(), this, ctrlId);
    try {
      DoDataExchange(dx);
      // The completion notice is suppressed only when the one addressed control carries
      // kUINoCompletionNotice; a whole-window exchange (ctrlId 0) always dispatches it.
      CUIWnd* control = ctrlId ? FindChild(ctrlId) : nullptr;
      if (!control || !control->TestUIFlags(kUINoCompletionNotice)) {
        CZANCmd_UIDataExchangeComplete complete(save, ctrlId);
        DispatchCmd(*this, complete);
      }
      SetUIFlags(kUIGlobalExchangeSucceeded);
      result = 0;
    } catch (CUserException* failed) {
      failed->Delete();
    } catch (CException* unexpected) {
      unexpected->ReportError(MB_ICONEXCLAMATION, AFX_IDP_INTERNAL_FAILURE);
      unexpected->Delete();
    }
  }
  flags_ &= ~kUIExchangeRunning;
  if (result == 0) SetUIFlags(kUIGlobalExchangeSucceeded);
  return result;
}

// Only a save addressed to one control validates it here; loads and whole-window saves return at
// once.
void CUIWnd::DoDataExchange(CUIDataExchange& dx) {
  if (!dx.IsSaving() || dx.ctrlId == 0) return;
  CUIWnd* control = FindChild(dx.ctrlId);
  if (!control) return;
  const int answer = control->ValidateField();
  if (answer == 0) return;
  const CString text = NamedInputError(control->GetDescription(), TextOr(kTextFormatWrong));
  // A positive answer is a warning: it is shown and the exchange continues. A negative answer is
  // an error and fails the exchange.
  if (answer >= 1) {
    ShowWarning(text);
    return;
  }
  ShowError(text);
  Prepare(dx, *control, dx.ctrlId);
  // Fail throws, so nothing after this point in the exchange runs for this control.
  dx.m_dx.Fail();
}

int ExchangeFieldValue(CUIDataExchange& dx, int32_t ctrlId, CFeldInhalt& value) {
  CUIWnd* control = dx.window->FindChild(ctrlId);
  // In a single-control exchange the other controls answer 0 and leave the value untouched, so a
  // DoDataExchange can call this for every field without checking the id.
  if (!control || (dx.ctrlId != 0 && dx.ctrlId != ctrlId)) return 0;
  const Reference hold(*control);
  if (ctrlId != 0) Prepare(dx, *control, ctrlId);
  // A load writes the value into the control and answers 1, whatever SetFieldValue answered.
  if (!dx.IsSaving()) {
    control->SetFieldValue(value);
    return 1;
  }
  const int check = control->ValidateField();
  if (check > 0) {
    ShowWarning(NamedInputError(control->GetDescription(), TextOr(kTextFormatWrong)));
  } else if (check < 0) {
    ShowError(NamedInputError(control->GetDescription(), TextOr(kTextFormatWrong)));
    // Fail throws here, so only accepted or merely warned fields go on to have their value read.
    dx.m_dx.Fail();
  }
  // The copy lets an unreadable control leave the caller's value as it was.
  const CFeldInhalt before = value;
  const int read = control->GetFieldValue(value);
  if (read < 0) {
    ShowError(NamedInputError(control->GetDescription(), TextOr(kTextValueUnreadable)));
    value = before;
    dx.m_dx.Fail();
  }
  // When the control answers 1 and the old value had status 1, the old value is kept.
  if (read == 1 && before.GetStatus() == 1) value = before;
  return 1;
}

// The status comes from the control's field state before GetValue fills the rest. An answer of 1
// or more clears the text and the error mark, a negative answer sets the error mark with a default
// message if GetValue gave none, and 0 just clears the mark.
int CUIWnd::GetFieldValue(CFeldInhalt& value) {
  value.SetStatus(GetFieldState());
  // Cleared so that the only message seen afterwards is one this GetValue set.
  SetInputErrorText("");
  const int answer = GetValue(value);
  if (answer >= 1) {
    value.SetText("");
    value.SetInputError(false);
  } else if (answer < 0) {
    value.SetInputError(true);
    if (GetInputErrorText().IsEmpty()) SetInputErrorText(kTextInputError);
  } else {
    value.SetInputError(false);
  }
  return answer;
}

int CUIWnd::SetFieldValue(const CFeldInhalt& value) {
  // A value carrying an input error is refused with -1 and leaves the control unchanged.
  if (value.HasInputError()) return -1;
  HWND window = GetSafeHwnd();
  const LockoutScope lockout(window ? ::GetParent(window) : nullptr);
  // Only the low byte of the status is the field state; for example, status 0x106 gives state 6.
  const auto state = static_cast<uint8_t>(value.GetStatus() & 0xFF);
  if (state != GetFieldState()) {
    SetFieldState(state);
    ClearUIFlags(kUIRepaint);
    SetUIFlags(kUIRepaint);
  }
  // State 6 disables the control and records that the state did it. Leaving state 6 re-enables the
  // control only if accessDisabled_ is not set, so the two reasons for disabling never undo each
  // other.
  if (state == 6) {
    stateDisabled_ = true;
    SetUIFlags(kUIDisabled);
  } else if (stateDisabled_) {
    stateDisabled_ = false;
    if (!accessDisabled_) ClearUIFlags(kUIDisabled);
  }
  return SetValue(value);
}

int CUIWnd::ValidateField() {
  // Cleared before Validate so an older message is not reported for this check.
  SetInputErrorText("");
  return Validate();
}

int CUIWnd::FormatValue(const CFeldInhalt& value, CString& text) {
  // Mode 0 asks for display text; whoever handles the command fills text and the result.
  CZANCmd_OnFormatWert format(value, 0);
  DispatchCmd(*this, format);
  text = format.text;
  return format.GetResult();
}

int CUIWnd::FormatSortKey(const CFeldInhalt& value, CString& text) {
  // Mode 1 asks for the sort key of the value instead of its display text.
  CZANCmd_OnFormatWert format(value, 1);
  DispatchCmd(*this, format);
  text = format.text;
  return format.GetResult();
}

void CUIWnd::ReportInputError(int code) { ReportInputErrorMessage(code); }

int CUIWnd::AcknowledgeInputError(int code) { return AcknowledgeInputErrorMessage(code); }

void CUIWnd::SetModified(bool on, bool deep) {
  const uint32_t bits = kUIModified | kUIDirty;
  // One command carries both masks: on sets kUIModified and kUIDirty, off clears both.
  CZANCmd_SetUIFlags change(on ? bits : 0, on ? 0 : bits);
  // With deep, the descendants get the change before the window itself.
  if (deep) BroadcastZanCmd(change, GetCWnd());
  DispatchCmd(*this, change);
}

int CUIWnd::GetModifyFlag(bool deep) {
  CZANCmd_GetModifyFlag query;
  if (deep) BroadcastZanCmd(query, GetCWnd());
  DispatchCmd(*this, query);
  // The answer is the modified value left after the broadcast and the window's own dispatch.
  return query.modified;
}
