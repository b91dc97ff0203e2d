#pragma once
// The dialog of the screenshot and the automation run: a name edit (empty, focused,
// with its cue banner), a drop-down combo, a checked check box, an amount edit, OK
// (default), Cancel, a button that shows a message box and one that asks a question the
// way the program's forms do.

#include "platform/win32/DialogManager.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/Window.h"
#include "platform/win32/tests/TemplateWriter.h"

namespace qv::display::test {

inline constexpr int kNameEdit = 101;
inline constexpr int kCombo = 102;
inline constexpr int kCheck = 103;
inline constexpr int kNoteButton = 104;
inline constexpr int kAmount = 105;
inline constexpr int kQuestionButton = 106;

inline qv::test::TemplateWriter DemoDialogTemplate() {
  qv::test::TemplateWriter writer(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 200, 100, "Auftrag");
  writer.Item("Edit", "", kNameEdit, WS_CHILD | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 120, 14)
      .Item("ComboBox", "", kCombo, WS_CHILD | WS_TABSTOP | CBS_DROPDOWN | WS_VSCROLL, 10, 30, 120, 60)
      .Item("Button", "Gebucht", kCheck, WS_CHILD | WS_TABSTOP | BS_AUTOCHECKBOX, 10, 50, 80, 12)
      .Item("Edit", "", kAmount, WS_CHILD | WS_BORDER | WS_TABSTOP, 100, 49, 90, 14)
      .Item("Button", "OK", IDOK, WS_CHILD | WS_TABSTOP | BS_DEFPUSHBUTTON, 30, 75, 50, 14)
      .Item("Button", "Abbrechen", IDCANCEL, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 90, 75, 50, 14)
      .Item("Button", "Hinweis", kNoteButton, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 145, 75, 50, 14)
      .Item("Button", "Frage", kQuestionButton, WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, 140, 29, 50, 14);
  return writer;
}

// WM_INITDIALOG's part: the banner, the combo's items and the check.
inline void FillDemoDialog(HWND dialog) {
  static const char16_t banner[] = u"Name";
  SendDlgItemMessage(dialog, kNameEdit, EM_SETCUEBANNER, 1, reinterpret_cast<LPARAM>(banner));
  SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Bremen"));
  SendDlgItemMessage(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Hamburg"));
  CheckDlgButton(dialog, kCheck, BST_CHECKED);
}

}  // namespace qv::display::test
