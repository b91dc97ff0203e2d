/*
 * Checks how the standard edit, button and combo box controls behave inside a dialog built from a
 * template: Tab order, Enter, Escape and Space, dropped combo lists, multi-line edits, hidden
 * focus and radio-button tab stops. MakeDialog builds two edits and OK/Cancel, lets a test append
 * items, pumps the creation messages and clears the log, so each check sees only what its own keys
 * and calls cause. Keys injected with qv::input take effect only once the dialog is pumped, and
 * results are read from the focus, the log or the notification codes sent to D.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/win32/tests/support/ControlTest.h"
#include "TemplateWriter.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/StandardControls.h"

namespace {

using qv::test::TemplateWriter;
using Lines = std::vector<std::string>;

// The standard controls in a dialog made from a template.
class ControlDialogTest : public qv::test::ControlTest {
 protected:
  // D with edits E1 (101), E2 (102), OK (1, default) and Cancel (2), and the given
  // items after them.
  HWND MakeDialog(const std::function<void(TemplateWriter&)>& more = {}) {
    // The dialog comes up with E1, its first tab stop, holding the focus, which the first test
    // relies on.
    TemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 200, 120, "D");
    writer.Item("Edit", "eins", 101, WS_TABSTOP, 5, 5, 80, 12)
        .Item("Edit", "zwei", 102, WS_TABSTOP, 5, 20, 80, 12)
        .Item("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 100, 50, 14)
        .Item("Button", "Abbrechen", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 60, 100, 50, 14);
    // Extra items are written after Cancel, so they come last in the tab order and Tab from them
    // wraps back to E1.
    if (more) more(writer);
    const HWND dialog = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
    // Ids 103 and 110 are named whether or not a test adds them, so their notifications read by
    // code name in CodesTo.
    for (int id : {101, 102, 103}) NameCodesOf(id, WC_EDIT);
    for (int id : {IDOK, IDCANCEL}) NameCodesOf(id, WC_BUTTON);
    NameCodesOf(110, WC_COMBOBOX);
    // Pumping before ClearLog lets the creation and first focus messages run out.
    Pump(dialog);
    ClearLog();
    return dialog;
  }

  // Drops the combo box 110 with the keyboard, so that the next key goes to it.
  void DropCombo(HWND dialog) {
    // The combo box must hold the focus for F4 to open its list.
    SetFocus(GetDlgItem(dialog, 110));
    qv::input::PressKey(VK_F4);
    Pump(dialog);
    // CB_GETDROPPEDSTATE is nonzero only while the list is open.
    ASSERT_TRUE(SendDlgItemMessage(dialog, 110, CB_GETDROPPEDSTATE, 0, 0));
    ClearLog();
  }
};

void AddCombo(TemplateWriter& writer, DWORD kind) {
  // The height of 60 covers the dropped list as well as the closed box; kind picks a drop-down
  // list or a drop-down with an edit.
  writer.Item("ComboBox", "", 110, WS_TABSTOP | kind, 5, 40, 80, 60);
}

void FillCombo(HWND dialog) {
  // Three items give the open list something to select, so Enter can end the selection with
  // CBN_SELENDOK.
  for (const char* item : {"Anna", "Bert", "Carl"})
    SendDlgItemMessage(dialog, 110, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
}

TEST_F(ControlDialogTest, TabMovesToTheNextEditWithItsTextSelected) {
  const HWND dialog = MakeDialog();
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));
  qv::input::PressKey(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
  // MAKELRESULT(0, 4) is a selection from 0 to 4, all four characters of zwei.
  EXPECT_EQ(SendDlgItemMessage(dialog, 102, EM_GETSEL, 0, 0), MAKELRESULT(0, 4));
}

TEST_F(ControlDialogTest, EnterEscapeAndTheCloseBoxGiveOkAndCancel) {
  const HWND dialog = MakeDialog();
  qv::input::PressKey(VK_RETURN);
  qv::input::PressKey(VK_ESCAPE);
  Pump(dialog);
  // The close box comes as SC_CLOSE and ends in the same IDCANCEL command that Escape gave.
  SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  Pump(dialog);
  EXPECT_EQ(NamedLog({WM_COMMAND}),
            (Lines{"D COMMAND(1 BN_CLICKED)", "D COMMAND(2 BN_CLICKED)", "D COMMAND(2 BN_CLICKED)"}));
  ClearLog();
  SetFocus(GetDlgItem(dialog, IDCANCEL));  // Space clicks the button with the focus
  ClearLog();
  // Space is handled by the focused button, which reports its click as an IDCANCEL command.
  qv::input::PressKey(VK_SPACE);
  Pump(dialog);
  EXPECT_EQ(NamedLog({WM_COMMAND}), (Lines{"  D COMMAND(2 BN_CLICKED)"}));
}

TEST_F(ControlDialogTest, AnEditWantingTabGetsTheKeyAndKeepsTheFocus) {
  const HWND dialog = MakeDialog();
  const HWND first = GetDlgItem(dialog, 101);
  // Only E1 answers DLGC_WANTTAB, so the dialog manager leaves Tab to it instead of moving the
  // focus.
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (window == first && message == WM_GETDLGCODE) return DLGC_WANTTAB | DLGC_WANTCHARS | DLGC_HASSETSEL;
    return std::nullopt;
  };
  qv::input::PressKey(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), first);
  EXPECT_EQ(Log({WM_KEYDOWN}), (Lines{"eins KEYDOWN"}));
}

TEST_F(ControlDialogTest, EscapeAndEnterCloseADroppedComboInsteadOfTheDialog) {
  // Each kind gets a dialog of its own, destroyed at the end of its pass.
  for (DWORD kind : {CBS_DROPDOWNLIST, CBS_DROPDOWN}) {
    const HWND dialog = MakeDialog([&](TemplateWriter& writer) { AddCombo(writer, kind); });
    FillCombo(dialog);
    DropCombo(dialog);
    // With the list open the combo box takes Escape itself: the selection is cancelled, the list
    // closes and D gets no IDCANCEL.
    qv::input::PressKey(VK_ESCAPE);
    Pump(dialog);
    EXPECT_EQ(CodesTo("D"), (Lines{"CBN_SELENDCANCEL", "CBN_CLOSEUP"})) << kind;
    DropCombo(dialog);
    // Enter likewise confirms the selection and closes the list without clicking OK.
    qv::input::PressKey(VK_RETURN);
    Pump(dialog);
    EXPECT_EQ(CodesTo("D"), (Lines{"CBN_SELENDOK", "CBN_CLOSEUP"})) << kind;
    // Drops the Enter's codes so the next check sees only the Escape's.
    ClearLog();
    qv::input::PressKey(VK_ESCAPE);  // closed: the dialog's again
    Pump(dialog);
    EXPECT_EQ(CodesTo("D"), (Lines{"BN_CLICKED"})) << kind;
    DestroyWindow(dialog);
  }
}

TEST_F(ControlDialogTest, TabLeavesAComboBoxsEditForTheControlAfterTheComboBox) {
  const HWND dialog = MakeDialog([](TemplateWriter& writer) { AddCombo(writer, CBS_DROPDOWN); });
  const HWND combo = GetDlgItem(dialog, 110);
  // For CBS_DROPDOWN the focus lands in the combo box's edit child, as the next check confirms.
  SetFocus(combo);
  EXPECT_EQ(GetParent(GetFocus()), combo);
  // Tab from that edit counts from the combo box, so the focus moves past the combo box instead of
  // landing on it again.
  qv::input::PressKey(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));  // the combo box is the last tab stop
  SetFocus(combo);
  // Shift+Tab goes back to Cancel, the tab stop written just before the combo box.
  qv::input::PressKeyWith({VK_SHIFT}, VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, IDCANCEL));
}

TEST_F(ControlDialogTest, AMultiLineEditKeepsEnterOnlyWithWantReturnAndNeverTab) {
  // DWORD{0} gives both loop values one type; with 0 the edit has no ES_WANTRETURN.
  for (DWORD wantReturn : {DWORD{0}, ES_WANTRETURN}) {
    const HWND dialog = MakeDialog([&](TemplateWriter& writer) {
      writer.Item("Edit", "", 103, WS_TABSTOP | ES_MULTILINE | wantReturn, 5, 60, 80, 30);
    });
    const HWND multi = GetDlgItem(dialog, 103);
    SetFocus(multi);
    // Drops SetFocus's notifications so CodesTo shows only what Enter causes.
    ClearLog();
    qv::input::PressKey(VK_RETURN);
    Pump(dialog);
    EXPECT_EQ(qv::GetWindowTextString(multi), wantReturn ? "\r\n" : "");
    // Without ES_WANTRETURN the default button takes the focus, then Enter.
    EXPECT_EQ(CodesTo("D"), wantReturn ? (Lines{"EN_UPDATE", "EN_CHANGE"}) : (Lines{"EN_KILLFOCUS", "BN_CLICKED"}));
    SetFocus(multi);
    // Tab is never kept by the multi-line edit, with or without ES_WANTRETURN.
    qv::input::PressKey(VK_TAB);
    Pump(dialog);
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 101));  // wrapped round to the first tab stop
    DestroyWindow(dialog);
  }
}

TEST_F(ControlDialogTest, APostedTabCharacterIsNotTypedIntoAMultiLineEditOfADialog) {
  const HWND dialog = MakeDialog([&](TemplateWriter& writer) {
    writer.Item("Edit", "", 103, WS_TABSTOP | ES_MULTILINE, 5, 60, 80, 30);
  });
  const HWND multi = GetDlgItem(dialog, 103);
  SetFocus(multi);
  // Both characters are posted straight to the edit, so no key passes the dialog manager; the tab
  // is still dropped while the x after it is typed.
  PostMessage(multi, WM_CHAR, '\t', 0);
  PostMessage(multi, WM_CHAR, 'x', 0);
  Pump(dialog);
  EXPECT_EQ(qv::GetWindowTextString(multi), "x");
  // Outside a dialog the same edit types it.
  const HWND plain = Control("Edit", "P", WS_CHILD | WS_VISIBLE | ES_MULTILINE, MakeWindow("W", WS_POPUP | WS_VISIBLE),
                             1);
  PostMessage(plain, WM_CHAR, '\t', 0);
  Pump();
  EXPECT_EQ(qv::GetWindowTextString(plain), "\t");
}

// M, a multi-line edit, is the first tab stop of the modal dialog D; OK ends it
// with IDOK, Cancel and WM_CLOSE with IDCANCEL.
INT_PTR EndsWithTheButton(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  // TRUE lets the dialog manager give the focus to the first tab stop, M.
  if (message == WM_INITDIALOG) return TRUE;
  // The dialog ends with the button's id as its result.
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    return EndDialog(dialog, LOWORD(wParam));
  return FALSE;
}

INT_PTR RunMultiLineDialog() {
  TemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU, 200, 120, "D");
  writer.Item("Edit", "M", 103, WS_TABSTOP | ES_MULTILINE, 5, 5, 80, 30)
      .Item("Button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 100, 50, 14)
      .Item("Button", "Abbrechen", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 60, 100, 50, 14);
  // The loop runs until EndDialog; keys pressed before this call wait in the queue and are read
  // inside it.
  return DialogBoxIndirectParam(nullptr, writer.Get(), nullptr, EndsWithTheButton, 0);
}

TEST_F(ControlDialogTest, EscapeInAMultiLineEditOfAModalDialogReachesTheDialogAsClose) {
  qv::input::PressKey(VK_ESCAPE);
  // COMMAND(103 256) is M's EN_SETFOCUS at the start; M KEYDOWN before D CLOSE shows the edit
  // turned Escape into the close, whose default handling sends IDCANCEL with code 0.
  EXPECT_EQ(RunMultiLineDialog(), IDCANCEL);
  // The close comes while the field still has the focus (EN_KILLFOCUS, 512, only as the dialog goes).
  EXPECT_EQ(Log({WM_KEYDOWN, WM_CLOSE, WM_COMMAND}),
            (Lines{"    D COMMAND(103 256)", "M KEYDOWN", "D CLOSE", "D COMMAND(2 0)", "  D COMMAND(103 512)"}));
}

TEST_F(ControlDialogTest, EnterInAMultiLineEditOfAModalDialogFocusesTheDefaultButtonBeforeOk) {
  qv::input::PressKey(VK_RETURN);
  // OK's command, code 0, comes after the focus move, and the procedure ends the dialog with IDOK.
  EXPECT_EQ(RunMultiLineDialog(), IDOK);
  // The field loses the focus (EN_KILLFOCUS, 512) to OK inside the key, before the command.
  EXPECT_EQ(Log({WM_KEYDOWN, WM_KILLFOCUS, WM_SETFOCUS, WM_COMMAND}),
            (Lines{"  M SETFOCUS(0)", "    D COMMAND(103 256)", "M KEYDOWN", "    M KILLFOCUS(OK)",
                   "      D COMMAND(103 512)", "    OK SETFOCUS(M)", "D COMMAND(1 0)", "OK KILLFOCUS(0)"}));
}

TEST_F(ControlDialogTest, HidingTheFocusedControlOrItsContainerGivesTheFocusToTheParent) {
  const HWND dialog = MakeDialog();
  const HWND edit = GetDlgItem(dialog, 101);
  SetFocus(edit);
  ClearLog();
  // ShowWindow alone moves the focus; no SetFocus follows.
  ShowWindow(edit, SW_HIDE);
  EXPECT_EQ(Log({WM_SETFOCUS}), (Lines{"D SETFOCUS(eins)", "  zwei SETFOCUS(D)"}));
  // The dialog takes the focus and passes it on to its first usable tab stop.
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
  // The typed x goes to E2, so E1 keeps eins.
  qv::input::TypeText("x");
  Pump(dialog);
  EXPECT_EQ(qv::GetWindowTextString(edit), "eins");

  // The same when the edit's container is hidden by its position.
  const HWND container = MakeWindow("C", WS_CHILD | WS_VISIBLE, dialog, 200, {0, 0, 150, 80}, WS_EX_CONTROLPARENT);
  ClearLog();
  const HWND inner = Control("Edit", "E3", WS_CHILD | WS_VISIBLE | WS_TABSTOP, container, 103, {5, 5, 80, 25});
  SetFocus(inner);
  // SWP_HIDEWINDOW hides C without moving or sizing it, and the focus inside it leaves as with
  // ShowWindow.
  SetWindowPos(container, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 102));
  qv::input::TypeText("x");
  Pump(dialog);
  EXPECT_EQ(qv::GetWindowTextString(inner), "");
}

TEST_F(ControlDialogTest, CheckingARadioButtonMakesItTheGroupsTabStop) {
  const HWND dialog = MakeDialog([](TemplateWriter& writer) {
    writer.Item("Button", "R1", 120, WS_GROUP | BS_AUTORADIOBUTTON, 5, 40, 50, 10)
        .Item("Button", "R2", 121, BS_AUTORADIOBUTTON, 5, 50, 50, 10)
        .Item("Button", "R3", 122, BS_AUTORADIOBUTTON, 5, 60, 50, 10);
  });
  // Checking an auto radio button gives it WS_TABSTOP and clears the style from the rest of its
  // group; none had it in the template.
  SendDlgItemMessage(dialog, 121, BM_SETCHECK, BST_CHECKED, 0);
  for (int id : {120, 121, 122})
    EXPECT_EQ((GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & WS_TABSTOP) != 0, id == 121) << id;
  // Tab from Cancel enters the radio group at its one tab stop, the checked R2.
  SetFocus(GetDlgItem(dialog, IDCANCEL));
  qv::input::PressKey(VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 121));
  SendDlgItemMessage(dialog, 121, BM_SETCHECK, BST_UNCHECKED, 0);
  // Unchecking takes the style away again.
  EXPECT_FALSE(GetWindowLong(GetDlgItem(dialog, 121), GWL_STYLE) & WS_TABSTOP);
}

TEST_F(ControlDialogTest, ADropDownComboLeftWithItsListClosedEndsTheSelectionCancelled) {
  for (DWORD kind : {CBS_DROPDOWNLIST, CBS_DROPDOWN}) {
    const HWND dialog = MakeDialog([&](TemplateWriter& writer) { AddCombo(writer, kind); });
    FillCombo(dialog);
    // The focus passes through the combo box and on to E1 without the list ever opening.
    SetFocus(GetDlgItem(dialog, 110));
    ClearLog();
    SetFocus(GetDlgItem(dialog, 101));
    EXPECT_EQ(CodesTo("D"), (Lines{"CBN_SELENDCANCEL", "CBN_KILLFOCUS", "EN_SETFOCUS"})) << kind;
    DestroyWindow(dialog);
  }
}

}  // namespace
