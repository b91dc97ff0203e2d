#pragma once
// CUIEuroCurrencyEdit: a currency field that keeps its amount in hundredths with its
// currency and shows it in euro or in DM at the user's choice ("E" and "D"). Switching
// converts only what is shown; the stored amount changes only with a user edit or a value
// set, so switching back and forth never drifts.

#include "base/Betrag.h"
#include "controls/UICurrencyEdit.h"

// Set by RegisterCurrencyControls at start-up.
extern UINT g_euroSelectCurrencyMessage;  // "CUIEuroCurrencyEdit_SelectCurrency", lParam: euro

class CUIEuroCurrencyEdit : public CUICurrencyEdit {
  DECLARE_DYNCREATE(CUIEuroCurrencyEdit)

 public:
  CUIEuroCurrencyEdit();
  static CUIWnd* CreateUIObject();
  UICreateFunction GetCreateFunction() const override { return &CUIEuroCurrencyEdit::CreateUIObject; }

  void OnCmd(CZANCmd& cmd) override;
  // Text fields only (-1 otherwise); a text that is no money amount gives -1.
  int SetValue(const CFeldInhalt& value) override;
  int GetValue(CFeldInhalt& value) override;

  // The number shown, in hundredths, becomes the stored amount in the shown currency.
  void StoreAmount();
  // Shows the stored amount in euro or in DM.
  void SetDisplayCurrency(bool euro);
  const CBetrag& GetStoredAmount() const { return m_stored; }
  bool IsShownInEuro() const { return m_shownCurrency == CBetrag::kEuro; }

 protected:
  afx_msg void OnChar(UINT ch, UINT repeat, UINT flags);
  afx_msg LRESULT OnSetValueMessage(WPARAM, LPARAM lParam);
  afx_msg LRESULT OnResetFocusMessage(WPARAM, LPARAM);
  afx_msg LRESULT OnSelectCurrency(WPARAM, LPARAM lParam);

  DECLARE_MESSAGE_MAP()

 private:
  void OnFormatValue(CZANCmd_OnFormatWert& cmd);
  void ShowCurrencySymbol();

  CBetrag m_stored;
  int32_t m_shownCurrency;
};
