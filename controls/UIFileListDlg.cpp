/*
 * Implements the file-list field: a dialog whose list box kFileListId is edited in place by
 * CUIFileListEdit, which takes that list box over at creation. The dialog registers its editor by
 * id in its class factory when it is built. The value is one text of space-separated quoted paths.
 * The list keeps a trailing empty entry as the place for a new path; browsing replaces the
 * selected entry by the files chosen in a multi-select dialog.
 */
#include "controls/UIFileListDlg.h"

#include <algorithm>

#include "base/FileDialogEx.h"
#include "base/ParamQuote.h"
#include "base/SystemFunctions.h"
#include "base/TokenList.h"
#include "forms/UICtrl.h"
#include "forms/UIFont.h"
#include "platform/win32/Focus.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowAttributes.h"

namespace {

constexpr DWORD kEditorOptions = 0xF3E;

}  // namespace

// CUIFileListEdit.

void CUIFileListEdit::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  // The font comes from the description's layout; TRUE in WM_SETFONT redraws the list. The base
  // class gets the command in every case.
  if (cmd.GetId() == kCmdSetFont && m_hWnd)
    if (const CUICtrl* description = GetDescription()) {
      const CUILayout& layout = description->GetLayout();
      if (CFont* font = GetUIFontObject(layout.fontFace, layout.fontSize))
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(static_cast<HFONT>(*font)), TRUE);
    }
  CUIDropWnd::OnCmd(cmd);
}

int CUIFileListEdit::PrepareCreate(CUICreatePara& cmd) {
  CWnd* parent = cmd.parentWnd;
  const HWND list = parent ? ::GetDlgItem(parent->m_hWnd, kFileListId) : nullptr;
  // Without the list box in the parent the editor cannot be built, so creation fails.
  if (!list) return -1;
  // A framework object of the list box hands over to the editor; any other object lets go.
  if (CUIWndFromHwnd(list)) {
    BeforeSubclassWindow(list);
  } else if (CWnd* holder = CWnd::FromHandlePermanent(list)) {
    holder->UnsubclassWindow();
  }
  // Initialize failing answers -1; on success the parent's window text is copied into the editor.
  if (!Initialize(parent, kFileListId, kEditorOptions)) return -1;
  SetWindowText(qv::GetWindowTextString(parent->m_hWnd).c_str());
  return 0;
}

void CUIFileListEdit::Modified() { NotifyChild(kNotifyModify); }

void CUIFileListEdit::OnItemsChanged() { Modified(); }

void CUIFileListEdit::OnItemRenamed(int, int, const CString&) {
  Modified();
  // A rename may have filled the trailing empty entry, so a new one is added before the focus
  // returns.
  EnsureTrailingEntry();
  SetFocus();
}

BOOL CUIFileListEdit::OnItemAdded(int, const CString&) {
  Modified();
  SetFocus();
  return TRUE;
}

BOOL CUIFileListEdit::OnNewItem() {
  // When the base class refuses the new item nothing happens; otherwise the file dialog opens at
  // once.
  if (!SECListBoxFileEditor::OnNewItem()) return FALSE;
  Browse();
  EndEditing(false);
  return TRUE;
}

void CUIFileListEdit::EnsureTrailingEntry() {
  const int count = GetCount();
  CString last;
  if (count > 0) GetText(count - 1, last);
  // Example: entries "a" and "" stay as they are; a lone "a", or an empty list, gets a trailing
  // "".
  if (count == 0 || !last.IsEmpty()) AddString("");
}

void CUIFileListEdit::Browse() {
  CString start = m_strInitialPath;
  // The start path is the configured initial path, else the text in the in-place edit.
  if (start.IsEmpty() && GetEditWindow()) start = qv::GetWindowTextString(GetEditWindow()).c_str();
  CFileDialogEx dialog(TRUE, m_strDefaultExt.IsEmpty() ? nullptr : m_strDefaultExt.GetString(),
                       start.IsEmpty() ? nullptr : start.GetString(), OFN_HIDEREADONLY | OFN_ALLOWMULTISELECT,
                       m_strFilter.IsEmpty() ? nullptr : m_strFilter.GetString(), this);
  if (!m_strTitle.IsEmpty()) dialog.m_ofn.lpstrTitle = m_strTitle;
  const CString folder = start.IsEmpty() ? CString() : GetPathDirectory(start, true);
  if (!folder.IsEmpty()) dialog.m_ofn.lpstrInitialDir = folder;

  auto* fileList = dynamic_cast<CUIFileListDlg*>(GetParent());
  // Inside a CUIFileListDlg the dialog runs through RunFileDialog; otherwise it runs directly.
  const INT_PTR result = fileList ? fileList->RunFileDialog(dialog) : dialog.DoModal();
  if (result != IDOK) {
    if (GetEditWindow()) ::SetFocus(GetEditWindow());
    return;
  }
  EndEditing(false);
  int position = GetCurSel();
  // The selected entry is replaced by the chosen files in their order. Example: selection 1 with
  // files x and y deletes entry 1, then inserts x at 1 and y at 2; without a selection they are
  // appended.
  if (position >= 0) DeleteString(static_cast<UINT>(position));
  for (POSITION next = dialog.GetStartPosition(); next;) {
    const CString path = dialog.GetNextPathName(next);
    if (position < 0) {
      AddString(path);
    } else {
      InsertString(position++, path);
    }
  }
  SetFocus();
  EnsureTrailingEntry();
}

// CUIFileListDlg.

CUIFileListDlg::CUIFileListDlg() { GetClassFactory().RegisterObjectById(&editor_, kFileListEditorId); }

CUIFileListDlg::~CUIFileListDlg() {
  // The list goes while its editor still lives.
  if (m_hWnd) DestroyWindow();
}

INT_PTR CUIFileListDlg::RunFileDialog(CFileDialog& dialog) { return dialog.DoModal(); }

int CUIFileListDlg::SetValue(const CFeldInhalt& value) {
  // A missing list ignores the value with 0, while GetValue answers -1.
  auto* list = static_cast<CListBox*>(CWnd::FromHandle(::GetDlgItem(m_hWnd, kFileListId)));
  if (!list || !list->m_hWnd) return 0;
  const int selected = list->GetCurSel();
  // An in-place edit still open is ended with the end-edit notification before the contents are
  // replaced.
  if (editor_.GetEditWindow()) {
    NMHDR end{m_hWnd, static_cast<UINT_PTR>(kFileListId), SECListBoxEditor::kEndEditNotification};
    list->SendMessage(WM_NOTIFY, kFileListId, reinterpret_cast<LPARAM>(&end));
  }
  list->ResetContent();
  const CString text = value.GetText();
  const CTokenList tokens(" ", text);
  for (int i = 0; i < tokens.GetCount(); ++i) list->AddString(UnquoteParamText(tokens.GetAt(i)));
  list->AddString("");
  // Example: selection 5 with three paths plus the trailing "" gives min(5, 2) = 2, the last path;
  // with no paths the index is -1.
  if (selected >= 0) list->SetCurSel(std::min(selected, list->GetCount() - 2));
  return 0;
}

int CUIFileListDlg::GetValue(CFeldInhalt& value) {
  auto* list = static_cast<CListBox*>(CWnd::FromHandle(::GetDlgItem(m_hWnd, kFileListId)));
  if (!list || !list->m_hWnd) return -1;
  CString text;
  for (int i = 0; i < list->GetCount(); ++i) {
    CString entry;
    list->GetText(i, entry);
    // Empty entries, the trailing one among them, add nothing to the text.
    if (entry.IsEmpty()) continue;
    if (i > 0) text += " ";
    text += QuoteParamText(entry);
  }
  value.SetText(text);
  // Text with no paths answers 1, the empty value.
  return text.IsEmpty() ? 1 : 0;
}
