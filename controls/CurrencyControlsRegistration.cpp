/*
 * Registers the currency, euro, date-time, spin and slider controls with the class factory under
 * their class names, including the combined spin-and-edit and slider-and-edit forms. It then
 * registers three window messages and stores them in the globals the currency fields use.
 */
#include "controls/CurrencyControlsRegistration.h"

#include "controls/UICurrencyEdit.h"
#include "controls/UIDateTimeCtrl.h"
#include "controls/UIEuroCurrencyEdit.h"
#include "controls/UISliderCtrl.h"
#include "controls/UISpinButtonCtrl.h"
#include "forms/UIClassFactory.h"
#include "platform/win32/RegisteredNames.h"

void RegisterCurrencyControls() {
  CUIClassFactory& factory = GetUIClassFactory();
  factory.RegisterClass(&CUICurrencyEdit::CreateUIObject, "CUICurrencyEdit");
  factory.RegisterClass(&CUIEuroCurrencyEdit::CreateUIObject, "CUIEuroCurrencyEdit");
  factory.RegisterClass(&CUIDateTimeCtrl::CreateUIObject, "CUIDateTimeCtrl");
  factory.RegisterClass(&CUISpinButtonCtrl::CreateUIObject, "CUISpinButtonCtrl");
  factory.RegisterClass(&CUISpinEdit::CreateUIObject, "CUISpinEdit");
  factory.RegisterClass(&CUISpinAndEditCtrl::CreateUIObject, "CUISpinAndEditCtrl");
  factory.RegisterClass(&CUISliderCtrl::CreateUIObject, "CUISliderCtrl");
  factory.RegisterClass(&CUISliderAndEditCtrl::CreateUIObject, "CUISliderAndEditCtrl");
  // RegisterWindowMessage answers the same id for the same name throughout the session, so every
  // window exchanging these messages agrees on them.
  g_currencySetValueMessage = RegisterWindowMessage("CUICurrencyEdit_SetValue");
  g_currencyResetFocusMessage = RegisterWindowMessage("CUICurrencyEdit_ResetFocus");
  g_euroSelectCurrencyMessage = RegisterWindowMessage("CUIEuroCurrencyEdit_SelectCurrency");
}
