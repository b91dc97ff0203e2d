/*
 * Tests how focus, typing, Tab and Clear drive field changes on form F while it is shown. Each
 * edit writes into the form's log, and Focus moves the focus and empties that log. The tests check
 * the logged leave, complete and return steps, the stored values, the window focus and the form's
 * own focused field.
 */
#include <gtest/gtest.h>

#include "forms/tests/FormTest.h"
#include "platform/win32/Input.h"

namespace {

using qv::test::DataDialog;

// Form F: edits 101 to 105, of which 102 to 104 are return fields; OnReturnField(3)
// answers 5.
class FieldFocusTest : public qv::test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Open(dialog);
    dialog.ShowWindow(SW_SHOWNORMAL);
    // All five edits log into the form's log, so their leave and complete steps appear in one
    // ordered list.
    for (int32_t id = 101; id <= 105; ++id) Field(dialog, id).log = &dialog.log;
    Focus(101);  // no return field, so leaving it moves nowhere
  }
  void TearDown() override {
    dialog.DestroyWindow();
    FormTest::TearDown();
  }

  void Focus(int32_t ctrlId) {
    ::SetFocus(Item(ctrlId));
    PumpDialog(dialog.m_hWnd);
    dialog.log.clear();
  }
  HWND Item(int32_t ctrlId) const { return ::GetDlgItem(dialog.m_hWnd, ctrlId); }
  // The form's own record of its current field, kept apart from the window focus.
  HWND FocusedField() { return dialog.GetImpl().focusedField; }

  DataDialog dialog;
};

TEST_F(FieldFocusTest, TypingMarksTheFieldAndMakesItTheFormsFieldAtOnce) {
  Focus(103);
  // Cleared so the test can see that typing sets it again.
  dialog.GetImpl().focusedField = nullptr;
  qv::input::TypeText("7");
  PumpDialog(dialog.m_hWnd);
  qv::test::TestEdit& field = Field(dialog, 103);
  EXPECT_TRUE(field.TestUIFlags(kUIModified));
  EXPECT_TRUE(field.TestUIFlags(kUIDirty));
  EXPECT_EQ(field.GetFieldState(), 2);
  EXPECT_EQ(FocusedField(), Item(103));
}

TEST_F(FieldFocusTest, TabOutOfAChangedReturnFieldCommitsItAndMovesToTheFieldTheFormNames) {
  Focus(103);
  qv::input::TypeText("7");
  qv::input::PressKey(VK_TAB);
  PumpDialog(dialog.m_hWnd);
  // Tab commits 103 and reloads the form, and return field 3 answers 5. Edit 104 logs a leave as
  // the focus passes it, and the focus ends on 105.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"leave 103", "complete 1 103", "complete 0 0", "return 3",
                                                  "leave 104"}));
  EXPECT_EQ(dialog.Value(103).GetText(), "7");
  EXPECT_FALSE(Field(dialog, 103).TestUIFlags(kUIDirty));
  EXPECT_EQ(dialog.GetPendingReturnField(), 0);  // the move of 104 was dropped
  EXPECT_EQ(::GetFocus(), Item(105));
  EXPECT_EQ(FocusedField(), Item(105));
}

TEST_F(FieldFocusTest, ARefusedValueKeepsTheFocusInItsField) {
  Focus(102);
  qv::input::TypeText("x");
  qv::input::PressKey(VK_TAB);
  PumpDialog(dialog.m_hWnd);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Keine ganze Zahl"}));
  EXPECT_EQ(::GetFocus(), Item(102));
  // The refused "x" stays selected as the single character from 0 to 1.
  EXPECT_EQ(::SendMessage(Item(102), EM_GETSEL, 0, 0), MAKELONG(0, 1));
  EXPECT_EQ(FocusedField(), Item(102));
  EXPECT_TRUE(dialog.Value(102).IsEmpty());
  EXPECT_TRUE(dialog.returnCalls.empty());
}

TEST_F(FieldFocusTest, ClearEmptiesTheFieldAndCommitsTheEmptyValue) {
  dialog.Value(101).SetText("5");
  dialog.Value(101).SetStatus(2);
  dialog.UpdateData(FALSE, 0);
  dialog.log.clear();
  // With 101 focused, Clear empties it and commits at once, which resets its state to 0.
  qv::input::PressKey(VK_CLEAR);
  PumpDialog(dialog.m_hWnd);
  EXPECT_EQ(TextOf(dialog, 101), "");
  EXPECT_EQ(Field(dialog, 101).GetFieldState(), 0);
  EXPECT_TRUE(dialog.Value(101).IsEmpty());
  EXPECT_EQ(dialog.log.front(), "complete 1 101");
}

}  // namespace
