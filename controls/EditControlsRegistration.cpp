/*
 * Registers the edit and combo classes by name with the global class factory, then registers the
 * run-time class of the combo's edit part, and finally the edit context menu.
 */
#include "controls/EditControlsRegistration.h"

#include "controls/ComboDrop.h"
#include "controls/EditControl.h"
#include "controls/EditDrop.h"
#include "controls/UIComboBox.h"
#include "controls/UIEdit.h"
#include "controls/ZANCombo.h"
#include "forms/UIClassFactory.h"

void RegisterEditControls() {
  CUIClassFactory& factory = GetUIClassFactory();
  // A description that names one of these classes gets an object made by that class's
  // CreateUIObject.
  factory.RegisterClass(&CUIEdit::CreateUIObject, "CUIEdit");
  factory.RegisterClass(&CEditControl::CreateUIObject, "CEditControl");
  factory.RegisterClass(&CUIComboBox::CreateUIObject, "CUIComboBox");
  factory.RegisterClass(&CUIComboEditCtrl::CreateUIObject, "CUIComboEditCtrl");
  factory.RegisterClass(&CEditDrop::CreateUIObject, "CEditDrop");
  factory.RegisterClass(&CComboDrop::CreateUIObject, "CComboDrop");
  factory.RegisterClass(&CZANCombo::CreateUIObject, "CZANCombo");
  CRuntimeClass::Register(RUNTIME_CLASS(CUIComboEditCtrl));
  RegisterEditContextMenu();
}
