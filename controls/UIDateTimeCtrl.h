#pragma once
// CUIDateTimeCtrl: the date field. It binds the kit date control to the forms: the value
// travels as a packed date (CDatum) in a CFeldInhalt, the format comes from the
// description, typing reports Modify and a date chosen in the calendar ModifyComplete.
// A date the packed form cannot store is refused with an input error, never changed.

#include "forms/UIWndOf.h"
#include "platform/kit/DateTimeCtrl.h"

// Input-error text of a date outside the packed date's years.
inline constexpr const char* kTextDateOutOfRange = "Das Datum muss zwischen 01.01.1900 und 31.12.2027 liegen";

class CUIDateTimeCtrl : public CUIWndOf<SECDateTimeCtrl> {
  DECLARE_DYNCREATE(CUIDateTimeCtrl)

 public:
  CUIDateTimeCtrl();
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIDateTimeCtrl::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  // 0; -1 for a value that is no storable date or that the control cannot show.
  int SetValue(const CFeldInhalt& value) override;
  // 1 when empty; -1 with an input error for a date that does not exist or cannot be
  // stored; else 0 with the packed date.
  int GetValue(CFeldInhalt& value) override;
  int Validate() override;

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  void NotifyChanged() override;
  void OnFieldChanged(int code, int field, int previous) override;

  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  afx_msg void OnSetFocus(CWnd* oldWnd);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg LRESULT OnDateChosen(WPARAM, LPARAM lParam);
  afx_msg LRESULT OnCalendarClosed(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  void OnFormatValue(CZANCmd_OnFormatWert& cmd);
  void OnUIFlagsChangedCmd(CZANCmd_UIFlagsChanged& cmd);
  bool IsDescribedReadOnly() const;
  // Disabled, described read-only or with UI flag 16: nothing changes the date.
  bool IsLocked() const;
  // After the calendar: the focus back to the field, or to its parent with UI flag 0x40.
  void FocusBack();

  CString m_customOutput;
  int m_focusOffset = 0;
};
