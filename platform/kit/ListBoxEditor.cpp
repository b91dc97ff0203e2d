/*
 * Subclasses a dialog's list box and edits its entries: Initialize puts push buttons into the list
 * box, whose clicks arrive as WM_COMMAND in WindowProc and run New, Delete, Up, Down or Browse.
 * StartEditing lays a child edit over one entry, and EndEditing destroys it and, on commit, swaps
 * the entry's text. The edit's own procedure turns Enter and Escape into EndEditing calls on its
 * parent. At most one edit exists at a time: edit_, browse_ and editIndex_ are set together and
 * cleared together.
 */
#include "platform/kit/ListBoxEditor.h"

#include <utility>

#include "platform/win32/DialogManager.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/Message.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowAttributes.h"

namespace {

constexpr int kButtonSize = 16;

// The in-place edit's keys: Enter and Escape end the edit, so the dialog gets neither.
LRESULT InPlaceEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // StartEditing keeps the edit's own window procedure in GWLP_USERDATA; every message not handled
  // here goes on to it.
  const auto previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(window, GWLP_USERDATA));
  // Asking for all keys keeps the dialog from treating Enter and Escape as its default and cancel
  // buttons.
  if (message == WM_GETDLGCODE) return DLGC_WANTALLKEYS | ::CallWindowProc(previous, window, message, wParam, lParam);
  if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    // The edit's parent is the subclassed list box, so the permanent handle map yields its editor
    // object.
    auto* editor = dynamic_cast<SECListBoxEditor*>(CWnd::FromHandlePermanent(::GetParent(window)));
    if (editor) editor->EndEditing(wParam == VK_RETURN);
    return 0;
  }
  return ::CallWindowProc(previous, window, message, wParam, lParam);
}

}  // namespace

SECListBoxEditor::~SECListBoxEditor() {
  if (m_hWnd) EndEditing(false);
}

BOOL SECListBoxEditor::Initialize(CWnd* parent, UINT listBoxId, DWORD flags) {
  const HWND list = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(listBoxId)) : nullptr;
  if (!list || !SubclassWindow(list)) return FALSE;
  flags_ = flags;
  int slot = 0;
  if (flags & LBE_NEWBUTTON) CreateButton(kNew, "+", slot++);
  if (flags & LBE_DELBUTTON) CreateButton(kDelete, "x", slot++);
  if (flags & LBE_UPBUTTON) CreateButton(kUp, "^", slot++);
  if (flags & LBE_DOWNBUTTON) CreateButton(kDown, "v", slot++);
  return TRUE;
}

void SECListBoxEditor::CreateButton(ButtonId id, const char* text, int slot) {
  RECT client;
  GetClientRect(&client);
  // Slots count only the buttons asked for, from the left: slot 0 starts 64 pixels left of the
  // right edge and slot 3 at 16.
  const int x = client.right - (4 - slot) * kButtonSize;
  ::CreateWindowEx(0, "Button", text, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, x, 0, kButtonSize, kButtonSize, m_hWnd,
                   reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)), nullptr, nullptr);
}

void SECListBoxEditor::StartEditing(int index) {
  // A running edit is cancelled first, so a new edit never leaves an old one behind; an index out
  // of range then ends with no edit at all.
  EndEditing(false);
  if (index < 0 || index >= GetCount()) return;
  SetCurSel(index);
  RECT item;
  GetItemRect(index, &item);
  const bool browse = (flags_ & LBE_BROWSE) != 0;
  // With LBE_BROWSE the edit stops 16 pixels short of the entry's right edge, leaving room for the
  // "..." button.
  const int editRight = browse ? item.right - kButtonSize : item.right;
  CString text;
  GetText(index, text);
  // The edit takes the list box's font and is then subclassed with InPlaceEditProc.
  edit_ = ::CreateWindowEx(0, "Edit", text, WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, item.left, item.top,
                           editRight - item.left, item.bottom - item.top, m_hWnd,
                           reinterpret_cast<HMENU>(static_cast<uintptr_t>(kEdit)), nullptr, nullptr);
  ::SendMessage(edit_, WM_SETFONT, SendMessage(WM_GETFONT), FALSE);
  ::SetWindowLongPtr(edit_, GWLP_USERDATA, ::SetWindowLongPtr(edit_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&InPlaceEditProc)));
  if (browse)
    browse_ = ::CreateWindowEx(0, "Button", "...", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, editRight, item.top, kButtonSize,
                               item.bottom - item.top, m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<uintptr_t>(kBrowse)), nullptr, nullptr);
  editIndex_ = index;
  ::SetFocus(edit_);
}

void SECListBoxEditor::EndEditing(bool commit) {
  if (!edit_) return;
  // edit_ is cleared before the window is destroyed, so an EndEditing reached while it is torn
  // down returns at once.
  const HWND edit = std::exchange(edit_, nullptr);
  const int index = std::exchange(editIndex_, -1);
  // The text must be read while the edit still exists.
  const CString text = qv::GetWindowTextString(edit).c_str();
  ::DestroyWindow(edit);
  if (browse_) ::DestroyWindow(std::exchange(browse_, nullptr));
  // An entry deleted meanwhile is not restored; a commit replaces the entry at its old index, so
  // both indices given to OnItemRenamed are equal.
  if (!commit || index >= GetCount()) return;
  DeleteString(static_cast<UINT>(index));
  InsertString(index, text);
  SetCurSel(index);
  OnItemRenamed(index, index, text);
}

void SECListBoxEditor::NewEntry() {
  const int index = GetCount();
  // New always adds at the end; OnItemAdded can refuse, leaving the list unchanged.
  if (!OnItemAdded(index, "")) return;
  InsertString(index, "");
  StartEditing(index);
  OnNewItem();
}

void SECListBoxEditor::DeleteEntry() {
  const int index = GetCurSel();
  if (index < 0) return;
  EndEditing(false);
  DeleteString(static_cast<UINT>(index));
  // The selection stays at the same position, or moves to the new last entry when the last one was
  // deleted.
  SetCurSel(index < GetCount() ? index : GetCount() - 1);
  OnItemsChanged();
}

void SECListBoxEditor::MoveEntry(int step) {
  const int index = GetCurSel();
  const int target = index + step;
  // Moves past either end do nothing: the first entry with step -1, for example.
  if (index < 0 || target < 0 || target >= GetCount()) return;
  EndEditing(false);
  CString text;
  GetText(index, text);
  DeleteString(static_cast<UINT>(index));
  InsertString(target, text);
  SetCurSel(target);
  OnItemsChanged();
}

LRESULT SECListBoxEditor::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) break;
      switch (LOWORD(wParam)) {
        case kNew: NewEntry(); return 0;
        case kDelete: DeleteEntry(); return 0;
        case kUp: MoveEntry(-1); return 0;
        case kDown: MoveEntry(1); return 0;
        case kBrowse: OnBrowse(); return 0;
        default: break;
      }
      break;
    case WM_NOTIFY:
      if (reinterpret_cast<const NMHDR*>(lParam)->code == kEndEditNotification) {
        EndEditing(false);
        return 0;
      }
      break;
    case WM_LBUTTONDBLCLK: {
      // Default handling first lets the double click select the entry, so GetCurSel then names the
      // one clicked.
      const LRESULT result = CListBox::WindowProc(message, wParam, lParam);
      if (flags_ & LBE_DBLCLKEDIT) StartEditing(GetCurSel());
      return result;
    }
    default:
      break;
  }
  return CListBox::WindowProc(message, wParam, lParam);
}
