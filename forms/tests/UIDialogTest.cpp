/*
 * Tests modal forms run with RunFormModal, the layout of the Probe form, and the routing of status
 * texts. ModalFormTest sets whenShown to a callback that acts on the shown form: it types into
 * edit 102 and presses a key, or it calls EndForm, or it destroys the window. Run returns the
 * form's answer, and the tests then check the stored value of 102, the box texts and the owner's
 * enabled state. ProbeFormTest opens Probe without running it and compares the client size and
 * member rectangles before and after a resize. StatusTextTest checks that WM_SETMESSAGESTRING
 * reaches the form's status bar child.
 */
#include "forms/UIDialog.h"

#include <gtest/gtest.h>

#include "forms/tests/FormTest.h"
#include "platform/mfc/FrameworkIds.h"
#include "platform/win32/Input.h"

namespace {

using qv::test::DataDialog;

class ModalFormTest : public qv::test::FormTest {
 protected:
  ModalFormTest() {
    dialog.firstBound = 102;  // 101 is the static "Name"
    // The stored 7 is what must survive when a run saves nothing.
    dialog.Value(102).SetText("7");
  }

  // Without an owner handle the form is run with no owner window.
  int Run(HWND owner = nullptr) { return dialog.RunFormModal("Probe", owner ? CWnd::FromHandle(owner) : nullptr); }

  // Types into the edit 102 of the shown form, then presses the key (0: none).
  static void TypeIn102(DataDialog& shown, const char* text, UINT key) {
    FocusAndSelect(::GetDlgItem(shown.m_hWnd, 102), TRUE);
    qv::input::TypeText(text);
    if (key) qv::input::PressKey(key);
    // Pumps the form's messages so the typing and the key are handled before the callback goes on.
    PumpDialog(shown.m_hWnd);
  }

  DataDialog dialog;
};

TEST_F(ModalFormTest, EnterSavesTheFieldsAndAnswersOne) {
  // Return saves and ends the run with answer 1, and the window is gone once Run returns.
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
    // The close box is imitated by sending SC_CLOSE directly to the form.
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
  // Destroying the window without EndForm makes Run answer 0.
  EXPECT_EQ(Run(), 0);
}

TEST_F(ModalFormTest, AFieldThatCannotBeReadKeepsTheFormOpenWithItsTextSelected) {
  int focus = 0;
  DWORD selection = 0;
  dialog.whenShown = [&](DataDialog& shown) {
    // The unreadable "4x" keeps the form open, so the callback still finds 102 focused and must
    // end the run itself.
    TypeIn102(shown, "4x", VK_RETURN);
    focus = ::GetDlgCtrlID(::GetFocus());
    selection = static_cast<DWORD>(::SendMessage(::GetFocus(), EM_GETSEL, 0, 0));
    shown.EndForm(2);
  };
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(focus, 102);
  // The selection covers both typed characters: start 0 and end 2 packed into one value.
  EXPECT_EQ(selection, static_cast<DWORD>(MAKELONG(0, 2)));
  EXPECT_EQ(dialog.Value(102).GetText(), "7");
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{"Keine ganze Zahl"}));
}

TEST_F(ModalFormTest, Command97SavesTheFieldsAndKeepsTheFormOpen) {
  bool open = false;
  dialog.whenShown = [&](DataDialog& shown) {
    TypeIn102(shown, "42", 0);
    // Command 97 saves without ending the run, so ContinueModal still answers true afterwards.
    shown.SendMessage(WM_COMMAND, 97, 0);
    open = ::IsWindow(shown.m_hWnd) && shown.ContinueModal();
    shown.EndForm(2);
  };
  EXPECT_EQ(Run(), 2);
  EXPECT_TRUE(open);
  EXPECT_EQ(dialog.Value(102).GetText(), "42");
}

TEST_F(ModalFormTest, AMissingFormAnswersTwoWithoutAWindow) {
  // There is no form named "Fehlt", so no window is made and an error box is the only output.
  EXPECT_EQ(dialog.RunFormModal("Fehlt", nullptr), 2);
  EXPECT_EQ(dialog.m_hWnd, nullptr);
  EXPECT_EQ(BoxTexts(), (std::vector<std::string>{
                            "Die ZAN-Resource 'Fehlt' fehlt.\nDas Programm ist vermutlich nicht korrekt installiert."}));
}

TEST_F(ModalFormTest, AnEnabledOwnerIsDisabledForTheRunAndADisabledOneStaysDisabled) {
  const HWND owner = MakeTopLevel();
  bool enabledDuringRun = true;
  dialog.whenShown = [&](DataDialog& shown) {
    // Taken while the form is shown: the owner is disabled for the run and enabled again when Run
    // returns.
    enabledDuringRun = ::IsWindowEnabled(owner);
    shown.EndForm(2);
  };
  Run(owner);
  EXPECT_FALSE(enabledDuringRun);
  EXPECT_TRUE(::IsWindowEnabled(owner));

  ::EnableWindow(owner, FALSE);
  dialog.whenShown = [](DataDialog& shown) { shown.EndForm(2); };
  // An owner that was already disabled before the run stays disabled after it.
  Run(owner);
  EXPECT_FALSE(::IsWindowEnabled(owner));
}

}  // namespace

namespace {

class ProbeFormTest : public qv::test::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    Open(dialog, "Probe");
  }
  void TearDown() override {
    dialog.DestroyWindow();
    FormTest::TearDown();
  }

  std::string ClientRectOf(int32_t ctrlId) const {
    RECT rect;
    const HWND item = ::GetDlgItem(dialog.m_hWnd, ctrlId);
    ::GetWindowRect(item, &rect);
    ::MapWindowPoints(nullptr, dialog.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    // Rectangles are given as (left,top,right,bottom) in the form's client coordinates.
    return "(" + std::to_string(rect.left) + "," + std::to_string(rect.top) + "," + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom) + ")";
  }
  // Static 101, edit 102 and child 1 of the Probe form, in that order.
  std::vector<std::string> Members() const { return {ClientRectOf(101), ClientRectOf(102), ClientRectOf(1)}; }
  SIZE ClientSize() const {
    RECT client;
    ::GetClientRect(dialog.m_hWnd, &client);
    return {client.right, client.bottom};
  }

  DataDialog dialog;
};

TEST_F(ProbeFormTest, TheFormIsMadeAtItsNaturalSizeWithItsMembersInTheGrid) {
  EXPECT_EQ(ClientSize().cx, 132);
  EXPECT_EQ(ClientSize().cy, 72);
  EXPECT_EQ(Members(), (std::vector<std::string>{"(10,14,38,27)", "(42,10,122,30)", "(16,34,116,62)"}));
  CString title;
  dialog.GetWindowText(title);
  EXPECT_EQ(title, "Test");
  EXPECT_FALSE(dialog.GetStyle() & WS_VISIBLE);
}

TEST_F(ProbeFormTest, ResizingLaysTheMembersOutAgainAndTheFirstSizeMovesNothing) {
  dialog.ShowWindow(SW_SHOWNORMAL);
  // The first size message reports the size the form already has, so nothing moves.
  dialog.SendMessage(WM_SIZE, SIZE_RESTORED, MAKELPARAM(132, 72));
  EXPECT_EQ(Members(), (std::vector<std::string>{"(10,14,38,27)", "(42,10,122,30)", "(16,34,116,62)"}));
  RECT window;
  dialog.GetWindowRect(&window);
  // Making the window 20 pixels wider widens the client area from 132 to 152.
  dialog.SetWindowPos(nullptr, 0, 0, window.right - window.left + 20, window.bottom - window.top,
                      SWP_NOMOVE | SWP_NOZORDER);
  ASSERT_EQ(ClientSize().cx, 152);
  // Edit 102 moves right by 5 and grows by 15, child 1 moves right by 10 at the same width, and
  // the static stays put.
  EXPECT_EQ(Members(), (std::vector<std::string>{"(10,14,38,27)", "(47,10,142,30)", "(26,34,126,62)"}));
}

}  // namespace

namespace {

class StatusTextTest : public qv::test::FormTest {};

TEST_F(StatusTextTest, AFormPutsStatusTextsIntoItsStatusBar) {
  DataDialog dialog;
  Open(dialog, "Probe");
  // The form finds its status bar as the child with the id AFX_IDW_STATUS_BAR.
  const HWND bar = MakeChild(dialog.m_hWnd, AFX_IDW_STATUS_BAR);
  dialog.SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>("Bereit"));
  CString text;
  CWnd::FromHandle(bar)->GetWindowText(text);
  EXPECT_EQ(text, "Bereit");
  dialog.DestroyWindow();
}

}  // namespace
