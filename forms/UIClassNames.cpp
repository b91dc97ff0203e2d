/*
 * Holds the known UI class names in one fixed array and answers whether a name is among them. The
 * array's size comes from the count constant in the header, so a name added beyond that count
 * needs the constant raised, or the initializer no longer compiles.
 */
#include "forms/UIClassNames.h"

#include <algorithm>

// The grouping comments only help readers; lookup does not depend on the order.
const std::array<std::string_view, kUIClassNameCount> kUIClassNames = {
    // framework windows and forms
    "CUIWnd", "CUICWnd", "CUIDialog", "CUIDialogDrop", "CUISubDlg", "CEditDrop", "CButtonDrop", "CComboDrop",
    "CSubDialogDrop", "CDialogDrop", "CPropPageDrop", "CUIPropSheetDrop", "CTreeDrop",
    // form controls
    "CUIEdit", "CEditControl", "CUIComboBox", "CUIComboEditCtrl", "CZANCombo", "CUICurrencyEdit",
    "CUIEuroCurrencyEdit", "CFileBrowserButton", "CFileEditButton", "CUIBitmap", "CUIIcon", "CUIButton",
    "CUICheckListBox", "CUIColorButton", "CUIGroupBox", "CUIListBox", "CUISplitterWnd", "CUIStatic",
    "CUIYesNoAskCheckbox", "CUIPropPage", "CUIPropPageDrop", "CUIPropSheet", "CUIPropTab", "CUIWizard",
    "CUITreeCtrl", "CUISelOneTreeCtrl", "CUITable", "CUITableDrop", "CUIDBCombo", "CUIListCtrl", "CUIAXCtrl",
    "CUIRichEdit", "CSelectCombo", "CSelectShortCut", "CUIFilenameEdit", "CUIPathnameEdit",
    "CUIBrowseOpenEditDrop", "CUIFileEditDrop", "CUIDateTimeCtrl", "CUIBitmapButton", "CUILinkButton",
    "CUIMenuButton", "CUISpinAndEditCtrl", "CUISpinButtonCtrl", "CUISpinEdit", "CUIFileListDlg",
    "CUIFileListEdit", "CUISelOneListBox", "CUISelOneTextListBox", "CUISliderAndEditCtrl", "CUISliderCtrl",
    "CUIGrid", "CUIRadioButton", "CQVTable", "CQVMultiLineEdit", "CChoiceCombo", "CChoiceVorlage",
    // calculation dialogs and their fields
    "CRechParDialogBase", "CRechMainDialog", "CRechDruckDialog", "CTBEdit", "CWMultiLineEdit",
    "CChoiceKostentraeger", "CChoiceKostentraegerInfo", "CChoiceLV", "CAnsatzAnzeigenEdit",
    "CCurrencyEditSpecial",
};

// A linear search with exact, case-sensitive comparison: "CUIEdit" matches, but "cuiedit" and
// "CUIEdit " do not.
bool IsUIClassName(std::string_view name) {
  return std::find(kUIClassNames.begin(), kUIClassNames.end(), name) != kUIClassNames.end();
}
