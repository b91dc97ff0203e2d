#pragma once
// CUIBaseWnd: the framework part of form windows. It runs a form of the archive modally
// by name and ends it, and reads and writes the form's numbered children (child n is the
// control with id n + 100) as typed values through the fields' CFeldInhalt.

#include <cstdint>
#include <span>

#include "base/Betrag.h"
#include "base/Datum.h"
#include "forms/UIDropWnd.h"

class CUIBaseWnd : public CUIDropWnd {
 public:
  explicit CUIBaseWnd(CWnd* bound = nullptr) : CUIDropWnd(bound) {}

  // Passes a command on only while nobody marked it handled.
  void OnCmd(CZANCmd& cmd) override;

  // Runs the named form modally on the bound window: 1 OK, 2 cancel (also when the form
  // is missing or cannot be made), or what EndForm was given. The mode changes nothing.
  // Window creation is hooked by the window's own creation (CreateIndirect), so that a
  // message box about a missing form is never taken for the form's window.
  virtual int DoModalForm(LPCTSTR formName, CWnd* parent, int mode);
  virtual int RunFormModal(LPCTSTR formName, CWnd* parent) { return DoModalForm(formName, parent, 0); }
  // Ends the running modal loop with the result; a window in no loop is destroyed.
  virtual int EndForm(int result);

  // Reads answer 0 when read, -1 when the field is empty, an input-error code when its text
  // cannot be read (3 date, 6 whole number, 7 fixed point, 8 a third decimal of a fixed
  // point), 1 when there is no child n; a
  // field of another type leaves the target alone and answers 0. Writes answer 0; a field
  // of another type gets an empty value.
  int GetChildBool(int n, BOOL& flag);
  int SetChildBool(int n, BOOL flag);
  int GetChildShort(int n, int16_t& number);
  int SetChildShort(int n, int16_t number);
  int GetChildDate(int n, CDatum& date);
  int SetChildDate(int n, CDatum date);
  // Types 5 and 6 as a number, type 32 as hundredths.
  int GetChildLong(int n, int32_t& number);
  int SetChildLong(int n, int32_t number);
  int GetChildInt(int n, int& number);
  int SetChildInt(int n, int number);
  // Type 27: an amount text.
  int GetChildBetrag(int n, CBetrag& amount);
  int SetChildBetrag(int n, const CBetrag& amount);
  int GetChildStringArray(int n, CBetrag& amount) { return GetChildBetrag(n, amount); }
  int SetChildStringArray(int n, const CBetrag& amount) { return SetChildBetrag(n, amount); }
  // Type 24: at most the field length and the buffer's size less one, then a zero.
  int GetChildTextBuffer(int n, std::span<char> buffer);
  // Types 24 (cut to the field length on writing) and 27.
  int GetChildString(int n, CString& text);
  int SetChildString(int n, const CString& text);
  int SetChildText(int n, const CString& text) { return SetChildString(n, text); }
  // Types 6 and 32: hundredths written as a number with two decimals.
  int SetChildMoney(int n, int64_t hundredths);
  // Any type: the value's key (a choice's item data); written with state 3.
  int GetChildNumber(int n, int32_t& key);
  int SetChildNumber(int n, int32_t key);
  int ClearChild(int n);

  // 1 enabled, 2 disabled, 3 enabled as a return field.
  void SetChildAccess(int n, int mode);

 private:
  // The child's value and answer; null child: answer 1.
  CUIWnd* Child(int n);
  int Write(int n, const CFeldInhalt& value);
};
