#include "calc/CalcRegistration.h"

#include "calc/AnsatzAnzeigenEdit.h"
#include "calc/ChoiceLV.h"
#include "calc/CurrencyEditSpecial.h"
#include "calc/KaufArtikelDruckliste.h"
#include "calc/RechParDialog.h"
#include "calc/WMultiLineEdit.h"
#include "forms/UIClassFactory.h"

void RegisterCalcClasses() {
  CUIClassFactory& factory = GetUIClassFactory();
  factory.RegisterClass(&CWMultiLineEdit::CreateUIObject, "CWMultiLineEdit");
  factory.RegisterClass(&CCurrencyEditSpecial::CreateUIObject, "CCurrencyEditSpecial");
  factory.RegisterClass(&CAnsatzAnzeigenEdit::CreateUIObject, "CAnsatzAnzeigenEdit");
  factory.RegisterClass(&CRechParDialogBase::CreateUIObject, "CRechParDialogBase");
  factory.RegisterClass(&CChoiceLV::CreateUIObject, "CChoiceLV");
  InstallKaufArtikelDruckliste();
}
