/*
 * Registers the frame controls with the global class factory: buttons, statics, bitmaps, icons,
 * list boxes, trees, and the button and tree drop fields. It then registers the frame control
 * strings.
 */
#include "controls/FrameControlsRegistration.h"

#include "controls/ButtonDrop.h"
#include "controls/FileBrowserButton.h"
#include "controls/FileEditButton.h"
#include "controls/FrameControlStrings.h"
#include "controls/UIBitmap.h"
#include "controls/UIBitmapButton.h"
#include "controls/UICheckListBox.h"
#include "controls/UILinkButton.h"
#include "controls/UIListBox.h"
#include "controls/UIMenuButton.h"
#include "controls/UIRadioButton.h"
#include "controls/UISelOneListBox.h"
#include "controls/UISelOneTreeCtrl.h"
#include "controls/UITreeCtrl.h"
#include "controls/UIButton.h"
#include "controls/UIColorButton.h"
#include "controls/UIGroupBox.h"
#include "controls/UIIcon.h"
#include "controls/UIStatic.h"
#include "controls/UIYesNoAskCheckbox.h"
#include "forms/UIClassFactory.h"

void RegisterFrameControls() {
  // Each entry pairs a factory function with the class name that descriptions use for it.
  struct Entry {
    UICreateFunction create;
    LPCTSTR name;
  };
  // The table is a compile-time constant, and its entries are registered in the order listed.
  static constexpr Entry kClasses[] = {
      {&CUIButton::CreateUIObject, "CUIButton"},
      {&CUIColorButton::CreateUIObject, "CUIColorButton"},
      {&CUIYesNoAskCheckbox::CreateUIObject, "CUIYesNoAskCheckbox"},
      {&CUIGroupBox::CreateUIObject, "CUIGroupBox"},
      {&CUIStatic::CreateUIObject, "CUIStatic"},
      {&CUIBitmap::CreateUIObject, "CUIBitmap"},
      {&CUIIcon::CreateUIObject, "CUIIcon"},
      {&CUIListBox::CreateUIObject, "CUIListBox"},
      {&CUICheckListBox::CreateUIObject, "CUICheckListBox"},
      {&CUISelOneTextListBox::CreateUIObject, "CUISelOneTextListBox"},
      {&CUISelOneListBox::CreateUIObject, "CUISelOneListBox"},
      {&CUIRadioButton::CreateUIObject, "CUIRadioButton"},
      {&CFileBrowserButton::CreateUIObject, "CFileBrowserButton"},
      {&CFileEditButton::CreateUIObject, "CFileEditButton"},
      {&CUIBitmapButton::CreateUIObject, "CUIBitmapButton"},
      {&CUIMenuButton::CreateUIObject, "CUIMenuButton"},
      {&CUILinkButton::CreateUIObject, "CUILinkButton"},
      {&CUITreeCtrl::CreateUIObject, "CUITreeCtrl"},
      {&CUISelOneTreeCtrl::CreateUIObject, "CUISelOneTreeCtrl"},
      {&CButtonDrop::CreateUIObject, "CButtonDrop"},
      {&CTreeDrop::CreateUIObject, "CTreeDrop"},
  };
  CUIClassFactory& factory = GetUIClassFactory();
  // The loop registers every entry with the single factory fetched above.
  for (const Entry& entry : kClasses) factory.RegisterClass(entry.create, entry.name);
  // The strings, including the file-open button's error message, are registered after the classes.
  RegisterFrameControlStrings();
}
