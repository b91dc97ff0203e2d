/*
 * Registers nine control and dialog classes with the UI class factory, each under its class name
 * with its static creation function, so that a form can create them by that name. Registering all
 * of them comes first. After that the four install calls run, which connect the engine to the
 * print dialog, the invoice-text table, the purchased-article list and the lump-sum provider.
 */
#include "calc/CalcRegistration.h"

#include "calc/AnsatzAnzeigenEdit.h"
#include "calc/ChoiceKostentraeger.h"
#include "calc/ChoiceLV.h"
#include "calc/CurrencyEditSpecial.h"
#include "calc/KaufArtikelDruckliste.h"
#include "calc/PauschalProvider.h"
#include "calc/RechDruckDialog.h"
#include "calc/RechMainDialog.h"
#include "calc/RechParDialog.h"
#include "calc/RechnungstextTable.h"
#include "calc/WMultiLineEdit.h"
#include "forms/UIClassFactory.h"

void RegisterCalcClasses() {
  CUIClassFactory& factory = GetUIClassFactory();
  factory.RegisterClass(&CWMultiLineEdit::CreateUIObject, "CWMultiLineEdit");
  factory.RegisterClass(&CCurrencyEditSpecial::CreateUIObject, "CCurrencyEditSpecial");
  factory.RegisterClass(&CAnsatzAnzeigenEdit::CreateUIObject, "CAnsatzAnzeigenEdit");
  factory.RegisterClass(&CRechParDialogBase::CreateUIObject, "CRechParDialogBase");
  factory.RegisterClass(&CRechMainDialog::CreateUIObject, "CRechMainDialog");
  factory.RegisterClass(&CChoiceKostentraeger::CreateUIObject, "CChoiceKostentraeger");
  factory.RegisterClass(&CChoiceKostentraegerInfo::CreateUIObject, "CChoiceKostentraegerInfo");
  factory.RegisterClass(&CRechDruckDialog::CreateUIObject, "CRechDruckDialog");
  factory.RegisterClass(&CChoiceLV::CreateUIObject, "CChoiceLV");
  // What the engine calls on the calculation dialogs.
  InstallRechDruckDialog();
  InstallRechnungstextTable();
  InstallKaufArtikelDruckliste();
  InstallPauschalProvider();
}
