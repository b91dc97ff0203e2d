/*
 * Implements the edit control's window procedure for single-line and multi-line edits, keeping the
 * text as bytes where a multi-line edit breaks lines at CR LF. EditProc routes each message
 * through the per-window states to a short-lived Edit, which works on the window's EditState.
 * Every typed, pasted or erased change goes through Insert or Erase into ReplaceSelection, which
 * saves one undo snapshot, keeps the caret in view and sends EN_UPDATE then EN_CHANGE to the
 * parent. Painting draws the lines from firstLine down, with the selection as a highlighted band.
 * RegisterEditControl must run before any window of the class is created.
 */
#include "platform/win32/EditControl.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

#include "platform/win32/Caret.h"
#include "platform/win32/Clipboard.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/GdiObjects.h"
#include "platform/system/GlobalMemory.h"
#include "platform/win32/Keyboard.h"
#include "platform/runtime/Literal.h"
#include "platform/win32/Menu.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/Hooks.h"

using namespace qv::literals;
using qv::detail::NotifyCommand;

namespace {

// The byte limit an edit starts with; EM_LIMITTEXT changes it, with kLargestLimit as its ceiling.
constexpr size_t kDefaultLimit = 32767;
constexpr size_t kLargestLimit = 0x7FFFFFFE;
constexpr int kMargin = 1;
constexpr std::string_view kLineBreak = "\r\n";

// The text and selection as they were before an edit, kept so that one undo can restore them.
struct Snapshot {
  std::string text;
  size_t anchor = 0;
  size_t caret = 0;
};

// Everything one edit window keeps between messages; positions are byte offsets into text, from 0
// to text.size().
struct EditState {
  std::string text;
  size_t anchor = 0;  // where the selection began; the caret is its other end
  size_t caret = 0;
  size_t limit = kDefaultLimit;
  bool modified = false;
  // Holds what the text was before the most recent edit; Undo swaps it with the current text.
  std::optional<Snapshot> undo;  // one level, as before the last edit
  std::u16string cueBanner;
  bool cueWhileFocused = false;
  HFONT font = nullptr;
  bool focused = false;
  bool selecting = false;  // the left button is down
  bool inDialog = false;   // the dialog manager asked WM_GETDLGCODE with a message
  size_t firstLine = 0;    // the top line shown
  int scrollX = 0;         // pixels scrolled to the left
  int leftMargin = kMargin;   // EM_SETMARGINS: room kept free left and right of the text
  int rightMargin = kMargin;
};

// Created on first use and shared by every edit window.
qv::detail::ControlStates<EditState>& States() {
  static qv::detail::ControlStates<EditState> states;
  return states;
}

// Wraps a window and a reference to its state for the handling of one message, so the state must
// outlive it.
class Edit {
 public:
  Edit(HWND window, EditState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

 private:
  // The style is read on each call, so EM_SETREADONLY and any other style change take effect at
  // once.
  DWORD Style() const { return static_cast<DWORD>(GetWindowLong(window_, GWL_STYLE)); }
  bool Multiline() const { return Style() & ES_MULTILINE; }
  bool ReadOnly() const { return Style() & ES_READONLY; }
  bool ComboChild() const { return qv::detail::HasClass(GetParent(window_), WC_COMBOBOX); }
  bool ComboDropped() const {
    return ComboChild() && SendMessage(GetParent(window_), CB_GETDROPPEDSTATE, 0, 0);
  }
  size_t SelectionStart() const { return std::min(s_.anchor, s_.caret); }
  size_t SelectionEnd() const { return std::max(s_.anchor, s_.caret); }
  bool HasSelection() const { return s_.anchor != s_.caret; }
  // from must not exceed the text's size; the length is to - from, cut off at the end of the text.
  std::string_view Text(size_t from, size_t to) const { return std::string_view(s_.text).substr(from, to - from); }

  // Lines: only a multi-line edit breaks its text, at CR LF.
  size_t LineStart(size_t pos) const;
  size_t LineEnd(size_t pos) const;
  size_t LineOf(size_t pos) const;
  // A single-line edit always has one line, since LineOf returns 0 there.
  size_t LineCount() const { return LineOf(s_.text.size()) + 1; }
  std::optional<size_t> LineIndex(size_t line) const;
  size_t Previous(size_t pos) const;
  size_t Next(size_t pos) const;
  size_t VerticalMove(bool down) const;
  int LineHeight() const { return qv::detail::FontMetrics(window_, s_.font).tmHeight; }
  int CaretX() const { return qv::detail::TextWidth(window_, s_.font, Text(LineStart(s_.caret), s_.caret)); }
  // The client area less the margins: where text is drawn.
  RECT TextArea() const;
  void SetMargins(WPARAM which, LPARAM widths);
  size_t PositionAt(POINT point) const;

  void MoveCaret(size_t to, bool extend);
  void SetSelection(int start, int end);
  void ScrollToCaret();
  void PlaceCaret();
  size_t VisibleLines() const;
  void ShowScrollState();
  void Scroll(int bar, WORD code);
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }
  void ReplaceSelection(std::string_view insert);
  bool Insert(std::string insert);
  void Erase(bool forward);
  void SetText(LPCSTR text);
  void Undo();
  void Copy();
  void Cut();
  void Paste();

  void KeyDownMessage(UINT key);
  void EnterToDefaultButton();
  void Character(unsigned char ch);
  bool HandToCombo(UINT message, WPARAM key, LPARAM lParam);
  LRESULT DialogCode(const MSG* msg);
  void ContextMenu(LPARAM lParam);
  void GainFocus();
  void LoseFocus();
  UINT ColourMessage() const {
    return ReadOnly() || !IsWindowEnabled(window_) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
  }
  void Paint();
  int DrawPart(HDC dc, int x, int y, size_t from, size_t to, bool selected) const;

  HWND window_;
  EditState& s_;
};

// Searching back from pos - 2 finds a break that ends exactly at pos: in "ab\r\ncd", pos 4 finds
// the break at 2 and starts the line at 4, while pos 3 (between CR and LF) finds none and gives 0.
size_t Edit::LineStart(size_t pos) const {
  if (!Multiline() || pos < 2) return 0;
  const size_t found = s_.text.rfind(kLineBreak, pos - 2);
  return found == std::string::npos ? 0 : found + 2;
}

// The position of the line's CR, or the end of the text on the last line; in "ab\r\ncd",
// LineEnd(0) is 2 and LineEnd(4) is 6.
size_t Edit::LineEnd(size_t pos) const {
  if (!Multiline()) return s_.text.size();
  return std::min(s_.text.find(kLineBreak, pos), s_.text.size());
}

size_t Edit::LineOf(size_t pos) const {
  if (!Multiline()) return 0;
  size_t line = 0;
  for (size_t at = s_.text.find(kLineBreak); at != std::string::npos && at + 2 <= pos;
       at = s_.text.find(kLineBreak, at + 2))
    ++line;
  return line;
}

std::optional<size_t> Edit::LineIndex(size_t line) const {
  size_t start = 0;
  for (size_t i = 0; i < line; ++i) {
    const size_t end = LineEnd(start);
    if (end == s_.text.size()) return std::nullopt;
    start = end + 2;
  }
  return start;
}

// In a multi-line edit a CR LF is stepped over as one unit, so the caret never lands between its
// two bytes.
size_t Edit::Previous(size_t pos) const {
  if (pos == 0) return 0;
  if (Multiline() && pos >= 2 && Text(pos - 2, pos) == kLineBreak) return pos - 2;
  return pos - 1;
}

size_t Edit::Next(size_t pos) const {
  if (pos >= s_.text.size()) return s_.text.size();
  if (Multiline() && s_.text.compare(pos, 2, kLineBreak) == 0) return pos + 2;
  return pos + 1;
}

// Keeps the caret's byte column and clamps it to the target line's end: from column 5 of "hello
// world" down onto "ab" the caret goes to the end of "ab". On the first or last line the caret
// stays where it is.
size_t Edit::VerticalMove(bool down) const {
  const size_t start = LineStart(s_.caret);
  const size_t column = s_.caret - start;
  size_t target;
  if (down) {
    const size_t end = LineEnd(s_.caret);
    if (end == s_.text.size()) return s_.caret;
    target = end + 2;
  } else {
    if (start == 0) return s_.caret;
    // start - 2 is the CR of the break before this line, so LineStart of it gives the previous
    // line's start.
    target = LineStart(start - 2);
  }
  return std::min(target + column, LineEnd(target));
}

size_t Edit::PositionAt(POINT point) const {
  size_t line = 0;
  if (Multiline()) {
    // Negative y counts as row 0, and the line height is at least 1 so the division cannot be by
    // zero; the row is clamped to the last line.
    const size_t row = static_cast<size_t>(std::max<LONG>(0, point.y) / std::max(1, LineHeight()));
    line = std::min(s_.firstLine + row, LineCount() - 1);
  }
  const size_t start = LineIndex(line).value_or(0);
  // The x is turned into text coordinates by taking off the left margin and adding back the pixels
  // scrolled.
  return start + qv::detail::CharacterAt(window_, s_.font, Text(start, LineEnd(start)),
                                          point.x - s_.leftMargin + s_.scrollX);
}

// Without extend the anchor follows the caret, which drops any selection; with it the anchor stays
// and the selection grows or shrinks.
void Edit::MoveCaret(size_t to, bool extend) {
  s_.caret = std::min(to, s_.text.size());
  if (!extend) s_.anchor = s_.caret;
  ScrollToCaret();
  Redraw();
}

void Edit::SetSelection(int start, int end) {
  const size_t size = s_.text.size();
  // Negative positions mean the end of the text, so EM_SETSEL(0, -1) selects everything.
  auto clamp = [size](int pos) { return pos < 0 ? size : std::min(static_cast<size_t>(pos), size); };
  // A start of -1 only collapses the selection onto the caret; the end is ignored then.
  if (start == -1) {
    s_.anchor = s_.caret;
  } else {
    s_.anchor = clamp(start);
    s_.caret = clamp(end);
  }
  ScrollToCaret();
  Redraw();
}

void Edit::ScrollToCaret() {
  RECT client;
  GetClientRect(window_, &client);
  const int lineHeight = std::max(1, LineHeight());
  const size_t line = LineOf(s_.caret);
  // At least one line counts as visible even in a client area lower than a line.
  const size_t visible = static_cast<size_t>(std::max<LONG>(1, client.bottom / lineHeight));
  if (line < s_.firstLine) s_.firstLine = line;
  if (line >= s_.firstLine + visible) s_.firstLine = line - visible + 1;
  const int x = CaretX();
  const RECT area = TextArea();
  const int width = std::max<int>(0, area.right - area.left);
  if (x < s_.scrollX) s_.scrollX = x;
  // Keeps the caret's x between scrollX and scrollX plus the text area's width.
  if (x > s_.scrollX + width) s_.scrollX = x - width;
  PlaceCaret();
}

void Edit::PlaceCaret() {
  const int line = static_cast<int>(LineOf(s_.caret)) - static_cast<int>(s_.firstLine);
  // Only a focused edit owns a caret (GainFocus creates it), so the position is set only then; a
  // line scrolled above the view gives a negative y.
  if (s_.focused) SetCaretPos(s_.leftMargin + CaretX() - s_.scrollX, line * std::max(1, LineHeight()));
}

RECT Edit::TextArea() const {
  RECT client;
  GetClientRect(window_, &client);
  // The margins are clamped so that left never passes right, even in a window narrower than both
  // margins.
  client.left = std::min<LONG>(client.right, s_.leftMargin);
  client.right = std::max<LONG>(client.left, client.right - s_.rightMargin);
  return client;
}

void Edit::SetMargins(WPARAM which, LPARAM widths) {
  // EC_USEFONTINFO asks for the font's own margins: one pixel here.
  const auto width = [](WORD value) { return value == 0xFFFF ? kMargin : static_cast<int>(value); };
  // Only the margins named in which change: the low word of widths is the left one, the high word
  // the right one.
  if (which & EC_LEFTMARGIN) s_.leftMargin = width(LOWORD(widths));
  if (which & EC_RIGHTMARGIN) s_.rightMargin = width(HIWORD(widths));
  ScrollToCaret();
  Redraw();
}

size_t Edit::VisibleLines() const {
  RECT client;
  GetClientRect(window_, &client);
  return static_cast<size_t>(std::max<LONG>(1, client.bottom / std::max(1, LineHeight())));
}

// The bars show the top line among the lines, and the pixels scrolled of the widest line.
void Edit::ShowScrollState() {
  const DWORD style = Style();
  SCROLLINFO info;
  // Range, page and position are set; SetScrollInfo is told not to redraw, since Paint calls this
  // just before drawing.
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  if (style & WS_VSCROLL) {
    info.nMax = static_cast<int>(LineCount()) - 1;
    info.nPage = static_cast<UINT>(VisibleLines());
    info.nPos = static_cast<int>(s_.firstLine);
    SetScrollInfo(window_, SB_VERT, &info, FALSE);
  }
  if (style & WS_HSCROLL) {
    RECT client;
    GetClientRect(window_, &client);
    int widest = 0;
    // Measures every line on each call to find the widest one.
    for (std::optional<size_t> start = 0; start;) {
      const size_t end = LineEnd(*start);
      widest = std::max(widest, qv::detail::TextWidth(window_, s_.font, Text(*start, end)));
      start = end < s_.text.size() ? std::optional<size_t>(end + 2) : std::nullopt;
    }
    // The horizontal range adds both margins to the widest line, and a page is the client width.
    info.nMax = widest + s_.leftMargin + s_.rightMargin;
    info.nPage = static_cast<UINT>(std::max<LONG>(0, client.right));
    info.nPos = s_.scrollX;
    SetScrollInfo(window_, SB_HORZ, &info, FALSE);
  }
}

// Scrolling moves the view, not the caret.
void Edit::Scroll(int bar, WORD code) {
  // A single-line edit ignores scroll messages.
  if (!Multiline()) return;
  // The vertical unit is one line, the horizontal unit the font's average character width in
  // pixels.
  const int line = bar == SB_VERT ? 1 : qv::detail::FontMetrics(window_, s_.font).tmAveCharWidth;
  const int current = bar == SB_VERT ? static_cast<int>(s_.firstLine) : s_.scrollX;
  const std::optional<int> position = qv::ScrolledPosition(window_, bar, code, current, line);
  // Without a new position the view stays as it is.
  if (!position) return;
  if (bar == SB_VERT)
    s_.firstLine = static_cast<size_t>(*position);
  else
    s_.scrollX = *position;
  SetScrollPos(window_, bar, *position, FALSE);
  // The caret is only placed again on screen; its position in the text is unchanged.
  PlaceCaret();
  Redraw();
}

void Edit::ReplaceSelection(std::string_view insert) {
  // Taken before the change, so the single undo level always goes back to the state just before
  // this edit.
  s_.undo = Snapshot{s_.text, s_.anchor, s_.caret};
  const size_t start = SelectionStart();
  s_.text.replace(start, SelectionEnd() - start, insert);
  s_.anchor = s_.caret = start + insert.size();
  s_.modified = true;
  ScrollToCaret();
  Redraw();
  NotifyCommand(window_, EN_UPDATE);
  // The parent's EN_UPDATE handling may destroy the window, so EN_CHANGE is sent only while it
  // still exists.
  if (IsWindow(window_)) NotifyCommand(window_, EN_CHANGE);
}

// Replaces the selection as far as the limit allows; false when nothing changed.
bool Edit::Insert(std::string insert) {
  if (ReadOnly()) return false;
  // The room is the limit less the text outside the selection: with limit 10, 8 bytes and 2 of
  // them selected, 6 are kept, room is 4 and "abcdef" becomes "abcd".
  const size_t kept = s_.text.size() - (SelectionEnd() - SelectionStart());
  const size_t room = s_.limit > kept ? s_.limit - kept : 0;
  if (insert.size() > room) {
    insert.resize(room);
    if (!insert.empty() && insert.back() == '\r') insert.pop_back();  // never half a line break
    // EN_MAXTEXT is sent whenever the text is cut, even when part of it still goes in; nothing
    // goes in if the window is gone or nothing fits.
    NotifyCommand(window_, EN_MAXTEXT);
    if (!IsWindow(window_) || insert.empty()) return false;
  }
  ReplaceSelection(insert);
  return true;
}

void Edit::Erase(bool forward) {
  if (ReadOnly()) return;
  // With no selection the anchor moves one step, selecting one character or one CR LF to be
  // replaced by nothing; at the edge of the text nothing happens.
  if (!HasSelection()) {
    const size_t other = forward ? Next(s_.caret) : Previous(s_.caret);
    if (other == s_.caret) return;
    s_.anchor = other;
  }
  ReplaceSelection({});
}

// Replaces the whole text with the caret at the start, the undo dropped, the modified flag cleared
// and the view scrolled home; it sends no notification, leaving that to its caller.
void Edit::SetText(LPCSTR text) {
  s_.text = text ? text : "";
  s_.anchor = s_.caret = 0;
  s_.undo.reset();
  s_.modified = false;
  s_.firstLine = 0;
  s_.scrollX = 0;
  ScrollToCaret();
  Redraw();
}

void Edit::Undo() {
  if (!s_.undo || ReadOnly()) return;
  Snapshot before = std::move(*s_.undo);
  // The current text becomes the new snapshot, so a second undo brings back what the first took
  // away.
  s_.undo = Snapshot{s_.text, s_.anchor, s_.caret};  // undoing again redoes
  s_.text = std::move(before.text);
  s_.anchor = before.anchor;
  s_.caret = before.caret;
  s_.modified = true;
  ScrollToCaret();
  Redraw();
  NotifyCommand(window_, EN_UPDATE);
  if (IsWindow(window_)) NotifyCommand(window_, EN_CHANGE);
}

void Edit::Copy() {
  // Does nothing without a selection or when the clipboard cannot be opened.
  if (!HasSelection() || !OpenClipboard(window_)) return;
  const std::string_view selected = Text(SelectionStart(), SelectionEnd());
  EmptyClipboard();
  // The block is one byte larger than the selection; only the selection's bytes are copied into
  // it.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, selected.size() + 1);
  std::memcpy(GlobalLock(block), selected.data(), selected.size());
  GlobalUnlock(block);
  SetClipboardData(CF_TEXT, block);
  CloseClipboard();
}

void Edit::Cut() {
  // A read-only edit does not cut, not even to the clipboard; copying first keeps the removed text
  // on the clipboard.
  if (ReadOnly() || !HasSelection()) return;
  Copy();
  ReplaceSelection({});
}

void Edit::Paste() {
  if (ReadOnly() || !OpenClipboard(window_)) return;
  std::string text;
  if (HANDLE data = GetClipboardData(CF_TEXT)) {
    const char* bytes = static_cast<const char*>(GlobalLock(data));
    text.assign(bytes, strnlen(bytes, GlobalSize(data)));  // never past the block
    GlobalUnlock(data);
  }
  CloseClipboard();
  // A single-line edit keeps only what comes before the first CR or LF: "ab\r\ncd" pastes as "ab".
  if (!Multiline()) text = text.substr(0, text.find_first_of("\r\n"));
  // Goes through Insert, so the limit and EN_MAXTEXT apply to pasted text too.
  if (!text.empty()) Insert(std::move(text));
}

// In a combo box's edit, the keys that work the list are passed to the combo: Alt+Up or Alt+Down,
// F4, Up and Down always, and Enter, Escape, Page Up and Page Down only while the list is dropped.
// True means the edit must not handle the key itself.
bool Edit::HandToCombo(UINT message, WPARAM key, LPARAM lParam) {
  if (!ComboChild()) return false;
  bool hand;
  if (message == WM_SYSKEYDOWN) {
    hand = key == VK_UP || key == VK_DOWN;
  } else {
    hand = key == VK_F4 || key == VK_UP || key == VK_DOWN ||
           ((key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR || key == VK_NEXT) && ComboDropped());
  }
  if (hand) SendMessage(GetParent(window_), message, key, lParam);
  return hand;
}

void Edit::KeyDownMessage(UINT key) {
  const bool shift = qv::IsKeyDown(VK_SHIFT);
  const bool control = qv::IsKeyDown(VK_CONTROL);
  switch (key) {
    case VK_LEFT:
      // With a selection and no Shift, Left and Right collapse it to its near end instead of
      // stepping.
      MoveCaret(HasSelection() && !shift ? SelectionStart() : Previous(s_.caret), shift);
      break;
    case VK_RIGHT:
      MoveCaret(HasSelection() && !shift ? SelectionEnd() : Next(s_.caret), shift);
      break;
    case VK_UP:
      MoveCaret(Multiline() ? VerticalMove(false) : Previous(s_.caret), shift);
      break;
    case VK_DOWN:
      MoveCaret(Multiline() ? VerticalMove(true) : Next(s_.caret), shift);
      break;
    case VK_HOME:
      // Ctrl makes Home and End go to the ends of the whole text rather than of the line.
      MoveCaret(control ? 0 : LineStart(s_.caret), shift);
      break;
    case VK_END:
      MoveCaret(control ? s_.text.size() : LineEnd(s_.caret), shift);
      break;
    case VK_DELETE:
      // Shift+Delete cuts; Ctrl+Insert copies and Shift+Insert pastes.
      if (shift)
        Cut();
      else
        Erase(true);
      break;
    case VK_INSERT:
      if (control) Copy();
      if (shift) Paste();
      break;
    case VK_ESCAPE:
      // Posted, so the window's WM_CLOSE handling runs with the focus still here.
      if (Multiline() && s_.inDialog) PostMessage(GetParent(window_), WM_CLOSE, 0, 0);
      break;
    case VK_RETURN:
      // Without ES_WANTRETURN, Enter in a multi-line edit of a dialog presses the default button.
      if (Multiline() && s_.inDialog && !(Style() & ES_WANTRETURN)) EnterToDefaultButton();
      break;
    default:
      break;
  }
}

// The focus moves to the default button before the button gets Enter, so the
// edit's kill-focus handling runs before the command.
void Edit::EnterToDefaultButton() {
  const HWND dialog = GetParent(window_);
  const LRESULT defaultId = SendMessage(dialog, DM_GETDEFID, 0, 0);
  // DM_GETDEFID runs the dialog's code, which may destroy the edit; the low word is a valid id
  // only when the high word is DC_HASDEFID.
  if (!IsWindow(window_) || HIWORD(defaultId) != DC_HASDEFID) return;
  const HWND button = qv::detail::DialogControlWithId(dialog, LOWORD(defaultId));
  if (!button || !IsWindowEnabled(button)) return;
  SendMessage(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(button), TRUE);
  // Posted, so the button gets Enter after the focus change has finished.
  PostMessage(button, WM_KEYDOWN, VK_RETURN, 0);
}

// Keys that move or delete are handled in WM_KEYDOWN; this handles the characters that WM_CHAR
// brings.
void Edit::Character(unsigned char ch) {
  switch (ch) {
    case '\b': Erase(false); return;
    case 0x01: SetSelection(0, -1); return;  // Ctrl+A
    case 0x03: Copy(); return;               // Ctrl+C
    case 0x16: Paste(); return;              // Ctrl+V
    case 0x18: Cut(); return;                // Ctrl+X
    case 0x1A: Undo(); return;               // Ctrl+Z
    case '\r':
      // Enter inserts a CR LF only in a multi-line edit with ES_WANTRETURN; elsewhere it is left
      // to the dialog.
      if (Multiline() && (Style() & ES_WANTRETURN)) Insert(std::string(kLineBreak));
      return;
    case '\t':
      // Inside a dialog, Tab moves the focus, so only a multi-line edit outside one takes it as
      // text.
      if (Multiline() && !s_.inDialog) Insert("\t");
      return;
    default:
      // Other control characters and DEL are dropped; bytes from 0x80 up go in as code page text.
      if (ch >= 0x20 && ch != 0x7F) Insert(std::string(1, static_cast<char>(ch)));
      return;
  }
}

LRESULT Edit::DialogCode(const MSG* msg) {
  LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
  // A message in lParam means the dialog manager is asking, which marks the edit as being in a
  // dialog.
  if (msg) s_.inDialog = true;
  const WPARAM key = msg && msg->message == WM_KEYDOWN ? msg->wParam : 0;
  // A multi-line edit keeps every key but Tab, so Enter and Escape reach KeyDownMessage.
  if (Multiline() && key != VK_TAB) code |= DLGC_WANTALLKEYS;
  // While the combo's list is dropped, Enter and Escape must reach the edit so HandToCombo can
  // pass them on.
  if ((key == VK_RETURN || key == VK_ESCAPE) && ComboDropped()) code |= DLGC_WANTALLKEYS;
  return code;
}

void Edit::ContextMenu(LPARAM lParam) {
  // Setting the focus runs focus handlers that may destroy the window, hence the check.
  SetFocus(window_);
  if (!IsWindow(window_)) return;
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The keyboard sends (-1, -1); the menu then opens at the caret, turned from client to screen
  // coordinates.
  if (at.x == -1 && at.y == -1) {  // from the keyboard: at the caret
    at = {s_.leftMargin + CaretX() - s_.scrollX, static_cast<LONG>(LineOf(s_.caret) - s_.firstLine) * LineHeight()};
    ClientToScreen(window_, &at);
  }
  const bool editable = !ReadOnly();
  const bool all = SelectionStart() == 0 && SelectionEnd() == s_.text.size();
  struct Item {
    std::string_view text;
    UINT command;
    bool enabled;
  };
  // Each item is enabled only when its command would do something; the empty entries become
  // separators.
  const Item items[] = {
      {"&Rückgängig"_cp, WM_UNDO, editable && s_.undo.has_value()},
      {{}, 0, false},
      {"&Ausschneiden"_cp, WM_CUT, editable && HasSelection()},
      {"&Kopieren"_cp, WM_COPY, HasSelection()},
      {"&Einfügen"_cp, WM_PASTE, editable && IsClipboardFormatAvailable(CF_TEXT)},
      {"&Löschen"_cp, WM_CLEAR, editable && HasSelection()},
      {{}, 0, false},
      {"&Alles markieren"_cp, EM_SETSEL, !all},
  };
  const HMENU menu = CreatePopupMenu();
  for (const Item& item : items) {
    if (item.text.empty())
      AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    else
      AppendMenu(menu, MF_STRING | (item.enabled ? MF_ENABLED : MF_GRAYED), item.command, item.text.data());
  }
  // TPM_RETURNCMD gives the chosen item's id back instead of sending a command, and 0 when the
  // menu is dismissed.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, window_, nullptr));
  DestroyMenu(menu);
  // Select all needs its parameters (0, -1); the other commands are messages without any.
  if (chosen == EM_SETSEL)
    SendMessage(window_, EM_SETSEL, 0, -1);
  else if (chosen)
    SendMessage(window_, chosen, 0, 0);
}

void Edit::GainFocus() {
  s_.focused = true;
  // The caret is one pixel wide and a line high; it is created after focused is set, so
  // ScrollToCaret can place it.
  CreateCaret(window_, nullptr, 1, LineHeight());
  ScrollToCaret();
  ShowCaret(window_);
  Redraw();
  NotifyCommand(window_, EN_SETFOCUS);
}

void Edit::LoseFocus() {
  s_.focused = false;
  DestroyCaret();
  // Redrawn so the selection disappears unless ES_NOHIDESEL keeps it shown.
  Redraw();
  NotifyCommand(window_, EN_KILLFOCUS);
}

// Returns the x just after the drawn part, so the three parts of a line follow one another; an
// empty part draws nothing and returns x unchanged.
int Edit::DrawPart(HDC dc, int x, int y, size_t from, size_t to, bool selected) const {
  if (from >= to) return x;
  const std::string_view part = Text(from, to);
  SIZE size;
  GetTextExtentPoint32(dc, part.data(), static_cast<int>(part.size()), &size);
  COLORREF colour = 0;
  if (selected) {
    const RECT band{x, y, x + size.cx, y + size.cy};
    FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
    // The previous text colour is kept and set back after the selected part is drawn.
    colour = SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  }
  TextOut(dc, x, y, part.data(), static_cast<int>(part.size()));
  if (selected) SetTextColor(dc, colour);
  return x + size.cx;
}

void Edit::Paint() {
  // The scroll bars are brought up to date on every paint of a multi-line edit.
  if (Multiline()) ShowScrollState();
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  if (s_.font) SelectObject(dc, s_.font);
  // The parent picks the colours and brush through WM_CTLCOLORSTATIC for read-only or disabled
  // edits, WM_CTLCOLOREDIT otherwise.
  const HBRUSH background = qv::detail::ColoursFromParent(window_, dc, ColourMessage());
  if (!IsWindowEnabled(window_)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  SetBkMode(dc, TRANSPARENT);
  RECT client;
  GetClientRect(window_, &client);
  // The text is drawn on its own background, erased or not: drawn over itself it would
  // look bold.
  FillRect(dc, &client, background);
  TEXTMETRIC metrics;
  GetTextMetrics(dc, &metrics);
  // The cue banner shows only while the text is empty, and while focused only when asked for with
  // EM_SETCUEBANNER.
  if (s_.text.empty() && !s_.cueBanner.empty() && (!s_.focused || s_.cueWhileFocused)) {
    const std::string cue = qv::Utf16ToCp1252(s_.cueBanner);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    TextOut(dc, s_.leftMargin, 0, cue.c_str(), static_cast<int>(cue.size()));
  } else {
    const bool showSelection = s_.focused || (Style() & ES_NOHIDESEL);
    int y = 0;
    // Drawing starts at the first visible line and stops after the last line or at the bottom of
    // the client area.
    for (std::optional<size_t> start = LineIndex(s_.firstLine); start && y < client.bottom;) {
      const size_t end = LineEnd(*start);
      // The selection is clamped to each line; when it is hidden, from and to are the line's end,
      // so the whole line is drawn unselected. For line [4, 10) and selection [2, 6), from is 4
      // and to is 6.
      const size_t from = showSelection ? std::clamp(SelectionStart(), *start, end) : end;
      const size_t to = showSelection ? std::clamp(SelectionEnd(), *start, end) : end;
      int x = DrawPart(dc, s_.leftMargin - s_.scrollX, y, *start, from, false);
      x = DrawPart(dc, x, y, from, to, true);
      DrawPart(dc, x, y, to, end, false);
      y += metrics.tmHeight;
      start = end < s_.text.size() ? std::optional<size_t>(end + 2) : std::nullopt;
    }
  }
  EndPaint(window_, &paint);
}

LRESULT Edit::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // The window name gives the first text, unless it is an integer resource rather than a
      // string.
      if (create->lpszName && !IS_INTRESOURCE(create->lpszName)) s_.text = create->lpszName;
      return TRUE;
    }
    case WM_SETTEXT:
      SetText(reinterpret_cast<LPCSTR>(lParam));
      // WM_SETTEXT notifies the parent only for a single-line edit outside a combo box.
      if (!Multiline() && !ComboChild()) {
        NotifyCommand(window_, EN_UPDATE);
        if (IsWindow(window_)) NotifyCommand(window_, EN_CHANGE);
      }
      return TRUE;
    case WM_GETTEXT: return qv::detail::CopyText(s_.text, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s_.text.size());
    case WM_SETFONT:
      s_.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) Redraw();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_GETDLGCODE: return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_SETFOCUS: GainFocus(); return 0;
    case WM_KILLFOCUS: LoseFocus(); return 0;
    case WM_KEYDOWN:
      if (!HandToCombo(message, wParam, lParam)) KeyDownMessage(static_cast<UINT>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      if (HandToCombo(message, wParam, lParam)) return 0;
      return DefWindowProc(window_, message, wParam, lParam);
    case WM_CHAR: Character(static_cast<unsigned char>(wParam)); return 0;
    case WM_LBUTTONDOWN:
      SetFocus(window_);
      if (!IsWindow(window_)) return 0;
      MoveCaret(PositionAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), qv::IsKeyDown(VK_SHIFT));
      s_.selecting = true;
      SetCapture(window_);
      return 0;
    case WM_MOUSEMOVE:
      if (s_.selecting) MoveCaret(PositionAt({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
      return 0;
    case WM_LBUTTONUP:
      if (s_.selecting && GetCapture() == window_) ReleaseCapture();
      s_.selecting = false;
      return 0;
    case WM_CAPTURECHANGED: s_.selecting = false; return 0;
    case WM_CONTEXTMENU: ContextMenu(lParam); return 0;
    case EM_GETSEL: {
      const size_t start = SelectionStart();
      const size_t end = SelectionEnd();
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      // Both positions are packed into words, so an end past the word range returns -1: with the
      // end at 70000, only the pointers in wParam and lParam give the values.
      return end > 0xFFFF ? -1 : MAKELRESULT(static_cast<WORD>(start), static_cast<WORD>(end));
    }
    case EM_SETSEL: SetSelection(qv::detail::SignedParam(wParam), qv::detail::SignedParam(lParam)); return 1;
    case EM_REPLACESEL: {
      const auto* text = reinterpret_cast<LPCSTR>(lParam);
      Insert(text ? text : "");
      // With wParam false the undo is dropped, so the replacement cannot be undone.
      if (!wParam) s_.undo.reset();
      return 0;
    }
    case EM_SCROLLCARET: ScrollToCaret(); return TRUE;
    case EM_GETFIRSTVISIBLELINE: return static_cast<LRESULT>(s_.firstLine);
    case WM_VSCROLL: Scroll(SB_VERT, LOWORD(wParam)); return 0;
    case WM_HSCROLL: Scroll(SB_HORZ, LOWORD(wParam)); return 0;
    // A limit of 0 means the largest limit, and larger values are capped at it.
    case EM_LIMITTEXT: s_.limit = wParam ? std::min<size_t>(wParam, kLargestLimit) : kLargestLimit; return 0;
    case EM_GETLIMITTEXT: return static_cast<LRESULT>(s_.limit);
    case EM_SETMARGINS: SetMargins(wParam, lParam); return 0;
    case EM_GETMARGINS: return MAKELONG(s_.leftMargin, s_.rightMargin);
    case EM_SETREADONLY:
      SetWindowLong(window_, GWL_STYLE, static_cast<LONG>(wParam ? Style() | ES_READONLY : Style() & ~ES_READONLY));
      Redraw();
      return TRUE;
    case EM_GETMODIFY: return s_.modified;
    case EM_SETMODIFY: s_.modified = wParam != 0; return 0;
    case EM_CANUNDO: return s_.undo.has_value();
    case EM_UNDO:
    case WM_UNDO: {
      // Checked before Undo with the same conditions Undo itself tests, so the result says whether
      // it ran.
      const bool could = s_.undo.has_value() && !ReadOnly();
      Undo();
      return could;
    }
    case EM_EMPTYUNDOBUFFER: s_.undo.reset(); return 0;
    case EM_GETLINECOUNT: return static_cast<LRESULT>(LineCount());
    case EM_LINEINDEX: {
      const int line = qv::detail::SignedParam(wParam);
      // A negative line means the caret's line; a line past the last gives -1.
      const std::optional<size_t> start = LineIndex(line < 0 ? LineOf(s_.caret) : static_cast<size_t>(line));
      return start ? static_cast<LRESULT>(*start) : -1;
    }
    case EM_LINEFROMCHAR: {
      const int pos = qv::detail::SignedParam(wParam);
      return static_cast<LRESULT>(
          LineOf(pos < 0 ? SelectionStart() : std::min(static_cast<size_t>(pos), s_.text.size())));
    }
    case EM_LINELENGTH: {
      const int pos = qv::detail::SignedParam(wParam);
      // A position past the end gives 0; a negative one means the caret's line.
      if (pos > static_cast<int>(s_.text.size())) return 0;
      const size_t at = pos < 0 ? s_.caret : static_cast<size_t>(pos);
      return static_cast<LRESULT>(LineEnd(at) - LineStart(at));
    }
    case EM_GETLINE: {
      auto* buffer = reinterpret_cast<LPSTR>(lParam);
      const std::optional<size_t> start = LineIndex(Multiline() ? wParam : 0);
      if (!buffer || !start) return 0;
      WORD size;
      std::memcpy(&size, buffer, sizeof size);  // the caller puts the buffer's size in its first word
      // At most as many bytes as the first word allows are copied, with no terminating zero.
      const std::string_view line = Text(*start, LineEnd(*start)).substr(0, size);
      std::memcpy(buffer, line.data(), line.size());
      return static_cast<LRESULT>(line.size());
    }
    case EM_SETCUEBANNER:
      // Multi-line edits refuse a cue banner.
      if (Multiline()) return FALSE;
      s_.cueBanner = lParam ? std::u16string(reinterpret_cast<const WCHAR*>(lParam)) : std::u16string();
      s_.cueWhileFocused = wParam != 0;
      Redraw();
      return TRUE;
    case EM_GETCUEBANNER: {
      auto* buffer = reinterpret_cast<WCHAR*>(wParam);
      const size_t size = static_cast<size_t>(lParam);
      if (!buffer || size == 0) return FALSE;
      // The banner is cut to one less than the buffer's size, so the buffer always ends in a zero.
      const size_t length = std::min(s_.cueBanner.size(), size - 1);
      std::copy_n(s_.cueBanner.begin(), length, buffer);
      buffer[length] = u'\0';
      return TRUE;
    }
    case WM_CUT: Cut(); return 0;
    case WM_COPY: Copy(); return 0;
    case WM_PASTE: Paste(); return 0;
    case WM_CLEAR:
      // Without a selection, Erase would delete a character, so WM_CLEAR does nothing then.
      if (HasSelection()) Erase(true);
      return 0;
    case WM_ENABLE: Redraw(); return 0;
    case WM_ERASEBKGND: {
      const auto dc = reinterpret_cast<HDC>(wParam);
      // Fills with the brush the parent returns for the colour message; returning 1 reports the
      // background as erased.
      const HBRUSH brush = qv::detail::ColoursFromParent(window_, dc, ColourMessage());
      RECT client;
      GetClientRect(window_, &client);
      FillRect(dc, &client, brush);
      return 1;
    }
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

// Every message of an edit window comes here and goes through States() to an Edit for that window.
LRESULT EditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<Edit>(window, message, wParam, lParam);
}

}  // namespace

namespace qv {

// Registers the edit class under WC_EDIT with EditProc; CS_DBLCLKS lets its windows receive
// double-click messages.
void RegisterEditControl() {
  WNDCLASSEX info;
  info.style = CS_DBLCLKS;
  info.lpfnWndProc = EditProc;
  info.lpszClassName = WC_EDIT;
  RegisterClassEx(&info);
}

}  // namespace qv
