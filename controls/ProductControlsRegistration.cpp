/*
 * Registers six of the product's controls with the global UI class factory, each under its class
 * name and with its own static CreateUIObject, so that forms can make them by name.
 */
#include "controls/ProductControlsRegistration.h"

#include "controls/QVTable.h"
#include "controls/SelectCombo.h"
#include "controls/SelectShortCut.h"
#include "controls/TBEdit.h"
#include "controls/UIDBCombo.h"
#include "controls/UIRichEdit.h"
#include "forms/UIClassFactory.h"

void RegisterProductControls() {
  CUIClassFactory& factory = GetUIClassFactory();
  factory.RegisterClass(&CSelectCombo::CreateUIObject, "CSelectCombo");
  factory.RegisterClass(&CSelectShortCut::CreateUIObject, "CSelectShortCut");
  factory.RegisterClass(&CTBEdit::CreateUIObject, "CTBEdit");
  factory.RegisterClass(&CUIRichEdit::CreateUIObject, "CUIRichEdit");
  factory.RegisterClass(&CUIDBCombo::CreateUIObject, "CUIDBCombo");
  factory.RegisterClass(&CQVTable::CreateUIObject, "CQVTable");
}
