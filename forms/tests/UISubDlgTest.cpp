/*
 * Tests for CUISubDlg, a window that holds its own child controls inside a form. It opens the
 * forms S, S2 and S3 through the FormTest fixture. They cover whom the members belong to, how
 * enabling and UI flags pass to the children, how data-exchange and modify notifications are
 * turned into ModifyComplete for either the sub-dialog or the child, and the registration of the
 * dialog classes by name. ModifyLogDialog records the modify notifications the form hears, beside
 * DataDialog's own log.
 */
#include "forms/UISubDlg.h"

#include <gtest/gtest.h>

#include "forms/UICtrl.h"
#include "forms/tests/FormTest.h"
#include "platform/win32/Input.h"

namespace {

using qv::test::DataDialog;

// Logs each ModifyComplete the form hears, with the id of the window it names.
class ModifyLogDialog : public DataDialog {
 public:
  void OnCmd(CZANCmd& cmd) override {
    // Adds only "modify " and "modify complete " entries, each with the id of the window named.
    // Entries such as "key 9" and "complete 1 200" come from DataDialog, which still gets every
    // command.
    if (cmd.GetId() == kNotifyModifyComplete || cmd.GetId() == kNotifyModify)
      log.push_back((cmd.GetId() == kNotifyModify ? "modify " : "modify complete ") +
                    std::to_string(::GetDlgCtrlID(static_cast<CZANCmdChildNotify&>(cmd).window)));
    DataDialog::OnCmd(cmd);
  }
};

// Form S: a sub-dialog without control id holding the edits 101 and 102.
class SubDialogTest : public qv::test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Open(dialog, "S");
    // The sub-dialog is the dialog's first child window. The ASSERT ends the test here if it is
    // missing or of another class.
    sub = dynamic_cast<CUISubDlg*>(CUIWndFromHwnd(::GetWindow(dialog.m_hWnd, GW_CHILD)));
    ASSERT_NE(sub, nullptr);
  }
  void TearDown() override {
    dialog.DestroyWindow();
    FormTest::TearDown();
  }
  HWND Item(int32_t ctrlId) const { return ::GetDlgItem(sub->m_hWnd, ctrlId); }

  ModifyLogDialog dialog;
  CUISubDlg* sub = nullptr;
};

TEST_F(SubDialogTest, TheMembersAreChildrenOfTheSubDialog) {
  EXPECT_EQ(sub->GetDlgCtrlID(), 0);
  EXPECT_NE(Item(101), nullptr);
  EXPECT_NE(Item(102), nullptr);
}

TEST_F(SubDialogTest, EnablingTheSubDialogEnablesOrDisablesEveryChild) {
  ::EnableWindow(Item(102), FALSE);
  // Item 102 was disabled on its own beforehand, yet enabling the sub-dialog enables it again
  // together with 101.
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
  // A saved exchange naming 101 marks only that child modified, with field state 2, and leaves 102
  // alone.
  EXPECT_EQ(field->GetFieldState(), 2);
  EXPECT_FALSE(CUIWndFromHwnd(Item(102))->TestUIFlags(kUIModified));
}

TEST_F(SubDialogTest, AChildsModifyGoesNoFurtherThanTheSubDialog) {
  CUIWnd* field = CUIWndFromHwnd(Item(101));
  field->NotifyChild(kNotifyModify);
  EXPECT_TRUE(field->TestUIFlags(kUIDirty));
  // The child is marked dirty, but the form's focused field stays nullptr.
  EXPECT_EQ(dialog.GetImpl().focusedField, nullptr);  // the form made no focus change
}

TEST_F(SubDialogTest, AfterCreationNoWindowIsStillBeingCreated) {
  CZANCmd_ListChildCtrl list(&dialog);
  list.Broadcast();
  list.list.push_back(&dialog);
  // The broadcast finds three windows, the sub-dialog and its two edits, and the dialog itself
  // makes four.
  EXPECT_EQ(list.list.size(), 4u);
  for (CUIWnd* window : list.list) EXPECT_FALSE(window->TestUIFlags(kUIBeingCreated)) << window->GetDlgCtrlID();
}

TEST_F(SubDialogTest, TheCellControlFlagReachesTheChildrenAndTheirTabArrivesAtTheSubDialogsParent) {
  sub->SetUIFlags(kUIWantsTab);
  for (int32_t ctrlId : {101, 102}) {
    EXPECT_TRUE(CUIWndFromHwnd(Item(ctrlId))->TestUIFlags(kUIWantsTab)) << ctrlId;
    // Once the sub-dialog has kUIWantsTab, each child claims the Tab key through DLGC_WANTTAB.
    EXPECT_TRUE(::SendMessage(Item(ctrlId), WM_GETDLGCODE, VK_TAB, 0) & DLGC_WANTTAB);
  }
  dialog.log.clear();
  ::SendMessage(Item(102), WM_KEYDOWN, VK_TAB, 0);
  // Tab pressed in 102 reaches the form as key 9, the Tab key code.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"key 9"}));
}

size_t CountOf(const std::vector<std::string>& log, const std::string& prefix) {
  // Counts entries by prefix. "modify complete" does not match the plain "modify " entries.
  return static_cast<size_t>(
      std::count_if(log.begin(), log.end(), [&](const std::string& entry) { return entry.starts_with(prefix); }));
}

// Typing into edit 101 of a sub-dialog, then Tab to the next field.
class SubDialogModifyTest : public qv::test::FormTest {
 protected:
  void TearDown() override {
    dialog.DestroyWindow();
    FormTest::TearDown();
  }
  std::vector<std::string> TypeAndTabOut(LPCTSTR form, int32_t subDialogId) {
    Open(dialog, form);
    dialog.ShowWindow(SW_SHOWNORMAL);
    // An id of 0 means the sub-dialog has no control id, so it is found as the dialog's first
    // child.
    const HWND sub = subDialogId ? dialog.FindChild(subDialogId)->GetSafeHwnd() : ::GetWindow(dialog.m_hWnd, GW_CHILD);
    ::SetFocus(::GetDlgItem(sub, 101));
    PumpDialog(dialog.m_hWnd);
    dialog.log.clear();
    qv::input::TypeText("7");
    PumpDialog(dialog.m_hWnd);
    EXPECT_EQ(dialog.log, std::vector<std::string>{});  // typing tells the form nothing
    qv::input::PressKey(VK_TAB);
    PumpDialog(dialog.m_hWnd);
    return dialog.log;
  }

  ModifyLogDialog dialog;
};

TEST_F(SubDialogModifyTest, LeavingAChangedChildOfANamedSubDialogCompletesTheSubDialogOnce) {
  const std::vector<std::string> log = TypeAndTabOut("S2", 200);
  // In S2 the sub-dialog has id 200. The change completes the sub-dialog exactly once, and after
  // that the form exchanges 200.
  EXPECT_EQ(CountOf(log, "modify complete"), 1u);
  const auto complete = std::find(log.begin(), log.end(), "modify complete 200");
  ASSERT_NE(complete, log.end());
  EXPECT_NE(std::find(complete, log.end(), "complete 1 200"), log.end());  // then the form's exchange of 200
}

TEST_F(SubDialogModifyTest, LeavingAChangedChildOfASubDialogWithoutIdCompletesTheChild) {
  const std::vector<std::string> log = TypeAndTabOut("S3", 0);
  // Without an id the completion names the edited child 101 itself.
  EXPECT_EQ(CountOf(log, "modify complete"), 1u);
  EXPECT_NE(std::find(log.begin(), log.end(), "modify complete 101"), log.end());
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
    // created true means the factory made a new object, which the test then deletes.
    ASSERT_EQ(GetUIClassFactory().Resolve(description, object, created), 0);
    EXPECT_TRUE(created);
    EXPECT_EQ(object->GetCreateFunction(), c.create);
    delete object;
  }
}

}  // namespace
