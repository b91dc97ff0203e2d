#include "controls/FieldControlsRegistration.h"

#include "controls/ChoiceCombo.h"
#include "controls/ChoiceVorlage.h"
#include "controls/QVMultiLineEdit.h"
#include "controls/UISplitterWnd.h"
#include "forms/UIClassFactory.h"

void RegisterFieldControls() {
  CUIClassFactory& factory = GetUIClassFactory();
  factory.RegisterClass(&CQVMultiLineEdit::CreateUIObject, "CQVMultiLineEdit");
  factory.RegisterClass(&CChoiceCombo::CreateUIObject, "CChoiceCombo");
  factory.RegisterClass(&CChoiceVorlage::CreateUIObject, "CChoiceVorlage");
  factory.RegisterClass(&CUISplitterWnd::CreateUIObject, "CUISplitterWnd");
}
