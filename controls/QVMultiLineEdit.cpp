/*
 * Adds text modules to the multi-line field: a right click offers the .txt files that
 * BuildFolderMenu finds under the resolved textbau folder, beside the standard edit menu, and a
 * chosen file's text is appended to the field's value. On focus the caret moves to the end of the
 * text.
 */
#include "controls/QVMultiLineEdit.h"

#include "base/ConfigLine.h"
#include "base/FolderMenu.h"
#include "base/MsgPipe.h"
#include "base/PathList.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Menu.h"

IMPLEMENT_DYNCREATE(CQVMultiLineEdit, CEditDrop)

BEGIN_MESSAGE_MAP(CQVMultiLineEdit, CEditDrop)
  ON_WM_SETFOCUS()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

CUIWnd* CQVMultiLineEdit::CreateUIObject() { return new CQVMultiLineEdit; }

void CQVMultiLineEdit::OnSetFocus(CWnd* oldFocus) {
  // An empty selection at 0xFFFF puts the caret after the last character of any shorter text; the
  // next message scrolls it into view.
  SendMessage(EM_SETSEL, 0xFFFF, 0xFFFF);
  SendMessage(EM_SCROLLCARET);
  CEditDrop::OnSetFocus(oldFocus);
}

void CQVMultiLineEdit::OnContextMenu(CWnd* window, CPoint point) {
  // A disabled or read-only field shows no menu at all, not even the standard edit menu.
  if (GetStyle() & (WS_DISABLED | ES_READONLY)) return;
  CString folder = "textbau";
  ResolvePath(folder, "$P;$D");
  ::HideCaret(m_hWnd);

  CStringArray paths;
  HMENU modules = BuildFolderMenu("*.txt", folder.GetString(), paths);
  if (!modules) modules = ::CreatePopupMenu();
  HMENU menu = ::CreatePopupMenu();
  ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(modules), "Textbausteine");
  ::AppendMenu(menu, MF_STRING, kEditMenuCommand, "Textbearbeitung");
  // TPM_RETURNCMD makes the menu answer the chosen id (0 when dismissed) instead of posting
  // WM_COMMAND; the folder entries count from 1, hence paths[chosen - 1] below.
  const auto chosen = static_cast<UINT>(
      ::TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, point.x, point.y, 0, m_hWnd, nullptr));
  ::DestroyMenu(menu);  // with the module menu

  // Dismissed: only the caret hidden before the menu is shown again.
  if (chosen == 0) {
    ::ShowCaret(m_hWnd);
  } else if (chosen == kEditMenuCommand) {
    CEditDrop::OnContextMenu(window, point);
    RestoreCaret();
  } else if (chosen <= static_cast<UINT>(paths.GetSize())) {
    AppendModule(paths[static_cast<INT_PTR>(chosen) - 1]);
    RestoreCaret();
  }
}

void CQVMultiLineEdit::AppendModule(const CString& path) {
  const CString module = ReadTextFileJoined(path.GetString());
  if (module.IsEmpty()) return;
  CFeldInhalt value;
  GetFieldValue(value);
  CString text = value.GetText();
  // A newline separates the module from the existing text, so "abc" plus the module "def" becomes
  // "abc\ndef"; an empty field takes the module as it is.
  if (!text.IsEmpty()) text += "\n";
  text += module;
  SetModified(true);
  NotifyChild(kNotifyModify);
  // FitText may shorten the text in place; when it answers true, the error is reported and the
  // field's value stays as it was.
  if (FitText(text)) {
    CTMsgPipeHandler::GetCurrent().Error("Text zu lang");
    return;
  }
  SetFieldValue(CFeldInhalt(text));
}

void CQVMultiLineEdit::RestoreCaret() {
  ::CreateCaret(m_hWnd, nullptr, 2, 20);
  ::ShowCaret(m_hWnd);
}
