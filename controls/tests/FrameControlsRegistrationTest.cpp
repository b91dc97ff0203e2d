/*
 * Checks the factory bindings made by RegisterFrameControls. For each class name, the test
 * resolves a bare control description through the class factory and requires that an object is
 * created. It then compares the object's create function with that class's CreateUIObject, so a
 * name bound to another class's creator fails. A second test checks which of the two drop controls
 * implements CZANGetElem. Each created object is released after its check.
 */
#include <gtest/gtest.h>

#include "controls/ButtonDrop.h"
#include "controls/FileBrowserButton.h"
#include "controls/FileEditButton.h"
#include "controls/FrameControlsRegistration.h"
#include "controls/UIBitmap.h"
#include "controls/UIBitmapButton.h"
#include "controls/UIButton.h"
#include "controls/UICheckListBox.h"
#include "controls/UIColorButton.h"
#include "controls/UIGroupBox.h"
#include "controls/UIIcon.h"
#include "controls/UILinkButton.h"
#include "controls/UIListBox.h"
#include "controls/UIMenuButton.h"
#include "controls/UIRadioButton.h"
#include "controls/UISelOneListBox.h"
#include "controls/UISelOneTreeCtrl.h"
#include "controls/UIStatic.h"
#include "controls/UITreeCtrl.h"
#include "controls/UIYesNoAskCheckbox.h"
#include "forms/UIClassFactory.h"
#include "forms/UICtrl.h"
#include "platform/mfc/tests/WindowTest.h"

namespace qv::test {
namespace {

using FrameControlsRegistrationTest = WindowTest;

TEST_F(FrameControlsRegistrationTest, EveryNameMakesAnObjectOfItsOwnClass) {
  RegisterFrameControls();
  // Each entry pairs a class name with the create function its object must report. The pairs are
  // checked one by one, so a name that is missing or bound to another class fails under its own
  // trace.
  const std::pair<const char*, UICreateFunction> classes[] = {
      {"CUIButton", &CUIButton::CreateUIObject},
      {"CUIColorButton", &CUIColorButton::CreateUIObject},
      {"CUIYesNoAskCheckbox", &CUIYesNoAskCheckbox::CreateUIObject},
      {"CUIGroupBox", &CUIGroupBox::CreateUIObject},
      {"CUIStatic", &CUIStatic::CreateUIObject},
      {"CUIBitmap", &CUIBitmap::CreateUIObject},
      {"CUIIcon", &CUIIcon::CreateUIObject},
      {"CUIListBox", &CUIListBox::CreateUIObject},
      {"CUICheckListBox", &CUICheckListBox::CreateUIObject},
      {"CUISelOneTextListBox", &CUISelOneTextListBox::CreateUIObject},
      {"CUISelOneListBox", &CUISelOneListBox::CreateUIObject},
      {"CUIRadioButton", &CUIRadioButton::CreateUIObject},
      {"CFileBrowserButton", &CFileBrowserButton::CreateUIObject},
      {"CFileEditButton", &CFileEditButton::CreateUIObject},
      {"CUIBitmapButton", &CUIBitmapButton::CreateUIObject},
      {"CUIMenuButton", &CUIMenuButton::CreateUIObject},
      {"CUILinkButton", &CUILinkButton::CreateUIObject},
      {"CUITreeCtrl", &CUITreeCtrl::CreateUIObject},
      {"CUISelOneTreeCtrl", &CUISelOneTreeCtrl::CreateUIObject},
      {"CButtonDrop", &CButtonDrop::CreateUIObject},
      {"CTreeDrop", &CTreeDrop::CreateUIObject},
  };
  for (const auto& [name, create] : classes) {
    SCOPED_TRACE(name);
    CUICtrl description;
    description.SetUIClass(name);
    CUIWnd* object = nullptr;
    bool created = false;
    // Resolve answers 0 on success, and sets created when it built a new object from the name
    // alone.
    ASSERT_EQ(GetUIClassFactory().Resolve(description, object, created), 0);
    ASSERT_TRUE(created);
    // GetCreateFunction tells which creator built the object, so two classes sharing a base still
    // differ here.
    EXPECT_EQ(object->GetCreateFunction(), create);
    // The factory's object is given back through Release, not delete.
    object->Release();
  }
}

TEST_F(FrameControlsRegistrationTest, TheDropTreeHandsOutItsElementsAndTheDropButtonDoesNot) {
  RegisterFrameControls();
  for (const auto& [name, elements] : {std::pair{"CTreeDrop", true}, std::pair{"CButtonDrop", false}}) {
    SCOPED_TRACE(name);
    CUICtrl description;
    description.SetUIClass(name);
    CUIWnd* object = nullptr;
    bool created = false;
    ASSERT_EQ(GetUIClassFactory().Resolve(description, object, created), 0);
    // CTreeDrop must be a CZANGetElem and CButtonDrop must not. The dynamic_cast result is
    // compared with the expected flag.
    EXPECT_EQ(dynamic_cast<CZANGetElem*>(object) != nullptr, elements);
    object->Release();
  }
}

}  // namespace
}  // namespace qv::test
