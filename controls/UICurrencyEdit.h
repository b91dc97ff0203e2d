#pragma once
// CUICurrencyEdit: the field for amounts and other numbers in a money format. It binds the
// kit currency edit to the forms: the value travels as a CFeldInhalt of the field type
// (1 and 6 whole numbers, 32 hundredths, any other a double), the format and the range come
// from the description, an empty state shows no text, and the drop button opens the popup
// calculator (CurrencyCalc).

#include <cstdint>

#include "forms/UIWndOf.h"
#include "platform/kit/CurrencyEdit.h"
#include "platform/kit/PopupCalculator.h"

// Registered under the same names by the field's users, so the numbers agree. Set by
// RegisterCurrencyControls at start-up; 0 before, which no message map entry answers.
extern UINT g_currencySetValueMessage;    // "CUICurrencyEdit_SetValue", lParam: double*
extern UINT g_currencyResetFocusMessage;  // "CUICurrencyEdit_ResetFocus"

// The calculator button's bitmap.
inline constexpr UINT kCalculatorBitmap = 501;

class CUICurrencyEdit : public CUIWndOf<SECCurrencyEdit> {
  DECLARE_DYNCREATE(CUICurrencyEdit)

 public:
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUICurrencyEdit::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  int PrepareCreate(CUICreatePara& cmd) override;
  // 0; an empty value enters the empty state; -1 when the value holds no number.
  int SetValue(const CFeldInhalt& value) override;
  // 1 in the empty state, else 0 with the value by the field type; -1 for a number the
  // type cannot hold.
  int GetValue(CFeldInhalt& value) override;
  int Validate() override;

  void SetEmptyState(bool on);
  bool IsEmptyState() const { return m_empty; }
  void SetMoneySymbol(const CString& symbol);
  double GetMinimum() const { return m_minimum; }
  double GetMaximum() const { return m_maximum; }
  // Inside minimum and maximum; outside, a beep with "CurrBeepOnErr".
  bool IsInRange(double value);

 protected:
  BOOL PreCreateWindow(CREATESTRUCT& create) override;
  void OnButtonClicked() override;
  BOOL CreateContextMenu(CMenu& menu) override;
  bool AcceptValue(double value) override { return IsInRange(value); }
  // Disabled, described read-only or with UI flag 16: neither keys nor clicks change it.
  bool IsLocked() const;
  // The value as a double: the text of the field type, or hundredths without description.
  static bool NumberOf(const CFeldInhalt& value, int fieldType, bool described, double& number);

  afx_msg HBRUSH CtlColor(CDC* dc, UINT ctlColor);
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonUp(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  afx_msg LRESULT OnSetValueMessage(WPARAM, LPARAM lParam);
  afx_msg LRESULT OnResetFocusMessage(WPARAM, LPARAM);

  DECLARE_MESSAGE_MAP()

 private:
  void OnFormatValue(CZANCmd_OnFormatWert& cmd);
  void OnUIFlagsChangedCmd(CZANCmd_UIFlagsChanged& cmd);
  void ApplyFormatProperties();
  void ApplyRange();

  double m_minimum = 0;
  double m_maximum = 0;
  bool m_empty = true;
};

// The popup calculator of a currency field: its result goes to the field with
// "CUICurrencyEdit_SetValue"; when it is gone the field gets "CUICurrencyEdit_ResetFocus".
class CurrencyCalc : public SECPopupCalculator {
 public:
  explicit CurrencyCalc(HWND field) : m_field(field) { m_bAutoDelete = true; }

 protected:
  void OnResult(double value) override;
  void PostNcDestroy() override;

 private:
  HWND m_field;
};
