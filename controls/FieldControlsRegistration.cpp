/*
 * Registers the field controls with the global class factory: the multi-line edit, the choice
 * combos, the splitter, the property pages, tabs, sheets and wizard, and the file name, path and
 * file list fields.
 */
#include "controls/FieldControlsRegistration.h"

#include "controls/ChoiceCombo.h"
#include "controls/ChoiceVorlage.h"
#include "controls/QVMultiLineEdit.h"
#include "controls/UIBrowseOpenEditDrop.h"
#include "controls/UIFileEditDrop.h"
#include "controls/UIFileListDlg.h"
#include "controls/UIPropPage.h"
#include "controls/UIPropSheet.h"
#include "controls/UIPropTab.h"
#include "controls/UISplitterWnd.h"
#include "forms/UIClassFactory.h"

void RegisterFieldControls() {
  CUIClassFactory& factory = GetUIClassFactory();
  // Each call binds a class name, as descriptions write it, to the function that makes a new
  // object of that class.
  factory.RegisterClass(&CQVMultiLineEdit::CreateUIObject, "CQVMultiLineEdit");
  factory.RegisterClass(&CChoiceCombo::CreateUIObject, "CChoiceCombo");
  factory.RegisterClass(&CChoiceVorlage::CreateUIObject, "CChoiceVorlage");
  factory.RegisterClass(&CUISplitterWnd::CreateUIObject, "CUISplitterWnd");
  // The plain and drop forms of pages and sheets register under separate names, each with its own
  // factory function.
  factory.RegisterClass(&CUIPropPage::CreateUIObject, "CUIPropPage");
  factory.RegisterClass(&CUIPropPageDrop::CreateUIObject, "CUIPropPageDrop");
  factory.RegisterClass(&CPropPageDrop::CreateUIObject, "CPropPageDrop");
  factory.RegisterClass(&CUIPropTab::CreateUIObject, "CUIPropTab");
  factory.RegisterClass(&CUIPropSheet::CreateUIObject, "CUIPropSheet");
  factory.RegisterClass(&CUIPropSheetDrop::CreateUIObject, "CUIPropSheetDrop");
  factory.RegisterClass(&CUIWizard::CreateUIObject, "CUIWizard");
  factory.RegisterClass(&CUIBrowseOpenEditDrop::CreateUIObject, "CUIBrowseOpenEditDrop");
  factory.RegisterClass(&CUIFilenameEdit::CreateUIObject, "CUIFilenameEdit");
  factory.RegisterClass(&CUIPathnameEdit::CreateUIObject, "CUIPathnameEdit");
  factory.RegisterClass(&CUIFileEditDrop::CreateUIObject, "CUIFileEditDrop");
  factory.RegisterClass(&CUIFileListDlg::CreateUIObject, "CUIFileListDlg");
  factory.RegisterClass(&CUIFileListEdit::CreateUIObject, "CUIFileListEdit");
}
