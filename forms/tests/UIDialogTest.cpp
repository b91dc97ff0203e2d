#include "forms/UIDialog.h"

#include <gtest/gtest.h>

#include "forms/tests/FormTest.h"
#include "platform/win32/Input.h"

namespace {

using qv::test::DataDialog;

class ModalFormTest : public qv::test::FormTest {
 protected:
  ModalFormTest() { dialog.Value(102).SetText("7"); }

  int Run(HWND owner = nullptr) { return dialog.RunFormModal("Probe", owner ? CWnd::FromHandle(owner) : nullptr); }

  // Types into the edit 102 of the shown form, then presses the key (0: none).
  static void TypeIn102(DataDialog& shown, const char* text, UINT key) {
    FocusAndSelect(::GetDlgItem(shown.m_hWnd, 102), TRUE);
    qv::input::TypeText(text);
    if (key) qv::input::PressKey(key);
    PumpDialog(shown.m_hWnd);
  }

  DataDialog dialog;
};

TEST_F(ModalFormTest, EnterSavesTheFieldsAndAnswersOne) {
  dialog.whenShown = [](DataDialog& shown) { TypeIn102(shown, "42", VK_RETURN); };
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(dialog.Value(102).GetText(), "42");
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(ModalFormTest, EscapeAndTheCloseBoxAnswerTwoAndSaveNothing) {
  dialog.whenShown = [](DataDialog& shown) { TypeIn102(shown, "42", VK_ESCAPE); };
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(dialog.Value(102).GetText(), "7");

  dialog.whenShown = [](DataDialog& shown) {
    TypeIn102(shown, "42", 0);
    shown.SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  };
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(dialog.Value(102).GetText(), "7");
  EXPECT_EQ(dialog.m_hWnd, nullptr);
}

TEST_F(ModalFormTest, EndFormGivesItsResultAndADestroyedWindowZero) {
  dialog.whenShown = [](DataDialog& shown) { shown.EndForm(7); };
  EXPECT_EQ(Run(), 7);
  dialog.whenShown = [](DataDialog& shown) { shown.DestroyWindow(); };
  EXPECT_EQ(Run(), 0);
}

TEST_F(ModalFormTest, AFieldThatCannotBeReadKeepsTheFormOpenWithItsTextSelected) {
  int focus = 0;
  DWORD selection = 0;
  dialog.whenShown = [&](DataDialog& shown) {
    TypeIn102(shown, "4x", VK_RETURN);
    focus = ::GetDlgCtrlID(::GetFocus());
    selection = static_cast<DWORD>(::SendMessage(::GetFocus(), EM_GETSEL, 0, 0));
    shown.EndForm(2);
  };
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(focus, 102);
  EXPECT_EQ(selection, static_cast<DWORD>(MAKELONG(0, 2)));
  EXPECT_EQ(dialog.Value(102).GetText(), "7");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Keine ganze Zahl"}));
}

TEST_F(ModalFormTest, Command97SavesTheFieldsAndKeepsTheFormOpen) {
  bool open = false;
  dialog.whenShown = [&](DataDialog& shown) {
    TypeIn102(shown, "42", 0);
    shown.SendMessage(WM_COMMAND, 97, 0);
    open = ::IsWindow(shown.m_hWnd) && shown.ContinueModal();
    shown.EndForm(2);
  };
  EXPECT_EQ(Run(), 2);
  EXPECT_TRUE(open);
  EXPECT_EQ(dialog.Value(102).GetText(), "42");
}

TEST_F(ModalFormTest, AMissingFormAnswersTwoWithoutAWindow) {
  EXPECT_EQ(dialog.RunFormModal("Fehlt", nullptr), 2);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "Die ZAN-Resource 'Fehlt' fehlt.\nDas Programm ist vermutlich nicht korrekt installiert."}));
}

TEST_F(ModalFormTest, AnEnabledOwnerIsDisabledForTheRunAndADisabledOneStaysDisabled) {
  const HWND owner = MakeTopLevel();
  bool enabledDuringRun = true;
  dialog.whenShown = [&](DataDialog& shown) {
    enabledDuringRun = ::IsWindowEnabled(owner);
    shown.EndForm(2);
  };
  Run(owner);
  EXPECT_FALSE(enabledDuringRun);
  EXPECT_TRUE(::IsWindowEnabled(owner));

  ::EnableWindow(owner, FALSE);
  dialog.whenShown = [](DataDialog& shown) { shown.EndForm(2); };
  Run(owner);
  EXPECT_FALSE(::IsWindowEnabled(owner));
}

}  // namespace
