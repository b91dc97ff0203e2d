/*
 * Implements the framework part of form windows. DoModalForm disables the application's modeless
 * windows and the owner, creates the form when needed, runs its modal loop and then restores
 * everything in reverse order. The child accessors map child n to control n + 100. Each one checks
 * the field's type code and converts through CFeldInhalt. Every write goes through Write, which
 * ignores a missing child and answers 0.
 */
#include "forms/UIBaseWnd.h"

#include <cstdlib>

#include "base/StringFunctions.h"
#include "forms/UIInputError.h"
#include "platform/mfc/WinApp.h"
#include "platform/mfc/Wnd.h"
#include "platform/runtime/Format.h"
#include "platform/win32/Focus.h"

namespace {

// Field type codes as answered by GetFieldType; each accessor accepts only the codes it lists.
constexpr int32_t kTypeByte = 5;
constexpr int32_t kTypeLong = 6;
constexpr int32_t kTypeFixedText = 24;
constexpr int32_t kTypeText = 27;
constexpr int32_t kTypeDate = 29;
constexpr int32_t kTypeFixpunkt = 32;
constexpr int32_t kTypeShortNumber = 1;

// Answers given to callers when there is no child or a text cannot be read.
constexpr int kNoChild = 1;
constexpr int kBadDate = 3;
constexpr int kNotAWholeNumber = 6;
constexpr int kNotAFixedPoint = 7;

bool OneOf(int32_t type, std::initializer_list<int32_t> types) {
  for (int32_t candidate : types)
    if (candidate == type) return true;
  return false;
}

CFeldInhalt Number(int32_t number) {
  CFeldInhalt value;
  value.SetLong(number);
  return value;
}

CFeldInhalt Text(const CString& text) {
  CFeldInhalt value;
  value.SetText(text);
  return value;
}

}  // namespace

void CUIBaseWnd::OnCmd(CZANCmd& cmd) {
  if (!cmd.IsHandled()) CUIDropWnd::OnCmd(cmd);
}

int CUIBaseWnd::DoModalForm(LPCTSTR formName, CWnd* parent, int) {
  // Starts as cancel, so a form that cannot be made answers 2.
  int result = 2;
  CWnd* window = GetBoundCWnd();
  const bool existed = window->m_hWnd != nullptr;
  const HWND active = ::GetActiveWindow();
  CWinApp* app = AfxGetApp();
  if (app) app->EnableModeless(FALSE);
  HWND disabledTop = nullptr;
  CWnd* owner = CWnd::GetSafeOwner(parent, &disabledTop);
  // The owner is re-enabled later only if it was enabled before, so a caller's disabled owner
  // stays disabled.
  const bool reenableOwner = owner && owner->IsWindowEnabled();
  if (reenableOwner) owner->EnableWindow(FALSE);
  if (!parent) parent = owner;
  // An existing window is reused as it is; when AttachDescription fails, the modal loop is
  // skipped.
  const bool created = !existed && AttachDescription(formName, parent) == 0;
  if (existed || created) result = window->RunModalLoop(MLF_SHOWONIDLE);
  if (reenableOwner) owner->EnableWindow(TRUE);
  // Activation goes back to the window that was active before, but only while the form still holds
  // it.
  if (active && ::IsWindow(active) && window->m_hWnd && ::GetActiveWindow() == window->m_hWnd)
    ::SetForegroundWindow(active);
  if (app) app->EnableModeless(TRUE);
  if (disabledTop) ::EnableWindow(disabledTop, TRUE);
  // Only a window made here is destroyed; a reused window stays alive.
  if (created && window->m_hWnd) window->DestroyWindow();
  return result;
}

// Answers 0 with no window and 1 after ending a loop; otherwise it answers with DestroyWindow's
// result.
int CUIBaseWnd::EndForm(int result) {
  CWnd* window = GetBoundCWnd();
  if (!window || !window->m_hWnd) return 0;
  if (window->ContinueModal()) {
    window->EndModalLoop(result);
    return 1;
  }
  return window->DestroyWindow();
}

// For example, child 1 is the control with id 101.
CUIWnd* CUIBaseWnd::Child(int n) { return FindChild(n + 100); }

int CUIBaseWnd::Write(int n, const CFeldInhalt& value) {
  if (CUIWnd* child = Child(n)) child->SetFieldValue(value);
  return 0;
}

int CUIBaseWnd::GetChildBool(int n, BOOL& flag) {
  CUIWnd* child = Child(n);
  if (!child) return kNoChild;
  if (child->GetFieldType() != kTypeByte) return 0;
  CFeldInhalt value;
  child->GetFieldValue(value);
  // Any nonzero number reads as TRUE.
  flag = value.GetLong() != 0;
  return 0;
}

int CUIBaseWnd::SetChildBool(int n, BOOL flag) {
  CUIWnd* child = Child(n);
  return Write(n, child && child->GetFieldType() == kTypeByte ? Number(flag ? 1 : 0) : CFeldInhalt());
}

int CUIBaseWnd::GetChildShort(int n, int16_t& number) {
  CUIWnd* child = Child(n);
  if (!child) return kNoChild;
  if (!OneOf(child->GetFieldType(), {kTypeByte, kTypeLong})) return 0;
  CFeldInhalt value;
  child->GetFieldValue(value);
  // The value is cut to 16 bits; for example, 70000 reads as 4464.
  number = static_cast<int16_t>(value.GetLong());
  return 0;
}

int CUIBaseWnd::SetChildShort(int n, int16_t number) {
  CUIWnd* child = Child(n);
  return Write(n, child && OneOf(child->GetFieldType(), {kTypeByte, kTypeLong}) ? Number(number) : CFeldInhalt());
}

int CUIBaseWnd::GetChildDate(int n, CDatum& date) {
  CUIWnd* child = Child(n);
  if (!child) return kNoChild;
  const int32_t type = child->GetFieldType();
  if (!OneOf(type, {kTypeByte, kTypeLong, kTypeDate})) return 0;
  CFeldInhalt value;
  // An answer of 1 or more is treated as an empty field, and a negative one as unreadable text.
  const int read = child->GetFieldValue(value);
  if (read >= 1) {
    date = CDatum();
    return -1;
  }
  if (read < 0) return kBadDate;
  // Byte and long fields hold the packed 16-bit date, the same form SetChildDate writes with
  // Packed().
  if (type != kTypeDate) {
    date = CDatum(static_cast<uint16_t>(value.GetLong()));
    return 0;
  }
  try {
    date = value.GetDatum();
  } catch (const CFeldInhalt::TypeMismatch&) {
    return kBadDate;
  }
  return 0;
}

int CUIBaseWnd::SetChildDate(int n, CDatum date) {
  CUIWnd* child = Child(n);
  // With no child the type is 0, so an empty value goes to Write, which drops it.
  const int32_t type = child ? child->GetFieldType() : 0;
  CFeldInhalt value;
  if (OneOf(type, {kTypeByte, kTypeLong}))
    value.SetLong(date.Packed());
  else if (type == kTypeDate)
    value.SetDatum(date);
  return Write(n, value);
}

int CUIBaseWnd::GetChildLong(int n, int32_t& number) {
  CUIWnd* child = Child(n);
  if (!child) return kNoChild;
  const int32_t type = child->GetFieldType();
  if (!OneOf(type, {kTypeByte, kTypeLong, kTypeFixpunkt})) return 0;
  // The unreadable-text code depends on the field type: 7 for fixed point, 6 otherwise.
  const int error = type == kTypeFixpunkt ? kNotAFixedPoint : kNotAWholeNumber;
  CFeldInhalt value;
  const int read = child->GetFieldValue(value);
  if (read >= 1) {
    number = 0;
    return -1;
  }
  if (read < 0)
    return type == kTypeFixpunkt && GetInputErrorText() == InputErrorMessage(kOnlyTwoDecimals) ? kOnlyTwoDecimals : error;
  if (type != kTypeFixpunkt) {
    number = value.GetLong();
    return 0;
  }
  try {
    // The fixed-point value comes back in hundredths, so 12.34 reads as 1234.
    number = value.GetFixpunkt();
  } catch (const CFeldInhalt::TypeMismatch&) {
    return error;
  }
  return 0;
}

int CUIBaseWnd::SetChildLong(int n, int32_t number) {
  CUIWnd* child = Child(n);
  const int32_t type = child ? child->GetFieldType() : 0;
  CFeldInhalt value;
  // Only types 6 and 32 get the number; any other type, type 5 included, gets an empty value.
  if (type == kTypeLong)
    value.SetLong(number);
  else if (type == kTypeFixpunkt)
    value.SetFixpunkt(number);
  return Write(n, value);
}

int CUIBaseWnd::GetChildInt(int n, int& number) {
  // Seeded with the caller's value, so a target that GetChildLong leaves untouched keeps it.
  int32_t read = number;
  const int answer = GetChildLong(n, read);
  number = read;
  return answer;
}

int CUIBaseWnd::SetChildInt(int n, int number) {
  CUIWnd* child = Child(n);
  // Accepts type codes 1 and 6; any other type gets an empty value.
  return Write(n, child && OneOf(child->GetFieldType(), {kTypeShortNumber, kTypeLong}) ? Number(number)
                                                                                        : CFeldInhalt());
}

int CUIBaseWnd::GetChildBetrag(int n, CBetrag& amount) {
  CUIWnd* child = Child(n);
  if (!child) return kNoChild;
  if (child->GetFieldType() != kTypeText) return 0;
  CFeldInhalt value;
  if (child->GetFieldValue(value) >= 1) {
    amount = CBetrag(0);
    return -1;
  }
  amount.Parse(value.GetText().GetString());
  return 0;
}

int CUIBaseWnd::SetChildBetrag(int n, const CBetrag& amount) {
  CUIWnd* child = Child(n);
  return Write(n, child && child->GetFieldType() == kTypeText ? Text(amount.Format()) : CFeldInhalt());
}

int CUIBaseWnd::GetChildTextBuffer(int n, std::span<char> buffer) {
  CUIWnd* child = Child(n);
  if (!child) return kNoChild;
  if (child->GetFieldType() != kTypeFixedText) return 0;
  CFeldInhalt value;
  if (child->GetFieldValue(value) >= 1) {
    StrNCpyZ(buffer, "");
    return -1;
  }
  const CString text = value.GetText();
  std::string_view view(text.GetString(), static_cast<size_t>(text.GetLength()));
  const int32_t length = child->GetFieldLength();
  // A field length of 0 or less means no limit. With length 5, "abcdefgh" becomes "abcde", and
  // StrNCpyZ may cut it further to the buffer's size less one.
  if (length > 0 && view.size() > static_cast<size_t>(length)) view = view.substr(0, static_cast<size_t>(length));
  StrNCpyZ(buffer, view);
  return 0;
}

int CUIBaseWnd::GetChildString(int n, CString& text) {
  CUIWnd* child = Child(n);
  if (!child) return kNoChild;
  if (!OneOf(child->GetFieldType(), {kTypeFixedText, kTypeText})) return 0;
  CFeldInhalt value;
  if (child->GetFieldValue(value) >= 1) {
    text.Empty();
    return -1;
  }
  text = value.GetText();
  return 0;
}

int CUIBaseWnd::SetChildString(int n, const CString& text) {
  CUIWnd* child = Child(n);
  const int32_t type = child ? child->GetFieldType() : 0;
  if (type == kTypeText) return Write(n, Text(text));
  if (type != kTypeFixedText) return Write(n, CFeldInhalt());
  const int32_t length = child->GetFieldLength();
  // Type 24 texts are cut to the field length, e.g. "abcdefgh" becomes "abcde" for length 5.
  return Write(n, Text(length > 0 && text.GetLength() > length ? text.Left(length) : text));
}

int CUIBaseWnd::SetChildMoney(int n, int64_t hundredths) {
  CUIWnd* child = Child(n);
  if (!child || !OneOf(child->GetFieldType(), {kTypeLong, kTypeFixpunkt})) return Write(n, CFeldInhalt());
  // The magnitude is taken as unsigned so the most negative value negates without overflow. For
  // example, -1234 gives "-12.34" and 5 gives "0.05".
  const uint64_t magnitude = hundredths < 0 ? 0 - static_cast<uint64_t>(hundredths) : static_cast<uint64_t>(hundredths);
  const CString text = qv::Format("%s%llu.%02llu", hundredths < 0 ? "-" : "", magnitude / 100, magnitude % 100);
  return Write(n, Text(text));
}

int CUIBaseWnd::GetChildNumber(int n, int32_t& key) {
  CUIWnd* child = Child(n);
  if (!child) return kNoChild;
  CFeldInhalt value;
  child->GetFieldValue(value);
  key = value.GetKey();
  // The key is stored even when the value is empty, and the answer then is -1.
  return value.IsEmpty() ? -1 : 0;
}

int CUIBaseWnd::SetChildNumber(int n, int32_t key) {
  CFeldInhalt value;
  value.SetKey(key);
  value.SetStatus(3);
  return Write(n, value);
}

int CUIBaseWnd::ClearChild(int n) { return Write(n, CFeldInhalt()); }

void CUIBaseWnd::SetChildAccess(int n, int mode) {
  CUIWnd* child = Child(n);
  // Modes outside 1 to 3 change nothing.
  if (!child || mode < 1 || mode > 3) return;
  child->SetAccessDisabled(mode == 2);
  // A child disabled by its own state stays disabled even in mode 1 or 3.
  const bool disabled = mode == 2 || child->IsStateDisabled();
  if (CWnd* window = child->GetCWnd()) window->EnableWindow(!disabled);
  const uint32_t disabledBit = kUIDisabled;
  const uint32_t returnBit = kUIReturnField;
  // Mode 3 on an enabled child sets the return bit and clears the disabled bit. Mode 2 sets the
  // disabled bit and clears the return bit.
  const uint32_t set = (disabled ? disabledBit : 0u) | (mode == 3 ? returnBit : 0u);
  const uint32_t clear = (disabled ? 0u : disabledBit) | (mode == 3 ? 0u : returnBit);
  CZANCmd_SetUIFlags change(set, clear);
  SendZanCmd(change, child->GetSafeHwnd());
}
