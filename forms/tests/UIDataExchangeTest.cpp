/*
 * Tests of form data exchange on a DataDialog opened by the FormTest fixture. They cover loading
 * values with their states into the edits, saving typed text back with its completion notices,
 * refusing unreadable input, the typed child accessors and the access modes. Each test starts from
 * an open form with an empty log. It writes stored values through Value or types through
 * SetWindowText, then calls UpdateData with FALSE to load or TRUE to save. Afterwards it checks
 * the window texts, field states, stored values, the log, and the message calls recorded in box
 * and status.
 */
#include "forms/UIDataExchange.h"

#include <gtest/gtest.h>

#include <array>

#include "forms/tests/FormTest.h"
#include "platform/mfc/ThreadState.h"

namespace {

using qv::test::DataDialog;

class DataExchangeTest : public qv::test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Open(dialog);
    // The log is emptied after opening, so each test sees only the completions it causes itself.
    dialog.log.clear();
  }
  void TearDown() override {
    // The form's window is destroyed before the base fixture tears down, so it does not outlive
    // the fixture's setup.
    dialog.DestroyWindow();
    FormTest::TearDown();
  }

  // Sets the stored value and its state directly without touching the edit; a later
  // UpdateData(FALSE) shows them.
  void Load(int32_t ctrlId, const char* text, int32_t state) {
    dialog.Value(ctrlId).SetText(text);
    dialog.Value(ctrlId).SetStatus(state);
  }
  // Puts text straight into the edit as if typed, leaving the stored value alone until a save.
  void Type(int32_t ctrlId, const char* text) { ::SetWindowText(::GetDlgItem(dialog.m_hWnd, ctrlId), text); }

  DataDialog dialog;
};

TEST_F(DataExchangeTest, LoadingWritesValueAndStateWithoutChangeNotifications) {
  Load(101, "5", 2);
  EXPECT_EQ(dialog.UpdateData(FALSE, 0), 0);
  EXPECT_EQ(TextOf(dialog, 101), "5");
  EXPECT_EQ(Field(dialog, 101).GetFieldState(), 2);
  EXPECT_FALSE(Field(dialog, 101).TestUIFlags(kUIDirty | kUIModified));  // no EN_CHANGE reached the form
}

TEST_F(DataExchangeTest, SavingStoresTheValueWithItsStateAndReportsCompletion) {
  Type(101, "12");
  EXPECT_EQ(dialog.UpdateData(TRUE, 0), 0);
  EXPECT_EQ(dialog.Value(101).GetText(), "12");
  EXPECT_EQ(dialog.Value(101).GetStatus(), 2);
  EXPECT_TRUE(dialog.TestUIFlags(kUIGlobalExchangeSucceeded));
  // Leaving the typed field commits it and reloads the form before the whole form is saved.
  EXPECT_EQ(dialog.log, (std::vector<std::string>{"complete 1 101", "complete 0 0", "complete 1 0"}));
  EXPECT_EQ(dialog.nestedAnswer, 1);  // an exchange of a window whose exchange runs
}

TEST_F(DataExchangeTest, ARefusedValueFailsTheSaveAndRestoresEverything) {
  Load(101, "5", 0);
  dialog.UpdateData(FALSE, 0);
  Type(101, "1x");
  // The lockout window is taken before the failing save so the test can check that it is put back
  // afterwards.
  const HWND lockout = AfxGetThreadState()->m_hLockoutNotifyWindow;
  // The typed "1x" is not a whole number, so the save answers -1 and the integer error appears in
  // a box.
  EXPECT_EQ(dialog.UpdateData(TRUE, 0), -1);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Keine ganze Zahl"}));
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(dialog.Value(101).GetText(), "5");
  EXPECT_EQ(AfxGetThreadState()->m_hLockoutNotifyWindow, lockout);
  EXPECT_EQ(GetExchangeDepth(), 0);
  EXPECT_FALSE(dialog.TestUIFlags(kUIGlobalExchangeSucceeded));
  EXPECT_EQ(dialog.UpdateData(FALSE, 0), 0);  // the exchange guard was lifted
}

TEST_F(DataExchangeTest, SavingTheFormWhileTheCurrentFieldRefusesToBeLeftExchangesNothing) {
  Load(101, "5", 0);
  dialog.UpdateData(FALSE, 0);
  Type(101, "1x");  // Modify makes 101 the current field
  dialog.log.clear();
  // Because the current field cannot be left, the form's exchange never starts and no completion
  // is logged.
  EXPECT_EQ(dialog.UpdateData(TRUE, 0), -1);
  EXPECT_TRUE(dialog.log.empty());  // no exchange completed
  EXPECT_EQ(dialog.Value(101).GetText(), "5");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Keine ganze Zahl"}));
}

TEST_F(DataExchangeTest, AWarningIsShownOnTheStatusLineAndTheValueStored) {
  Load(101, "12", 0);
  dialog.UpdateData(FALSE, 0);
  // Blanking the stored value and setting validation to 1 turns the save into a warning on the
  // status line; the field's 12 is stored back and no box appears.
  dialog.Value(101).SetText("");
  Field(dialog, 101).validation = 1;
  EXPECT_EQ(dialog.UpdateData(TRUE, 0), 0);
  EXPECT_EQ(dialog.Value(101).GetText(), "12");
  ASSERT_EQ(status.calls.size(), 1u);
  EXPECT_EQ(status.calls[0].kind, MSG_STATUSLINE);
  EXPECT_EQ(status.calls[0].channel, MSGCHANNEL_STATUS);
  EXPECT_TRUE(box.calls.empty());
}

TEST_F(DataExchangeTest, InputErrorsAreReportedOnTheStatusLineAndAcknowledgedInABox) {
  Type(101, "1x");
  int32_t number = 77;
  // The unreadable text gives code 6, and the target keeps its 77.
  EXPECT_EQ(dialog.GetChildLong(1, number), 6);
  EXPECT_EQ(number, 77);
  dialog.AcknowledgeInputError(6);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ACK);
  EXPECT_EQ(box.calls[0].choices, "&OK");
  dialog.ReportInputError(6);
  ASSERT_EQ(status.calls.size(), 1u);
  EXPECT_EQ(status.calls[0].channel, MSGCHANNEL_STATUS);
  EXPECT_EQ(status.calls[0].text, "Keine ganze Zahl");
}

TEST_F(DataExchangeTest, TypedAccessorsFollowTheDeclaredFieldType) {
  int32_t number = 5;
  EXPECT_EQ(dialog.GetChildLong(7, number), -1);  // empty type 32
  EXPECT_EQ(number, 0);
  number = 5;
  EXPECT_EQ(dialog.GetChildLong(6, number), 0);  // type 24
  EXPECT_EQ(number, 5);
  dialog.SetChildLong(1, 42);
  EXPECT_EQ(dialog.GetChildLong(1, number), 0);
  EXPECT_EQ(number, 42);

  dialog.SetChildBool(1, TRUE);  // type 6, not 5: an empty value
  EXPECT_EQ(TextOf(dialog, 101), "");

  dialog.SetChildString(6, "0123456789abc");
  // The value is cut to ten characters; GetChildTextBuffer then fills the five-char buffer with
  // four characters and its terminator.
  EXPECT_EQ(TextOf(dialog, 106), "0123456789");
  std::array<char, 5> buffer{};
  EXPECT_EQ(dialog.GetChildTextBuffer(6, buffer), 0);
  EXPECT_STREQ(buffer.data(), "0123");
  CString text;
  EXPECT_EQ(dialog.GetChildString(6, text), 0);
  EXPECT_EQ(text, "0123456789");
  dialog.ClearChild(6);
  EXPECT_EQ(dialog.GetChildString(6, text), -1);
  EXPECT_EQ(text, "");

  dialog.SetChildMoney(7, 2500000000);
  // Money is given in hundredths and shown with two decimals, so 2500000000 gives 25000000.00 and
  // -5 gives -0.05.
  EXPECT_EQ(TextOf(dialog, 107), "25000000.00");
  dialog.SetChildMoney(7, -5);
  EXPECT_EQ(TextOf(dialog, 107), "-0.05");
  dialog.SetChildMoney(6, 100);  // type 24: an empty value
  EXPECT_EQ(TextOf(dialog, 106), "");

  dialog.SetChildBetrag(8, CBetrag(150, CBetrag::kEuro));
  EXPECT_EQ(TextOf(dialog, 108), "1.50 \x80");
  CBetrag amount(99);
  EXPECT_EQ(dialog.GetChildBetrag(7, amount), 0);  // type 32: left alone
  EXPECT_EQ(amount.GetAmount(), 99);

  dialog.SetChildNumber(1, 9);
  // SetChildNumber also leaves the field in state 3.
  EXPECT_EQ(Field(dialog, 101).GetFieldState(), 3);
  EXPECT_EQ(dialog.GetChildLong(99, number), 1);  // no such child
}

TEST_F(DataExchangeTest, TheAccessModeAndAStateSixValueDisableFieldsIndependently) {
  dialog.SetChildAccess(2, 2);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 102)));
  Type(101, "3");
  Field(dialog, 101).NotifyChild(kNotifyModifyComplete);  // commits 101 and reloads the form
  EXPECT_EQ(dialog.Value(101).GetText(), "3");
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 102)));
  EXPECT_TRUE(Field(dialog, 102).TestUIFlags(kUIDisabled));

  // State 6 disables the field whatever its access mode; reloading it with state 0 enables it
  // again.
  Load(103, "1", 6);
  dialog.UpdateData(FALSE, 0);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 103)));
  Load(103, "1", 0);
  dialog.UpdateData(FALSE, 0);
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 103)));

  dialog.SetChildAccess(3, 2);
  Load(103, "1", 6);
  dialog.UpdateData(FALSE, 0);
  dialog.SetChildAccess(3, 1);  // the state still disables it
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dialog.m_hWnd, 103)));
}

}  // namespace
