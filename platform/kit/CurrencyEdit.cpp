/*
 * Keeps a currency amount both as decimal digits (m_digits) and as a double (m_value), and
 * rewrites the edit's whole text from them through m_format.Compose after every change, so the
 * text is never edited by the control itself. Keys, characters, clipboard messages and undo all
 * work on a copy of the digits. Normalize strips leading zeros, and Commit checks the value with
 * AcceptValue, saves an undo snapshot, writes the text and places the caret. The caret is held as
 * a digit index in the whole or the fraction part and mapped to and from text positions through
 * the layout's wholeAt and fractionAt tables. A drop button drawn at the right edge captures the
 * mouse and calls OnButtonClicked on a release inside it.
 */
#include "platform/kit/CurrencyEdit.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/kit/PopupCalculator.h"
#include "platform/mfc/ThreadState.h"
#include "platform/runtime/Scan.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Sound.h"

IMPLEMENT_DYNAMIC(SECCurrencyEdit, CEdit)

BEGIN_MESSAGE_MAP(SECCurrencyEdit, CEdit)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONUP()
  ON_WM_LBUTTONDBLCLK()
  ON_WM_CONTEXTMENU()
  ON_WM_PAINT()
  ON_MESSAGE(WM_PASTE, &SECCurrencyEdit::OnPaste)
  ON_MESSAGE(WM_CUT, &SECCurrencyEdit::OnCut)
  ON_MESSAGE(WM_CLEAR, &SECCurrencyEdit::OnClear)
  ON_MESSAGE(WM_UNDO, &SECCurrencyEdit::OnUndo)
  ON_MESSAGE(EM_UNDO, &SECCurrencyEdit::OnUndo)
  ON_MESSAGE(EM_CANUNDO, &SECCurrencyEdit::OnCanUndo)
END_MESSAGE_MAP()

namespace {

// Command ids that RunMenuCommand turns into edit messages; any other id is ignored.
constexpr UINT kMenuClear = 57632;
constexpr UINT kMenuCopy = 57634;
constexpr UINT kMenuCut = 57635;
constexpr UINT kMenuPaste = 57637;
constexpr UINT kMenuSelectAll = 57642;
constexpr UINT kMenuUndo = 57643;

}  // namespace

// Value and text.

double SECCurrencyEdit::ValueOf(const qv::DecimalDigits& digits) {
  // The digits are rebuilt as plain text with '.', whatever the format's separator is, so
  // ScanNumber always sees the same form; the sign is applied afterwards.
  std::string text = digits.whole;
  if (!digits.fraction.empty()) text += '.' + digits.fraction;
  double value = 0;
  qv::ScanNumber(text, value);
  return digits.negative ? -value : value;
}

void SECCurrencyEdit::SetValue(double value, BOOL redraw) {
  // Rounds to the format's fraction length half away from zero (with no fraction digits, 1.5 gives
  // 2 and -1.5 gives -2), then takes m_value back from the digits so the double matches what is
  // shown.
  m_digits = qv::ToDecimalDigits(value, m_format.GetFractionalDigits(), qv::DecimalRounding::HalfAwayFromZero);
  m_value = ValueOf(m_digits);
  // The caret goes behind the last whole digit.
  if (redraw && m_hWnd) Show(Caret{false, static_cast<int>(m_digits.whole.size())});
}

void SECCurrencyEdit::ShowValue() {
  // The format may have changed: the digits follow its fraction length.
  const Caret caret = CurrentCaret();
  // The caret is read before the digits change, so it keeps its digit index; PositionOf clamps it
  // if there are now fewer digits.
  m_digits = qv::ToDecimalDigits(m_value, m_format.GetFractionalDigits(), qv::DecimalRounding::HalfAwayFromZero);
  if (m_hWnd) Show(caret);
}

void SECCurrencyEdit::WriteText(const CString& text) {
  // The kernel edit reports WM_SETTEXT to its parent; a locked-out parent ignores it.
  AFX_THREAD_STATE* state = AfxGetThreadState();
  // Restoring the previous lockout window rather than clearing it keeps an outer lockout intact
  // when these calls nest.
  const HWND previous = std::exchange(state->m_hLockoutNotifyWindow, ::GetParent(m_hWnd));
  DefWindowProc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.GetString()));
  state->m_hLockoutNotifyWindow = previous;
}

void SECCurrencyEdit::Show(Caret caret) {
  // The text is always composed whole from the digits; only then is the caret placed in it.
  const SECCurrencyFormat::Layout layout = m_format.Compose(m_digits);
  WriteText(CString(layout.text.c_str()));
  const int position = PositionOf(caret);
  SetSel(position, position);
}

void SECCurrencyEdit::NotifyParent(WORD code) {
  ::SendMessage(::GetParent(m_hWnd), WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), code),
                reinterpret_cast<LPARAM>(m_hWnd));
}

// Caret and digits.

SECCurrencyEdit::Caret SECCurrencyEdit::CaretAt(int position) const {
  const SECCurrencyFormat::Layout layout = m_format.Compose(m_digits);
  // Positions up to the last whole-digit position belong to the whole part; the search picks the
  // first entry not below the position, else the last one (for wholeAt {1, 2, 4}, position 3 gives
  // index 2).
  if (layout.fractionAt.empty() || position <= layout.wholeAt.back()) {
    int index = 0;
    while (index + 1 < static_cast<int>(layout.wholeAt.size()) && layout.wholeAt[static_cast<size_t>(index)] < position)
      ++index;
    return {false, index};
  }
  int index = 0;
  while (index + 1 < static_cast<int>(layout.fractionAt.size()) &&
         layout.fractionAt[static_cast<size_t>(index)] < position)
    ++index;
  return {true, index};
}

int SECCurrencyEdit::PositionOf(Caret caret) const {
  const SECCurrencyFormat::Layout layout = m_format.Compose(m_digits);
  // Without fraction digits a fraction caret falls back to the whole table, and the index is
  // clamped: index 9 in a four-entry table uses entry 3.
  const std::vector<int>& at = caret.fraction && !layout.fractionAt.empty() ? layout.fractionAt : layout.wholeAt;
  return at[static_cast<size_t>(std::clamp(caret.index, 0, static_cast<int>(at.size()) - 1))];
}

SECCurrencyEdit::Caret SECCurrencyEdit::CurrentCaret() const {
  int start = 0;
  int end = 0;
  GetSel(start, end);
  // The selection's end decides the caret.
  return CaretAt(end);
}

bool SECCurrencyEdit::HasSelection() const {
  int start = 0;
  int end = 0;
  GetSel(start, end);
  return start != end;
}

void SECCurrencyEdit::RemoveDigits(qv::DecimalDigits& digits, const SECCurrencyFormat::Layout& layout, int from,
                                   int to) {
  std::string whole;
  // Whole digits inside [from, to) are dropped, but fraction digits are only zeroed, so the
  // fraction length never changes. Example: whole "1234" with the "23" selected becomes "14";
  // removing every whole digit leaves "0".
  for (size_t i = 0; i < digits.whole.size(); ++i)
    if (layout.wholeAt[i] < from || layout.wholeAt[i] >= to) whole += digits.whole[i];
  digits.whole = whole.empty() ? std::string("0") : whole;
  for (size_t j = 0; j < digits.fraction.size(); ++j)
    if (layout.fractionAt[j] >= from && layout.fractionAt[j] < to) digits.fraction[j] = '0';
}

void SECCurrencyEdit::Normalize(qv::DecimalDigits& digits, Caret& caret) {
  // Leading zeros are stripped but at least one digit is kept: "007" becomes "7" and a whole-part
  // caret moves from 3 to 1, while "000" loses two zeros and becomes "0".
  const size_t firstDigit = digits.whole.find_first_not_of('0');
  const size_t stripped = firstDigit == std::string::npos ? digits.whole.size() - 1 : firstDigit;
  // Nothing to strip, such as "0" or "12", leaves both the digits and the caret unchanged.
  if (stripped == 0) return;
  digits.whole.erase(0, stripped);
  if (!caret.fraction) caret.index = std::max(0, caret.index - static_cast<int>(stripped));
}

bool SECCurrencyEdit::Commit(const qv::DecimalDigits& digits, Caret caret, bool notify) {
  const double value = ValueOf(digits);
  // A refused value changes nothing, not even the undo snapshot.
  if (!AcceptValue(value)) return false;
  // The snapshot is taken before m_digits is replaced and before Show moves the caret, so undo
  // returns to the old caret as well.
  m_undo = Snapshot{m_digits, m_value, CurrentCaret()};
  m_digits = digits;
  m_value = value;
  Show(caret);
  if (notify) NotifyEdit();
  return true;
}

void SECCurrencyEdit::NotifyEdit() {
  NotifyParent(EN_UPDATE);
  // Checked again after the first send, because the parent's handler runs in between.
  if (m_hWnd) NotifyParent(EN_CHANGE);
}

// Typing.

bool SECCurrencyEdit::TypeChar(UINT ch) {
  // A read-only edit refuses every typed character.
  if (GetStyle() & ES_READONLY) return false;
  int start = 0;
  int end = 0;
  GetSel(start, end);
  const SECCurrencyFormat::Layout layout = m_format.Compose(m_digits);
  qv::DecimalDigits digits = m_digits;
  // The caret comes from the selection start, where a digit goes once the selection is removed.
  Caret caret = CaretAt(start);
  if (ch >= '0' && ch <= '9') {
    if (start != end) RemoveDigits(digits, layout, start, end);
    const char digit = static_cast<char>(ch);
    if (caret.fraction) {
      // Behind the last fraction digit there is no place for it: said, not swallowed.
      if (caret.index >= static_cast<int>(digits.fraction.size())) {
        ::MessageBeep(0xFFFFFFFF);
        return false;
      }
      // In the fraction part a digit overwrites rather than inserts: "12.34" with the caret before
      // 3, typing 9 gives "12.94" and the caret moves to index 1.
      digits.fraction[static_cast<size_t>(caret.index)] = digit;
      ++caret.index;
    } else if (digits.whole == "0") {
      // A lone zero is replaced, not prefixed, so typing 5 gives "5", not "05".
      digits.whole = std::string(1, digit);
      caret.index = 1;
    } else {
      digits.whole.insert(static_cast<size_t>(caret.index), 1, digit);
      ++caret.index;
    }
    Normalize(digits, caret);
    return Commit(digits, caret);
  }
  // The separator only moves the caret to the first fraction digit and changes no digits; with no
  // fraction digits it falls through and is refused.
  if (ch == static_cast<unsigned char>(m_format.GetDecimalSeparator()) && m_format.GetFractionalDigits() > 0) {
    const int position = PositionOf(Caret{true, 0});
    SetSel(position, position);
    NotifyEdit();
    return true;
  }
  if (ch == '-') {
    // The sign is no digit: the selected digits stay selected, so a digit typed next
    // replaces them and the amount keeps its sign.
    const Caret selectionEnd = CaretAt(end);
    // The sign flips, so 12 becomes -12; Commit is told not to notify, and OnChar sends EN_UPDATE
    // itself.
    digits.negative = !digits.negative;
    if (!Commit(digits, selectionEnd, false)) return false;
    // The selection is mapped through the new layout, since the sign can shift the digits'
    // positions.
    if (start != end) SetSel(PositionOf(caret), PositionOf(selectionEnd));
    return true;
  }
  // Every other character is refused, and OnChar never passes it on to the default handling.
  return false;
}

bool SECCurrencyEdit::RemoveSelection() {
  int start = 0;
  int end = 0;
  GetSel(start, end);
  if (start == end) return false;
  qv::DecimalDigits digits = m_digits;
  // min and max accept a selection given in either order.
  RemoveDigits(digits, m_format.Compose(m_digits), std::min(start, end), std::max(start, end));
  Caret caret = CaretAt(std::min(start, end));
  Normalize(digits, caret);
  return Commit(digits, caret);
}

bool SECCurrencyEdit::BackspaceKey() {
  if (GetStyle() & ES_READONLY) return false;
  if (HasSelection()) return RemoveSelection();
  qv::DecimalDigits digits = m_digits;
  Caret caret = CurrentCaret();
  if (caret.fraction) {
    if (caret.index == 0) {  // over the separator into the whole part
      const int position = PositionOf(Caret{false, static_cast<int>(digits.whole.size())});
      SetSel(position, position);
      // Only the caret moves; no digit changes.
      return false;
    }
    --caret.index;
    // Backspace in the fraction zeros the digit before the caret: "12.34" with the caret after 4
    // gives "12.30".
    digits.fraction[static_cast<size_t>(caret.index)] = '0';
  } else {
    // At the start of the whole part there is nothing to delete.
    if (caret.index == 0) return false;
    --caret.index;
    digits.whole.erase(static_cast<size_t>(caret.index), 1);
    if (digits.whole.empty()) digits.whole = "0";
  }
  Normalize(digits, caret);
  return Commit(digits, caret);
}

bool SECCurrencyEdit::DeleteKey() {
  if (GetStyle() & ES_READONLY) return false;
  if (HasSelection()) return RemoveSelection();
  qv::DecimalDigits digits = m_digits;
  Caret caret = CurrentCaret();
  // Delete behind the last whole digit steps over the separator to the first fraction digit; if
  // there is none, the next check refuses it.
  if (!caret.fraction && caret.index >= static_cast<int>(digits.whole.size())) caret = Caret{true, 0};
  if (caret.fraction) {
    if (caret.index >= static_cast<int>(digits.fraction.size())) return false;
    // The digit after the caret is zeroed and the caret steps past it, so repeated presses walk to
    // the right.
    digits.fraction[static_cast<size_t>(caret.index)] = '0';
    ++caret.index;
  } else {
    digits.whole.erase(static_cast<size_t>(caret.index), 1);
    if (digits.whole.empty()) digits.whole = "0";
  }
  Normalize(digits, caret);
  return Commit(digits, caret);
}

void SECCurrencyEdit::OnChar(UINT ch, UINT, UINT) {
  switch (ch) {
    case VK_BACK: BackspaceKey(); break;
    // Control characters become clipboard and undo messages, so they go through this class's
    // handlers.
    case 3: SendMessage(WM_COPY); break;    // Ctrl+C
    case 22: SendMessage(WM_PASTE); break;  // Ctrl+V
    case 24: SendMessage(WM_CUT); break;    // Ctrl+X
    case 26: SendMessage(WM_UNDO); break;   // Ctrl+Z
    case 1: SetSel(0, -1); break;           // Ctrl+A
    case '-':
      // Commit skipped notifying for the sign, so only EN_UPDATE goes out here.
      if (TypeChar(ch)) NotifyParent(EN_UPDATE);
      break;
    default: TypeChar(ch); break;
  }
}

void SECCurrencyEdit::OnKeyDown(UINT key, UINT, UINT) {
  const bool shift = qv::IsKeyDown(VK_SHIFT);
  // Shift+Delete cuts and Shift+Insert pastes; every other key, such as the arrows, goes to the
  // default handling and moves the caret freely.
  if (key == VK_DELETE) {
    if (shift)
      SendMessage(WM_CUT);
    else
      DeleteKey();
    return;
  }
  if (key == VK_INSERT && shift) {
    SendMessage(WM_PASTE);
    return;
  }
  Default();
}

// Clipboard and undo.

std::optional<double> SECCurrencyEdit::ClipboardValue() const {
  // If the clipboard cannot be opened, for example because another window holds it, no value is
  // returned.
  if (!::OpenClipboard(m_hWnd)) return std::nullopt;
  std::optional<double> value;
  if (HANDLE data = ::GetClipboardData(CF_TEXT)) {
    if (const auto* text = static_cast<const char*>(GlobalLock(data))) {
      // The text is parsed by the format, and the lock is released before the clipboard closes.
      value = m_format.Parse(text);
      GlobalUnlock(data);
    }
  }
  ::CloseClipboard();
  return value;
}

LRESULT SECCurrencyEdit::OnPaste(WPARAM, LPARAM) {
  if (GetStyle() & ES_READONLY) return 0;
  const std::optional<double> value = ClipboardValue();
  if (!value) return 0;
  // The pasted value replaces the whole amount, whatever is selected, and is rounded as in
  // SetValue; the caret goes behind the whole digits.
  const qv::DecimalDigits digits =
      qv::ToDecimalDigits(*value, m_format.GetFractionalDigits(), qv::DecimalRounding::HalfAwayFromZero);
  Commit(digits, Caret{false, static_cast<int>(digits.whole.size())});
  return 0;
}

LRESULT SECCurrencyEdit::OnCut(WPARAM, LPARAM) {
  if (GetStyle() & ES_READONLY || !HasSelection()) return 0;
  // WM_COPY is not mapped here, so the edit's own handler copies the shown text before the digits
  // are removed.
  SendMessage(WM_COPY);
  RemoveSelection();
  return 0;
}

LRESULT SECCurrencyEdit::OnClear(WPARAM, LPARAM) {
  if (!(GetStyle() & ES_READONLY)) RemoveSelection();
  return 0;
}

LRESULT SECCurrencyEdit::OnUndo(WPARAM, LPARAM) {
  if (GetStyle() & ES_READONLY || !m_undo) return FALSE;
  // The snapshot is copied because Commit overwrites m_undo with the current state, so a second
  // undo reverses the first.
  const Snapshot previous = *m_undo;
  return Commit(previous.digits, previous.caret);
}

// Once anything has been committed, undo stays available.
LRESULT SECCurrencyEdit::OnCanUndo(WPARAM, LPARAM) { return m_undo.has_value(); }

// Context menu.

BOOL SECCurrencyEdit::CreateContextMenu(CMenu&) { return FALSE; }

void SECCurrencyEdit::OnContextMenu(CWnd*, CPoint point) {
  CMenu menu;
  // The CreateContextMenu shown here returns FALSE, so no menu appears through it.
  if (!menu.CreatePopupMenu() || !CreateContextMenu(menu)) return;
  // TPM_RETURNCMD returns the chosen id instead of sending WM_COMMAND; a dismissed menu gives 0,
  // which RunMenuCommand ignores.
  const UINT id = static_cast<UINT>(
      ::TrackPopupMenu(menu.GetSafeHmenu(), TPM_RETURNCMD | TPM_LEFTALIGN, point.x, point.y, 0, m_hWnd, nullptr));
  RunMenuCommand(id);
}

void SECCurrencyEdit::RunMenuCommand(UINT id) {
  switch (id) {
    case kMenuUndo: SendMessage(WM_UNDO); break;
    case kMenuCut: SendMessage(WM_CUT); break;
    case kMenuCopy: SendMessage(WM_COPY); break;
    case kMenuPaste: SendMessage(WM_PASTE); break;
    case kMenuClear: SendMessage(WM_CLEAR); break;
    case kMenuSelectAll: SetSel(0, -1); break;
    default: break;
  }
}

// Drop button.

BOOL SECCurrencyEdit::SetBitmap(UINT bitmapId) {
  m_buttonBitmap.DeleteObject();
  // Id 0 means no bitmap, and a failed load counts the same.
  const BOOL loaded = bitmapId != 0 && m_buttonBitmap.LoadBitmap(bitmapId);
  if (m_hWnd) {
    // The text keeps to the left of the button.
    const WORD right = loaded ? static_cast<WORD>(::GetSystemMetrics(SM_CXVSCROLL) + 1) : 0xFFFF;
    SendMessage(EM_SETMARGINS, EC_RIGHTMARGIN, MAKELONG(0, right));
    Invalidate();
  }
  return loaded;
}

CRect SECCurrencyEdit::GetButtonRect() const {
  // Without a button, the empty rectangle is never hit by PtInRect.
  if (!HasDropButton()) return CRect(0, 0, 0, 0);
  CRect client;
  GetClientRect(&client);
  // The button takes the scroll-bar width at the right edge, but never starts left of the client
  // area.
  return CRect(std::max(client.left, client.right - ::GetSystemMetrics(SM_CXVSCROLL)), client.top, client.right,
               client.bottom);
}

void SECCurrencyEdit::OnLButtonDown(UINT, CPoint point) {
  const CRect button = GetButtonRect();
  if (::PtInRect(&button, point)) {
    // Capture makes the release arrive here even when it happens outside the edit.
    m_buttonPressed = true;
    ::SetCapture(m_hWnd);
    Invalidate();
    return;
  }
  Default();
}

void SECCurrencyEdit::OnLButtonUp(UINT, CPoint point) {
  // A release that did not start on the button goes to the default handling.
  if (!m_buttonPressed) {
    Default();
    return;
  }
  m_buttonPressed = false;
  if (::GetCapture() == m_hWnd) ::ReleaseCapture();
  Invalidate();
  const CRect button = GetButtonRect();
  // As on a push button, the click counts only if the release is inside the button; dragging off
  // it cancels the click.
  if (::PtInRect(&button, point)) OnButtonClicked();
}

void SECCurrencyEdit::OnLButtonDblClk(UINT flags, CPoint point) {
  // A quick second press on the button presses it again, as on a push button.
  const CRect button = GetButtonRect();
  if (::PtInRect(&button, point)) {
    OnLButtonDown(flags, point);
    return;
  }
  Default();
}

void SECCurrencyEdit::OnPaint() {
  // Default paints the edit and validates the area, so the button is then drawn over it on a DC
  // from GetDC.
  Default();
  if (!HasDropButton()) return;
  RECT button = GetButtonRect();
  HDC dc = ::GetDC(m_hWnd);
  ::FillRect(dc, &button, ::GetSysColorBrush(COLOR_BTNFACE));
  ::DrawEdge(dc, &button, m_buttonPressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);
  BITMAP info{};
  m_buttonBitmap.GetBitmap(&info);
  HDC memory = ::CreateCompatibleDC(dc);
  HGDIOBJ previous = ::SelectObject(memory, m_buttonBitmap);
  // The bitmap is centred in the button and shifted one pixel right and down while it is pressed.
  const int x = button.left + (button.right - button.left - info.bmWidth) / 2 + (m_buttonPressed ? 1 : 0);
  const int y = button.top + (button.bottom - button.top - info.bmHeight) / 2 + (m_buttonPressed ? 1 : 0);
  ::BitBlt(dc, x, y, info.bmWidth, info.bmHeight, memory, 0, 0, SRCCOPY);
  ::SelectObject(memory, previous);
  ::DeleteDC(memory);
  ::ReleaseDC(m_hWnd, dc);
}

LRESULT SECCurrencyEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // The popup calculator sees each message first; when it handles one, its result is returned and
  // the edit never sees the message.
  if (SECPopupCalculator::OwnerMessage(m_hWnd, message, wParam, lParam, result)) return result;
  return CEdit::WindowProc(message, wParam, lParam);
}
