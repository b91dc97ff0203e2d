/*
 * Runs the typing-suggestion popup: the owner side passes each text change to Refill, which asks
 * GetSuggestions and shows or hides the popup under the owner window. Keys and clicks in the
 * popup's list browse it, hand an item to the owner through TakeSuggestion, or send the key back
 * to the owner. Taking an item runs with the owner side suppressed, so the owner's own text change
 * does not refill the list. AttachPopup must succeed before anything shows.
 */
#include "controls/SuggestList.h"

#include "platform/win32/Cursor.h"
#include "platform/win32/GdiObjects.h"

// The owner side.

CSuggestListBase::CSuggestListBase() = default;

CSuggestListBase::~CSuggestListBase() {
  // The window goes first, before the unique_ptr frees the popup object.
  if (popup_ && popup_->m_hWnd) popup_->DestroyWindow();
}

void CSuggestListBase::GetSuggestions(const CString&, std::vector<CString>&) {}

bool CSuggestListBase::AttachPopup(CWnd* owner, LPCTSTR /*mode*/) {
  // One popup per owner: a second call answers false and keeps the first popup.
  if (popup_) return false;
  popup_ = std::make_unique<CSuggestListCtrl>(*this);
  if (popup_->Create(owner)) return true;
  // Create can fail after the popup window exists, so that window is hidden and destroyed before
  // the object is dropped.
  popup_->Show(false);
  if (popup_->m_hWnd) popup_->DestroyWindow();
  popup_.reset();
  return false;
}

void CSuggestListBase::OnTextChanged(const CString& text) {
  if (suppressed_) return;
  pending_ = text;
  Refill();
}

void CSuggestListBase::Refill() {
  if (!popup_) return;
  CSuggestListCtrl::CSuggestList& list = popup_->GetList();
  list.ResetContent();
  // An empty text asks for no suggestions, so the list stays empty and the popup hides.
  if (!pending_.IsEmpty()) {
    std::vector<CString> suggestions;
    GetSuggestions(pending_, suggestions);
    for (const CString& text : suggestions) list.AddString(text);
  }
  if (list.GetCount() == 0) {
    if (popup_->IsShown()) popup_->Show(false);
  } else {
    popup_->Show(true);
  }
  // Cleared after use, so a later Refill without a new text change empties the list and hides the
  // popup.
  pending_.Empty();
}

// The popup.

bool CSuggestListCtrl::Create(CWnd* owner) {
  owner_ = owner ? owner->m_hWnd : nullptr;
  const LPCTSTR windowClass =
      AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW, ::LoadCursor(nullptr, IDC_ARROW),
                          static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)), ::LoadIcon(nullptr, IDI_APPLICATION));
  // Starts at 11 by 11 pixels, and Show sizes it to the list; the owner window becomes the popup's
  // owner.
  if (!CreateEx(0, windowClass, "", WS_POPUP | WS_CLIPCHILDREN, 0, 0, 11, 11, owner_, nullptr)) return false;
  RECT ownerRect{};
  if (owner_) ::GetWindowRect(owner_, &ownerRect);
  const RECT listRect{0, 0, ownerRect.right - ownerRect.left, 40};
  return list_.Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | LBS_WANTKEYBOARDINPUT,
                      listRect, this, kListId);
}

void CSuggestListCtrl::Show(bool shown) {
  // Without a window or a living owner nothing changes, visible_ included, and the owner side is
  // not told.
  if (!m_hWnd || !owner_ || !::IsWindow(owner_)) return;
  visible_ = shown;
  if (shown) {
    list_.SendMessage(WM_SETFONT, static_cast<WPARAM>(::SendMessage(owner_, WM_GETFONT, 0, 0)), TRUE);
    const CSize size = list_.FitSize();
    RECT ownerRect;
    ::GetWindowRect(owner_, &ownerRect);
    ::SetWindowPos(m_hWnd, nullptr, ownerRect.left, ownerRect.bottom, size.cx, size.cy,
                   SWP_NOZORDER | SWP_SHOWWINDOW);
    list_.SetFocus();
    list_.SetCurSel(0);
  } else {
    ShowWindow(SW_HIDE);
  }
  side_.OnPopupShown(*this, shown);
}

CString CSuggestListCtrl::GetSelectedText() const {
  CString text;
  const int selection = list_.GetCurSel();
  if (selection >= 0) list_.GetText(selection, text);
  return text;
}

int CSuggestListCtrl::OnVKeyToItem(UINT key) {
  switch (key) {
    case VK_RETURN:
      if (!visible_) return 1;
      NotifySelection();
      Show(false);
      return 0;
    case VK_ESCAPE:
      if (!visible_) return 1;
      Show(false);
      return 0;
    case VK_END:
    case VK_HOME:
    case VK_UP:
    case VK_DOWN:
      return Browse(key);
    default:
      if (!owner_) return 1;
      // Any other key moves the owner's caret to the end and is posted to the owner, so typing
      // goes on there after this message returns.
      side_.MoveCaret(*this, -1);
      ::PostMessage(owner_, WM_KEYDOWN, key, 0);
      return 1;
  }
}

int CSuggestListCtrl::Browse(UINT key) {
  if (!visible_) return 1;
  const int count = list_.GetCount();
  if (count == 0) return -2;
  const int selection = list_.GetCurSel();
  int target = 0;
  switch (key) {
    case VK_END: target = count - 1; break;
    case VK_HOME: target = 0; break;
    // Up and Down wrap around, and with no selection both start at the first item; for example,
    // with 3 items and selection 2, Down gives (2 + 1) % 3 = 0.
    case VK_UP: target = selection < 0 ? 0 : (selection == 0 ? count - 1 : selection - 1); break;
    default: target = selection < 0 ? 0 : (selection + 1) % count; break;
  }
  list_.SetCurSel(target);
  SelectAndNotify();
  // -2 tells the list box that the key is fully handled.
  return -2;
}

void CSuggestListCtrl::NotifySelection() { side_.TakeSuggestion(*this, list_.GetCurSel()); }

void CSuggestListCtrl::SelectAndNotify() {
  // Suppression keeps the text change that TakeSuggestion causes from refilling the list.
  side_.SetSuppressed(true);
  side_.TakeSuggestion(*this, list_.GetCurSel());
  if (list_.m_hWnd) list_.SetFocus();
  side_.SetSuppressed(false);
}

LRESULT CSuggestListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_ACTIVATE:
      // Another window becoming active closes a visible popup.
      if (LOWORD(wParam) == WA_INACTIVE && visible_) Show(false);
      break;
    case WM_VKEYTOITEM: {
      const int result = OnVKeyToItem(LOWORD(wParam));
      // 0 and -2 answer the message directly; positive answers fall through to DefWindowProc.
      if (result <= 0) return result;
      break;
    }
    default:
      break;
  }
  return DefWindowProc(message, wParam, lParam);
}

// The list.

CSize CSuggestListCtrl::CSuggestList::FitSize() {
  const int rows = std::min(GetCount(), kMaxRows);
  RECT ownerRect{};
  if (popup_.owner_) ::GetWindowRect(popup_.owner_, &ownerRect);
  const int width = ownerRect.right - ownerRect.left;
  int height = rows * GetItemHeight(0);
  // Two more pixels only when there are rows; for example, 4 items of 16 pixels give 66.
  if (height > 0) height += 2;
  SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT rect;
  GetWindowRect(&rect);
  return CSize(rect.right - rect.left, rect.bottom - rect.top);
}

void CSuggestListCtrl::CSuggestList::SelectAt(LPARAM point) {
  BOOL outside = FALSE;
  // The outside flag is ignored, so a point below the last item still selects the item that
  // ItemFromPoint answers.
  const UINT index = ItemFromPoint(CPoint(point), outside);
  SetCurSel(static_cast<int>(index));
}

LRESULT CSuggestListCtrl::CSuggestList::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_MOUSEMOVE:
      // Hovering moves the selection and repaints; the list box itself never sees the move.
      SelectAt(lParam);
      Invalidate();
      return 0;
    case WM_LBUTTONDOWN:
      // A click takes the item under the cursor and closes the popup; the list box never sees the
      // click.
      SelectAt(lParam);
      popup_.SelectAndNotify();
      popup_.Show(false);
      return 0;
    default:
      return CListBox::WindowProc(message, wParam, lParam);
  }
}
