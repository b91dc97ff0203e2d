#include "forms/UISubDlg.h"

#include <gtest/gtest.h>

#include "forms/UICtrl.h"
#include "forms/tests/FormTest.h"

namespace {

using qv::test::DataDialog;

// Form S: a sub-dialog without control id holding the edits 101 and 102.
class SubDialogTest : public qv::test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Open(dialog, "S");
    sub = dynamic_cast<CUISubDlg*>(CUIWndFromHwnd(::GetWindow(dialog.m_hWnd, GW_CHILD)));
    ASSERT_NE(sub, nullptr);
  }
  void TearDown() override {
    dialog.DestroyWindow();
    FormTest::TearDown();
  }
  HWND Item(int32_t ctrlId) const { return ::GetDlgItem(sub->m_hWnd, ctrlId); }

  DataDialog dialog;
  CUISubDlg* sub = nullptr;
};

TEST_F(SubDialogTest, TheMembersAreChildrenOfTheSubDialog) {
  EXPECT_EQ(sub->GetDlgCtrlID(), 0);
  EXPECT_NE(Item(101), nullptr);
  EXPECT_NE(Item(102), nullptr);
}

TEST_F(SubDialogTest, EnablingTheSubDialogEnablesOrDisablesEveryChild) {
  ::EnableWindow(Item(102), FALSE);
  sub->EnableWindow(FALSE);
  EXPECT_FALSE(::IsWindowEnabled(Item(101)));
  EXPECT_FALSE(::IsWindowEnabled(Item(102)));
  sub->EnableWindow(TRUE);
  EXPECT_TRUE(::IsWindowEnabled(Item(101)));
  EXPECT_TRUE(::IsWindowEnabled(Item(102)));
}

TEST_F(SubDialogTest, ASavedExchangeOfANamedControlBecomesThatChildsModifyComplete) {
  CZANCmd_UIDataExchangeComplete complete(TRUE, 101);
  SendZanCmd(complete, sub->m_hWnd);
  CUIWnd* field = CUIWndFromHwnd(Item(101));
  EXPECT_TRUE(field->TestUIFlags(kUIModified));
  EXPECT_EQ(field->GetFieldState(), 2);
  EXPECT_FALSE(CUIWndFromHwnd(Item(102))->TestUIFlags(kUIModified));
}

TEST_F(SubDialogTest, AChildsModifyGoesNoFurtherThanTheSubDialog) {
  CUIWnd* field = CUIWndFromHwnd(Item(101));
  field->NotifyChild(kNotifyModify);
  EXPECT_TRUE(field->TestUIFlags(kUIDirty));
  EXPECT_EQ(dialog.GetImpl().focusedField, nullptr);  // the form made no focus change
}

TEST_F(SubDialogTest, TheDialogClassesAreRegisteredByName) {
  struct Case {
    const char* name;
    UICreateFunction create;
  };
  for (const Case& c : {Case{"CUIDialog", &CUIDialog::CreateUIObject}, Case{"CUIDialogDrop", &CUIDialogDrop::CreateUIObject},
                        Case{"CUISubDlg", &CUISubDlg::CreateUIObject}, Case{"CSubDialogDrop", &CSubDialogDrop::CreateUIObject}}) {
    SCOPED_TRACE(c.name);
    CUICtrl description;
    description.SetUIClass(c.name);
    CUIWnd* object = nullptr;
    bool created = false;
    ASSERT_EQ(GetUIClassFactory().Resolve(description, object, created), 0);
    EXPECT_TRUE(created);
    EXPECT_EQ(object->GetCreateFunction(), c.create);
    delete object;
  }
}

}  // namespace
