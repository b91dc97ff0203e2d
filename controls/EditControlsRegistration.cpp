#include "controls/EditControlsRegistration.h"

#include "controls/EditControl.h"
#include "controls/UIComboBox.h"
#include "controls/UIEdit.h"
#include "forms/UIClassFactory.h"

void RegisterEditControls() {
  CUIClassFactory& factory = GetUIClassFactory();
  factory.RegisterClass(&CUIEdit::CreateUIObject, "CUIEdit");
  factory.RegisterClass(&CEditControl::CreateUIObject, "CEditControl");
  factory.RegisterClass(&CUIComboBox::CreateUIObject, "CUIComboBox");
  factory.RegisterClass(&CUIComboEditCtrl::CreateUIObject, "CUIComboEditCtrl");
  CRuntimeClass::Register(RUNTIME_CLASS(CUIComboEditCtrl));
  RegisterEditContextMenu();
}
