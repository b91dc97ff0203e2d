/*
 * Implements the combo box class and the class of its list. Each combo box keeps a ComboState in
 * States(), and each message builds a Combo over it. Create makes an edit child, except for a
 * drop-down list, and a list box: a visible child for a simple combo box, otherwise a hidden popup
 * owned by the combo box. Item messages are passed on as list box messages. ComboListProc turns
 * the list's clicks and capture loss into ListPressed, ListReleased and ListLostCapture. After a
 * notification to the parent, the code checks IsWindow before touching the window again, since the
 * parent may destroy it.
 */
#include "platform/win32/ComboBoxControl.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/win32/ControlSupport.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/FrameControl.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/ListBoxControl.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/TextDrawing.h"
#include "platform/win32/Window.h"
#include "platform/win32/internal/Hooks.h"

using qv::detail::NotifyCommand;

namespace {

// Pixels between the field's left side and the selected item's text in a drop-down list.
constexpr int kTextIndent = 2;

// One per combo box, read by both ComboProc and ComboListProc through States().
struct ComboState {
  HWND edit = nullptr;
  HWND list = nullptr;
  HFONT font = nullptr;
  int fieldHeight = 1;     // the selection field, without the frame
  // Set once the owner's measure or CB_SETITEMHEIGHT(-1) fixed the height; after that WM_SETFONT
  // leaves the height alone.
  bool fieldHeightSet = false;
  int listHeight = 0;      // the room of the dropped list
  int droppedWidth = 0;    // at least the combo box's width
  bool dropped = false;
  bool focused = false;    // the focus is in the combo box as a whole
  // What the field held when the list dropped, for Escape to bring back.
  int droppedSelection = -1;
  std::string droppedText;
};

qv::detail::ControlStates<ComboState>& States() {
  static qv::detail::ControlStates<ComboState> states;
  return states;
}

// The sunken edge's width; the field keeps one on each side, so FieldTotal adds it twice.
int Edge() { return GetSystemMetrics(SM_CXEDGE); }
int ButtonWidth() { return GetSystemMetrics(SM_CXVSCROLL); }

// A dropped list shows this many items where it has them, however little room its
// window was given (a form's combo box is often made just as high as its field).
constexpr int kRowsAtLeastOffered = 8;

// The list box message that does what a combo box message does to the items.
UINT ListMessage(UINT message) {
  // Every message not listed gives 0, which Handle takes as the sign to use its own switch.
  switch (message) {
    case CB_ADDSTRING: return LB_ADDSTRING;
    case CB_INSERTSTRING: return LB_INSERTSTRING;
    case CB_DELETESTRING: return LB_DELETESTRING;
    case CB_GETCOUNT: return LB_GETCOUNT;
    case CB_GETCURSEL: return LB_GETCURSEL;
    case CB_GETLBTEXT: return LB_GETTEXT;
    case CB_GETLBTEXTLEN: return LB_GETTEXTLEN;
    case CB_GETITEMDATA: return LB_GETITEMDATA;
    case CB_SETITEMDATA: return LB_SETITEMDATA;
    case CB_FINDSTRING: return LB_FINDSTRING;
    case CB_FINDSTRINGEXACT: return LB_FINDSTRINGEXACT;
    case CB_GETTOPINDEX: return LB_GETTOPINDEX;
    case CB_SETTOPINDEX: return LB_SETTOPINDEX;
    default: return 0;
  }
}

// Built for each message over the window and its state; it holds nothing of its own, and
// everything that lasts is in ComboState.
class Combo {
 public:
  Combo(HWND window, ComboState& state) : window_(window), s_(state) {}

  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // The list's clicks: an item pressed (index) or a press outside the list.
  void ListPressed(std::optional<int> index);
  void ListReleased(bool onItem);
  void ListLostCapture() { CloseList(false); }

 private:
  DWORD Style() const { return static_cast<DWORD>(GetWindowLong(window_, GWL_STYLE)); }
  // The low two style bits: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
  DWORD Kind() const { return Style() & 0x3; }
  bool OwnerDrawn() const { return Style() & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE); }
  bool HasStrings() const { return !OwnerDrawn() || (Style() & CBS_HASSTRINGS); }
  // With fieldHeight 16 and an edge of 2, the field takes 20 pixels.
  int FieldTotal() const { return s_.fieldHeight + 2 * Edge(); }
  LRESULT ToList(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessage(s_.list, message, wParam, lParam);
  }
  int Selection() const { return static_cast<int>(ToList(LB_GETCURSEL)); }
  int Count() const { return static_cast<int>(ToList(LB_GETCOUNT)); }
  std::string ItemText(int index) const;
  // The popup list is not a child of the combo box, so it is named apart from the descendants
  // IsChild finds, such as the edit.
  bool Contains(HWND window) const {
    return window && (window == window_ || window == s_.list || IsChild(window_, window));
  }
  void Redraw() { InvalidateRect(window_, nullptr, TRUE); }

  LRESULT Create(const CREATESTRUCT& create);
  int Measure(int item, int height);
  void Layout();
  void FieldChanged();
  void ShowField();
  void ShowList();
  void CloseList(bool accept);
  // Escape: the list closes cancelled, and the field shows again what it held when it dropped.
  void CancelList();
  void ToggleList();
  enum class By { Mouse, Keyboard };
  void UserSelect(int index, By by);
  void KeyDownMessage(UINT key);
  // The keys a combo box with an edit takes itself; its edit hands exactly these up.
  bool OwnKey(UINT key) const;
  void Character(unsigned char ch);
  void FocusEntered();
  void FocusLeft();
  void EditNotification(WORD code);
  LRESULT DialogCode(const MSG* msg) const;
  LRESULT Text(UINT message, WPARAM wParam, LPARAM lParam);
  void Paint();

  HWND window_;
  ComboState& s_;
};

// Asks for the length, makes room for it plus the terminating zero, then trims to what was copied;
// an error length, or an owner-drawn box without strings, gives "".
std::string Combo::ItemText(int index) const {
  const LRESULT length = ToList(LB_GETTEXTLEN, static_cast<WPARAM>(index));
  if (length < 0 || !HasStrings()) return {};
  std::string text(static_cast<size_t>(length) + 1, '\0');
  const LRESULT copied = ToList(LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<size_t>(std::max<LRESULT>(0, copied)));
  return text;
}

// The parent gets the default height and may change it; a result below 1 becomes 1. Item -1 stands
// for the selection field.
int Combo::Measure(int item, int height) {
  MEASUREITEMSTRUCT measure;
  measure.CtlType = ODT_COMBOBOX;
  measure.CtlID = static_cast<UINT>(GetDlgCtrlID(window_));
  measure.itemID = static_cast<UINT>(item);
  measure.itemHeight = static_cast<UINT>(height);
  SendMessage(GetParent(window_), WM_MEASUREITEM, measure.CtlID, reinterpret_cast<LPARAM>(&measure));
  return std::max(1, static_cast<int>(measure.itemHeight));
}

LRESULT Combo::Create(const CREATESTRUCT& create) {
  const int fontHeight = qv::detail::FontMetrics(window_, nullptr).tmHeight;
  // The field is two pixels taller than the font.
  s_.fieldHeight = fontHeight + 2;
  int itemHeight = fontHeight;
  if (OwnerDrawn()) {
    // The parent measures before any font is set.
    s_.fieldHeight = Measure(-1, s_.fieldHeight);
    // The parent may destroy the combo box while measuring; -1 makes the creation fail.
    if (!IsWindow(window_)) return -1;
    itemHeight = Measure(0, itemHeight);
    if (!IsWindow(window_)) return -1;
    s_.fieldHeightSet = true;
  }
  const DWORD style = Style();
  // The scroll bars a template gives the combo box belong to its list, which has its own.
  if (style & (WS_VSCROLL | WS_HSCROLL))
    SetWindowLong(window_, GWL_STYLE, static_cast<LONG>(style & ~(WS_VSCROLL | WS_HSCROLL)));
  const bool simple = Kind() == CBS_SIMPLE;
  // Simple and drop-down boxes type into an edit; a drop-down list paints its selection itself.
  if (Kind() != CBS_DROPDOWNLIST) {
    s_.edit = CreateWindowEx(0, WC_EDIT, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, 0, 0, window_,
                             reinterpret_cast<HMENU>(static_cast<intptr_t>(kComboEditId)), create.hInstance, nullptr);
    if (!s_.edit) return -1;
  }
  // A simple box's list is a visible child below the field; the other kinds get a hidden popup
  // that ShowList places.
  DWORD listStyle = WS_BORDER | WS_VSCROLL | (simple ? WS_CHILD | WS_VISIBLE : WS_POPUP);
  if (style & CBS_SORT) listStyle |= LBS_SORT;
  if (style & CBS_HASSTRINGS) listStyle |= LBS_HASSTRINGS;
  if (style & CBS_DISABLENOSCROLL) listStyle |= LBS_DISABLENOSCROLL;
  // The list is fixed-height for either owner-drawn style, with the item height measured above.
  if (OwnerDrawn()) listStyle |= LBS_OWNERDRAWFIXED;
  s_.list = CreateWindowEx(simple ? 0 : WS_EX_TOOLWINDOW, WC_COMBOLBOX, nullptr, listStyle, 0, 0, 0, 0, window_,
                           reinterpret_cast<HMENU>(static_cast<intptr_t>(simple ? kComboListId : 0)),
                           create.hInstance, window_);
  if (!s_.list) return -1;
  if (!simple) {
    SetWindowLongPtr(s_.list, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(window_));  // owned by the combo box
    // A popup's HMENU argument names a menu, not an id, so the id is given afterwards.
    SetWindowLongPtr(s_.list, GWLP_ID, kComboListId);
  }
  if (OwnerDrawn()) ToList(LB_SETITEMHEIGHT, 0, itemHeight);
  return 0;
}

// Keeps the window at the height of its selection field; what it is given beyond
// that is the room of the dropped list (a simple combo box shows its list there).
void Combo::Layout() {
  RECT rect;
  GetWindowRect(window_, &rect);
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (Kind() == CBS_SIMPLE) {
    if (s_.edit) MoveWindow(s_.edit, 0, 0, width, FieldTotal(), TRUE);
    MoveWindow(s_.list, 0, FieldTotal(), width, std::max(0, height - FieldTotal()), TRUE);
    return;
  }
  // A height other than the field's becomes the list's room and the window shrinks to the field.
  // For example, a box made 150 high with FieldTotal 20 gets listHeight 130 and a height of 20;
  // the edit is placed only once the window is sized at the field's height.
  if (height != FieldTotal()) {
    s_.listHeight = std::max(0, height - FieldTotal());
    SetWindowPos(window_, nullptr, 0, 0, width, FieldTotal(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return;
  }
  RECT client;
  GetClientRect(window_, &client);
  if (s_.edit)
    MoveWindow(s_.edit, Edge(), Edge(), std::max<int>(0, client.right - 2 * Edge() - ButtonWidth()), s_.fieldHeight,
               TRUE);
}

// The selection field's height changed: the window follows, the list keeps its room.
void Combo::FieldChanged() {
  RECT rect;
  GetWindowRect(window_, &rect);
  // A simple box lays its children out again; the others take exactly FieldTotal, so Layout does
  // not treat the change as new list room and listHeight stays.
  if (Kind() == CBS_SIMPLE)
    Layout();
  else
    SetWindowPos(window_, nullptr, 0, 0, rect.right - rect.left, FieldTotal(),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shows the selected item in the edit, selected as a whole while the focus is there.
void Combo::ShowField() {
  if (s_.edit) {
    const int selection = Selection();
    // With no selection, the edit is emptied.
    SetWindowText(s_.edit, selection >= 0 ? ItemText(selection).c_str() : "");
    if (GetFocus() == s_.edit) SendMessage(s_.edit, EM_SETSEL, 0, -1);
  }
  Redraw();
}

void Combo::ShowList() {
  // A simple box's list is shown all the time, and a second drop while dropped does nothing.
  if (s_.dropped || Kind() == CBS_SIMPLE) return;
  NotifyCommand(window_, CBN_DROPDOWN);
  // The parent's CBN_DROPDOWN handler may destroy the box or drop the list itself.
  if (!IsWindow(window_) || s_.dropped) return;
  s_.dropped = true;
  // Saved so CancelList can bring them back.
  s_.droppedSelection = Selection();
  if (s_.edit) s_.droppedText = qv::GetWindowTextString(s_.edit);
  RECT field;
  GetWindowRect(window_, &field);
  // At least 1, so the divisions by the item height below cannot divide by zero.
  const int itemHeight = std::max(1, static_cast<int>(ToList(LB_GETITEMHEIGHT)));
  const int frame = 2 * GetSystemMetrics(SM_CYBORDER);
  // Every item up to kRowsAtLeastOffered, more where its room holds more; below the field,
  // or above it where more of them fit there. The list's bar scrolls to the others.
  const int wanted = std::min(Count(), std::max(kRowsAtLeastOffered, s_.listHeight / itemHeight));
  const RECT area = qv::CurrentMetrics().WorkArea();
  const int rowsBelow = (area.bottom - field.bottom - frame) / itemHeight;
  const int rowsAbove = (field.top - area.top - frame) / itemHeight;
  // Example: item height 16, 20 items and listHeight 0 give wanted 8; with room for 5 rows below
  // and 30 above, the list opens above, 8 rows high, 128 pixels plus the frame.
  const bool above = rowsBelow < wanted && rowsAbove > rowsBelow;
  // At least one row, even when neither side has room.
  const int rows = std::max(1, std::min(wanted, above ? rowsAbove : rowsBelow));
  const int height = rows * itemHeight + frame;
  // The dropped width can only widen the list beyond the field.
  const int width = std::max<int>(s_.droppedWidth, field.right - field.left);
  SetWindowPos(s_.list, HWND_TOP, field.left, above ? field.top - height : field.bottom, width, height,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  ToList(LB_SETCURSEL, static_cast<WPARAM>(Selection()));  // scrolls the selection into view
  SetCapture(s_.list);  // a press outside the list closes it
  Redraw();
}

void Combo::CloseList(bool accept) {
  if (!s_.dropped) return;
  // The end of the selection is reported while still dropped; the handler may close the list
  // itself, and then the second check returns.
  NotifyCommand(window_, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
  if (!IsWindow(window_) || !s_.dropped) return;  // closed meanwhile
  // Cleared before the capture is released, so a CloseList reached again through the capture loss
  // returns at once.
  s_.dropped = false;
  if (GetCapture() == s_.list) ReleaseCapture();
  ShowWindow(s_.list, SW_HIDE);
  Redraw();
  NotifyCommand(window_, CBN_CLOSEUP);
}

void Combo::CancelList() {
  if (!s_.dropped) return;
  // CBN_SELCHANGE goes out only when the selection or the edit's text differs from what they were
  // on dropping.
  const bool restored = Selection() != s_.droppedSelection ||
                        (s_.edit && qv::GetWindowTextString(s_.edit) != s_.droppedText);
  if (restored) {
    ToList(LB_SETCURSEL, static_cast<WPARAM>(s_.droppedSelection));
    if (s_.edit) {
      SetWindowText(s_.edit, s_.droppedText.c_str());
      if (GetFocus() == s_.edit) SendMessage(s_.edit, EM_SETSEL, 0, -1);
    }
    Redraw();
    NotifyCommand(window_, CBN_SELCHANGE);
    if (!IsWindow(window_)) return;
  }
  CloseList(false);
}

void Combo::ToggleList() {
  if (s_.dropped)
    CloseList(true);
  else
    ShowList();
}

// Selected by a key, the edit still shows the old text while CBN_SELCHANGE is
// handled, as on Windows; selected in the list it shows the new one.
void Combo::UserSelect(int index, By by) {
  // An index out of range, or the one already selected, changes nothing and notifies nobody.
  if (index < 0 || index >= Count() || index == Selection()) return;
  const bool dropped = s_.dropped;
  ToList(LB_SETCURSEL, static_cast<WPARAM>(index));
  if (by == By::Mouse) ShowField();
  NotifyCommand(window_, CBN_SELCHANGE);
  if (!IsWindow(window_)) return;
  if (by == By::Keyboard) ShowField();
  // With the list closed, a key's choice is final at once; while dropped, CloseList ends it.
  if (!dropped) NotifyCommand(window_, CBN_SELENDOK);
}

void Combo::ListPressed(std::optional<int> index) {
  if (Kind() == CBS_SIMPLE) {
    // A click in a simple box's list first puts the focus in the combo box, which hands it on to
    // its edit.
    SetFocus(window_);
    if (!IsWindow(window_)) return;
  }
  if (index)
    UserSelect(*index, By::Mouse);
  else
    CloseList(false);
}

void Combo::ListReleased(bool onItem) {
  // A release away from the items leaves the list dropped and holding the capture.
  if (onItem) CloseList(true);
}

void Combo::KeyDownMessage(UINT key) {
  const int selection = Selection();
  // Visible rows less one, at least 1: listHeight 130 and items 16 high give 7.
  const int page = std::max(1, s_.listHeight / std::max(1, static_cast<int>(ToList(LB_GETITEMHEIGHT))) - 1);
  int target;
  switch (key) {
    case VK_F4: ToggleList(); return;
    case VK_RETURN: CloseList(true); return;
    case VK_ESCAPE: CancelList(); return;
    case VK_UP:
    // With nothing selected, Up and Down both select item 0.
    case VK_LEFT: target = selection < 0 ? 0 : selection - 1; break;
    case VK_DOWN:
    case VK_RIGHT: target = selection < 0 ? 0 : selection + 1; break;
    case VK_PRIOR: target = selection - page; break;
    case VK_NEXT: target = selection + page; break;
    case VK_HOME: target = 0; break;
    case VK_END: target = Count() - 1; break;
    default: return;
  }
  // The clamp keeps the target in range; on an empty list no key selects anything.
  if (Count() > 0) UserSelect(std::clamp(target, 0, Count() - 1), By::Keyboard);
}

bool Combo::OwnKey(UINT key) const {
  if (key == VK_F4 || key == VK_UP || key == VK_DOWN) return true;
  // Return, Escape and the page keys belong to the box only while dropped; otherwise the edit gets
  // them.
  return s_.dropped && (key == VK_RETURN || key == VK_ESCAPE || key == VK_PRIOR || key == VK_NEXT);
}

void Combo::Character(unsigned char ch) {
  // Control characters, and owner-drawn items without strings, select nothing.
  if (ch < 0x20 || !HasStrings()) return;
  const char wanted[] = {static_cast<char>(ch), '\0'};
  // The search starts after the current selection, so typing the same letter again moves to the
  // next item that begins with it.
  const LRESULT found = ToList(LB_FINDSTRING, static_cast<WPARAM>(Selection()), reinterpret_cast<LPARAM>(wanted));
  if (found != LB_ERR) UserSelect(static_cast<int>(found), By::Keyboard);
}

void Combo::FocusEntered() {
  // The flag covers the whole box, so focus moving between the box and its edit does not repeat
  // CBN_SETFOCUS.
  if (s_.focused) return;
  s_.focused = true;
  if (s_.edit) SendMessage(s_.edit, EM_SETSEL, 0, -1);
  Redraw();
  NotifyCommand(window_, CBN_SETFOCUS);
}

void Combo::FocusLeft() {
  // Read before CloseList clears it.
  const bool dropped = s_.dropped;
  CloseList(false);
  if (!IsWindow(window_) || !s_.focused) return;
  s_.focused = false;
  Redraw();
  // Left with the list closed: the selection ends cancelled, so a confirmed choice is
  // not taken for one the user made.
  if (!dropped && Kind() != CBS_SIMPLE) {
    NotifyCommand(window_, CBN_SELENDCANCEL);
    if (!IsWindow(window_)) return;
    if (s_.edit) SendMessage(s_.edit, EM_SETSEL, 0, 0);
  }
  NotifyCommand(window_, CBN_KILLFOCUS);
}

void Combo::EditNotification(WORD code) {
  switch (code) {
    case EN_SETFOCUS: FocusEntered(); break;
    case EN_KILLFOCUS:
      // Focus moving to the box itself or its list is not leaving it.
      if (!Contains(GetFocus())) FocusLeft();
      break;
    case EN_UPDATE:
      if (!s_.dropped) ToList(LB_SETCURSEL, static_cast<WPARAM>(-1));  // typed text is no item
      NotifyCommand(window_, CBN_EDITUPDATE);
      break;
    case EN_CHANGE:
      if (s_.dropped) {  // the list follows the typed text
        const std::string text = qv::GetWindowTextString(s_.edit);
        // The list selects the first item starting with the typed text, or none when LB_FINDSTRING
        // finds nothing.
        ToList(LB_SETCURSEL, static_cast<WPARAM>(ToList(LB_FINDSTRING, static_cast<WPARAM>(-1),
                                                         reinterpret_cast<LPARAM>(text.c_str()))));
      }
      NotifyCommand(window_, CBN_EDITCHANGE);
      break;
    default: break;
  }
}

LRESULT Combo::DialogCode(const MSG* msg) const {
  // Return and Escape are claimed only while the list is dropped, so otherwise a dialog keeps them
  // for its buttons.
  const bool closingKey = msg && msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE);
  return DLGC_WANTARROWS | DLGC_WANTCHARS | (s_.dropped && closingKey ? DLGC_WANTALLKEYS : 0);
}

// The text of a combo box is its edit's, or the selected item's.
LRESULT Combo::Text(UINT message, WPARAM wParam, LPARAM lParam) {
  if (s_.edit) return SendMessage(s_.edit, message, wParam, lParam);
  // A drop-down list's text is its selected item and cannot be set.
  if (message == WM_SETTEXT) return CB_ERR;
  const int selection = Selection();
  const std::string text = selection >= 0 ? ItemText(selection) : std::string();
  if (message == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
  return qv::detail::CopyText(text, reinterpret_cast<LPSTR>(lParam), wParam);
}

void Combo::Paint() {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window_, &paint);
  if (s_.font) SelectObject(dc, s_.font);
  RECT client;
  GetClientRect(window_, &client);
  const bool enabled = IsWindowEnabled(window_);
  // A disabled box asks its parent for static colours instead.
  const HBRUSH brush = qv::detail::ColoursFromParent(window_, dc, enabled ? WM_CTLCOLORLISTBOX : WM_CTLCOLORSTATIC);
  FillRect(dc, &client, brush);
  // The field's sunken edge, in the room the field keeps round it.
  RECT edge{0, 0, client.right, std::min<LONG>(client.bottom, FieldTotal())};
  DrawEdge(dc, &edge, EDGE_SUNKEN, BF_RECT);
  RECT button{client.right - ButtonWidth(), 0, client.right, client.bottom};
  // Asking the parent for colours may have destroyed the box.
  if (Kind() == CBS_DROPDOWNLIST && IsWindow(window_)) {
    RECT field{Edge(), Edge(), button.left, Edge() + s_.fieldHeight};
    const int selection = Selection();
    // The selection shows highlighted only while the box has the focus and the list is closed.
    const bool highlighted = s_.focused && !s_.dropped;
    if (OwnerDrawn()) {
      DRAWITEMSTRUCT draw;
      draw.CtlType = ODT_COMBOBOX;
      draw.CtlID = static_cast<UINT>(GetDlgCtrlID(window_));
      draw.itemID = static_cast<UINT>(selection);
      draw.itemAction = ODA_DRAWENTIRE;
      // ODS_COMBOBOXEDIT tells the parent it draws the field, not an item of the list.
      draw.itemState = ODS_COMBOBOXEDIT | (highlighted ? ODS_SELECTED | ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
      draw.hwndItem = window_;
      draw.hDC = dc;
      draw.rcItem = field;
      if (selection >= 0)
        draw.itemData = static_cast<ULONG_PTR>(ToList(LB_GETITEMDATA, static_cast<WPARAM>(selection)));
      SendMessage(GetParent(window_), WM_DRAWITEM, draw.CtlID, reinterpret_cast<LPARAM>(&draw));
    } else if (selection >= 0) {
      if (highlighted) {
        FillRect(dc, &field, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      }
      // A disabled box greys its text even over the highlight.
      if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
      SetBkMode(dc, TRANSPARENT);
      const std::string text = ItemText(selection);
      // A text longer than the field ends in "..." before the button, so it shows it goes on.
      RECT room{field.left + kTextIndent, field.top, field.right, field.bottom};
      DrawText(dc, text.c_str(), static_cast<int>(text.size()), &room, DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
  }
  // The button last, over the field's edge.
  if (IsWindow(window_))
    DrawFrameControl(dc, &button, DFC_SCROLL,
                     DFCS_SCROLLCOMBOBOX | (enabled ? 0 : DFCS_INACTIVE) | (s_.dropped ? DFCS_PUSHED : 0));
  EndPaint(window_, &paint);
}

LRESULT Combo::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const UINT listMessage = ListMessage(message)) {
    const LRESULT result = ToList(listMessage, wParam, lParam);
    // The deleted item may be the one the field shows.
    if (message == CB_DELETESTRING) Redraw();
    return result;
  }
  switch (message) {
    case WM_CREATE: return Create(*reinterpret_cast<const CREATESTRUCT*>(lParam));
    case WM_SIZE: Layout(); return 0;
    case CB_RESETCONTENT:
      ToList(LB_RESETCONTENT);
      // After the reset nothing is selected, so the field empties.
      ShowField();
      return CB_OKAY;
    case CB_SETCURSEL: {
      const LRESULT result = ToList(LB_SETCURSEL, wParam);
      ShowField();
      return result;
    }
    case CB_SELECTSTRING: {
      const LRESULT result = ToList(LB_SELECTSTRING, wParam, lParam);
      if (result != LB_ERR) ShowField();
      return result;
    }
    case CB_SHOWDROPDOWN:
      if (wParam)
        ShowList();
      else
        CloseList(false);
      return TRUE;
    case CB_GETDROPPEDSTATE: return s_.dropped;
    case CB_SETITEMHEIGHT: {
      // wParam -1 means the selection field, between 1 and 255 pixels; any other value sets the
      // list's item height.
      if (qv::detail::SignedParam(wParam) != -1) return ToList(LB_SETITEMHEIGHT, 0, lParam);
      const int height = LOWORD(lParam);
      if (height < 1 || height > 255) return CB_ERR;
      s_.fieldHeight = height;
      s_.fieldHeightSet = true;
      FieldChanged();
      return CB_OKAY;
    }
    case CB_GETITEMHEIGHT:
      return qv::detail::SignedParam(wParam) == -1 ? s_.fieldHeight : ToList(LB_GETITEMHEIGHT);
    case CB_LIMITTEXT:
      if (!s_.edit) return CB_ERR;
      SendMessage(s_.edit, EM_LIMITTEXT, wParam, 0);
      return TRUE;
    case CB_SETEDITSEL:
      if (!s_.edit) return CB_ERR;
      // Both words are sign-extended, so -1 reaches EM_SETSEL as -1.
      SendMessage(s_.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<SHORT>(LOWORD(lParam))),
                  static_cast<SHORT>(HIWORD(lParam)));
      return TRUE;
    case CB_GETEDITSEL: return s_.edit ? SendMessage(s_.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
    case CB_SETDROPPEDWIDTH:
      // Setting falls through to return the width in effect, which is never less than the
      // window's.
      s_.droppedWidth = static_cast<int>(wParam);
      [[fallthrough]];
    case CB_GETDROPPEDWIDTH: {
      RECT rect;
      GetWindowRect(window_, &rect);
      return std::max<LRESULT>(s_.droppedWidth, rect.right - rect.left);
    }
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH:
      return Text(message, wParam, lParam);
    case WM_SETFONT: {
      s_.font = reinterpret_cast<HFONT>(wParam);
      if (s_.edit) SendMessage(s_.edit, WM_SETFONT, wParam, lParam);
      ToList(WM_SETFONT, wParam, lParam);
      // The field follows the font only until an owner measure or CB_SETITEMHEIGHT fixes it.
      if (!s_.fieldHeightSet) {
        s_.fieldHeight = qv::detail::FontMetrics(window_, s_.font).tmHeight + 2;
        FieldChanged();
      }
      // The low word of lParam asks for a redraw.
      if (LOWORD(lParam)) Redraw();
      return 0;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s_.font);
    case WM_GETDLGCODE: return DialogCode(reinterpret_cast<const MSG*>(lParam));
    case WM_SETFOCUS:
      // The edit takes the focus, and its EN_SETFOCUS brings FocusEntered.
      if (s_.edit)
        SetFocus(s_.edit);
      else
        FocusEntered();
      return 0;
    case WM_KILLFOCUS:
      // wParam is the window receiving the focus; staying inside the box is not a loss.
      if (!Contains(reinterpret_cast<HWND>(wParam))) FocusLeft();
      return 0;
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lParam) == s_.edit && s_.edit) EditNotification(HIWORD(wParam));
      return 0;
    case WM_KEYDOWN:
      // Keys sent to a combo box with an edit (a popup's list posts them) type into the edit.
      if (s_.edit && !OwnKey(static_cast<UINT>(wParam))) return SendMessage(s_.edit, message, wParam, lParam);
      KeyDownMessage(static_cast<UINT>(wParam));
      return 0;
    case WM_SYSKEYDOWN:
      // Alt with Up or Down opens or closes the list.
      if (wParam == VK_UP || wParam == VK_DOWN) {
        ToggleList();
        return 0;
      }
      return DefWindowProc(window_, message, wParam, lParam);
    case WM_CHAR:
      if (s_.edit) return SendMessage(s_.edit, message, wParam, lParam);
      // Only a drop-down list is left here, as the other kinds have an edit.
      if (Kind() == CBS_DROPDOWNLIST) Character(static_cast<unsigned char>(wParam));
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(window_);
      RECT client;
      GetClientRect(window_, &client);
      const bool onButton = GET_X_LPARAM(lParam) >= client.right - ButtonWidth();
      // A drop-down list opens anywhere; the others only on the button. SetFocus may have
      // destroyed the box, hence the check.
      if (IsWindow(window_) && (Kind() == CBS_DROPDOWNLIST || onButton)) ToggleList();
      return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
      // Asked by the edit or the list: the combo box's parent decides.
      return reinterpret_cast<LRESULT>(qv::detail::ColoursFrom(GetParent(window_), reinterpret_cast<HWND>(lParam),
                                                               reinterpret_cast<HDC>(wParam), message));
    case WM_ENABLE:
      if (s_.edit) EnableWindow(s_.edit, static_cast<BOOL>(wParam));
      Redraw();
      return 0;
    case WM_ERASEBKGND: return 1;  // painting fills the background
    case WM_PAINT: Paint(); return 0;
    default: return DefWindowProc(window_, message, wParam, lParam);
  }
}

LRESULT ComboProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return States().Dispatch<Combo>(window, message, wParam, lParam);
}

// The combo box's list: a list box whose clicks its combo box handles.
LRESULT ComboListProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
  // The popup list's owner is the combo box, which GetParent returns for it.
  const HWND combo = GetParent(list);
  const std::shared_ptr<ComboState> state = States().Find(combo);
  // A list with no combo box state behaves as a plain list box.
  if (!state) return qv::detail::ListBoxProc(list, message, wParam, lParam);
  switch (message) {
    // Clicking the popup does not activate it, so the focus stays with the combo box.
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP: {
      const LRESULT hit = SendMessage(list, LB_ITEMFROMPOINT, 0, lParam);
      // A nonzero high word from LB_ITEMFROMPOINT means the point is outside the items.
      const bool onItem = HIWORD(hit) == 0;
      if (message == WM_LBUTTONUP)
        Combo(combo, *state).ListReleased(onItem);
      else
        Combo(combo, *state).ListPressed(onItem ? std::optional<int>(LOWORD(hit)) : std::nullopt);
      return 0;
    }
    // Losing the capture to another window closes the list cancelled.
    case WM_CAPTURECHANGED: Combo(combo, *state).ListLostCapture(); return 0;
    default: return qv::detail::ListBoxProc(list, message, wParam, lParam);
  }
}

}  // namespace

namespace qv {

void RegisterComboBoxControl() {
  WNDCLASSEX info;
  // CS_DBLCLKS lets double clicks arrive, and both kinds take them as presses.
  info.style = CS_DBLCLKS;
  info.lpfnWndProc = ComboProc;
  info.lpszClassName = WC_COMBOBOX;
  RegisterClassEx(&info);
  info.style = CS_DBLCLKS | CS_SAVEBITS;
  info.lpfnWndProc = ComboListProc;
  info.lpszClassName = WC_COMBOLBOX;
  RegisterClassEx(&info);
}

}  // namespace qv
