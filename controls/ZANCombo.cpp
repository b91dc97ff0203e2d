/*
 * An owner-drawn combo box whose rows come from FetchFirst and FetchNext, which find nothing here.
 * Typed characters build search_. Search restarts the list from the first match, and FetchMore
 * appends rows until a count, a key or the end, which sets exhausted_. listFilled_ tells whether
 * rows past the first were fetched. Dropping down keeps the current key and text, and a close
 * without OK selects that key again. DrawItem draws the typed part plainly and highlights the
 * rest, and fetches more rows when a row near the list's end is drawn.
 */
#include "controls/ZANCombo.h"

#include <climits>
#include <optional>
#include <string>
#include <string_view>

#include "base/WildCompare.h"
#include "forms/UICtrl.h"
#include "forms/UIFont.h"
#include "platform/runtime/CodePage.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/RegisteredNames.h"
#include "platform/win32/TextDrawing.h"

IMPLEMENT_DYNCREATE(CZANCombo, CComboDrop)

BEGIN_MESSAGE_MAP(CZANCombo, CComboDrop)
  ON_WM_CHAR()
  ON_WM_KEYDOWN()
END_MESSAGE_MAP()

namespace {

// A list filled for dropping down shows the first row plus these 14.
constexpr int kRowsWhenDropped = 14;  // after the first row
constexpr int kLongestTypedSearch = 126;

int TabbedWidth(HDC dc, std::string_view text) {
  // The low word of the extent is the width in pixels.
  return LOWORD(::GetTabbedTextExtent(dc, text.data(), static_cast<int>(text.size()), 0, nullptr));
}

// The text as far as it fits the width, with "..." at its end where it was cut: a cut
// name shows that it goes on.
std::string FittedText(HDC dc, std::string_view text, int width) {
  if (TabbedWidth(dc, text) <= width) return std::string(text);
  size_t fits = 0;  // the longest start that fits with the mark
  size_t tooLong = text.size();
  // fits always fits with the mark and tooLong never does; the loop stops when they are adjacent.
  // When no start fits, "..." alone is answered.
  while (tooLong - fits > 1) {
    const size_t middle = (fits + tooLong) / 2;
    if (TabbedWidth(dc, std::string(text.substr(0, middle)) + "...") <= width)
      fits = middle;
    else
      tooLong = middle;
  }
  return std::string(text.substr(0, fits)) + "...";
}

int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// A decimal number at the text's start; moves past it.
std::optional<int> ReadDecimal(std::string_view& text) {
  size_t used = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) ++used;
  int value = 0;
  const size_t digitsFrom = used;
  // At most 9 digits are read, so the value stays within int; further digits are left and then
  // fail the separator check.
  while (used < text.size() && text[used] >= '0' && text[used] <= '9' && used - digitsFrom < 9)
    value = value * 10 + (text[used++] - '0');
  // A lone "-" or no digits fails and leaves the text as it was.
  if (used == digitsFrom) return std::nullopt;
  text.remove_prefix(used);
  return negative ? -value : value;
}

// "$$(<hex>" followed by one character ending the number: the icon handle; the text
// goes on after that character (nothing when the number ends the text).
std::optional<uintptr_t> TakeIconMarkup(std::string_view& text) {
  constexpr std::string_view kPrefix = "$$(";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  text.remove_prefix(kPrefix.size());
  uintptr_t handle = 0;
  size_t used = 0;
  for (; used < text.size() && HexDigit(text[used]) >= 0; ++used)
    handle = handle * 16 + static_cast<uintptr_t>(HexDigit(text[used]));
  // The character after the digits is skipped; min keeps the cut inside the text when the digits
  // reach its end.
  text.remove_prefix(std::min(text.size(), used + 1));
  return handle;
}

// "$RGB(r,g,b)": the colour from each number's low 8 bits; the text goes on after ")".
// Anything else is no colour markup and leaves the text alone.
std::optional<COLORREF> TakeColourMarkup(std::string_view& text) {
  constexpr std::string_view kPrefix = "$RGB(";
  if (!text.starts_with(kPrefix)) return std::nullopt;
  std::string_view rest = text.substr(kPrefix.size());
  int parts[3] = {};
  // For "$RGB(300,0,-1)x": 300 & 0xFF = 44, 0 and -1 & 0xFF = 255, and the text goes on at "x".
  for (int i = 0; i < 3; ++i) {
    const std::optional<int> number = ReadDecimal(rest);
    // Failures return before text is assigned, since rest is a separate view.
    if (!number) return std::nullopt;
    parts[i] = *number & 0xFF;
    const char separator = i < 2 ? ',' : ')';
    if (rest.empty() || rest[0] != separator) return std::nullopt;
    rest.remove_prefix(1);
  }
  text = rest;
  return RGB(parts[0], parts[1], parts[2]);
}

}  // namespace

CZANCombo::CZANCombo(CRuntimeClass* editClass, bool freeInput, int tabOrigin)
    : CComboDrop(editClass), freeInput_(freeInput), tabOrigin_(tabOrigin) {}

CUIWnd* CZANCombo::CreateUIObject() { return new CZANCombo(nullptr, false, 0); }

BOOL CZANCombo::PreCreateWindow(CREATESTRUCT& create) {
  // Owner-draw fixed routes painting to MeasureItem and DrawItem; has-strings keeps GetLBText
  // working.
  create.style |= WS_VSCROLL | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED;
  return CComboDrop::PreCreateWindow(create);
}

// With no rows from the source, Search reports nothing found.
bool CZANCombo::FetchFirst(const char*, CString&, int32_t&) { return false; }

bool CZANCombo::FetchNext(const char*, CString&, int32_t&) { return false; }

// Rows.

int CZANCombo::AddItem(const CString& text, int32_t key) {
  // The key is set here whatever its sign ("aufgeteilt" is -1): AddEntry sets none below 0.
  const int index = AddEntry(text, nullptr, -1);
  // A failed add answers a negative index and sets no data.
  if (index >= 0) SetItemData(index, static_cast<DWORD_PTR>(key));
  return index;
}

void CZANCombo::AddRow() { AddItem(foundText_, foundKey_); }

// The search text becomes a row with key 0 and is selected.
void CZANCombo::AddSearchTextItem() { SetCurSel(AddItem(search_, 0)); }

int CZANCombo::IndexOfKey(int32_t key) const {
  // The first row with the key wins; the scan is linear.
  for (int i = 0; i < GetCount(); ++i)
    if (static_cast<int32_t>(GetItemData(i)) == key) return i;
  return -1;
}

// haveRow means the caller has already fetched foundText_ and foundKey_ through FetchFirst, as
// OnChar does.
bool CZANCombo::Search(bool fill, bool haveRow) {
  ResetEntries();
  exhausted_ = false;
  bool found = haveRow;
  if (!haveRow) {
    foundKey_ = 0;
    found = FetchFirst(SearchText(), foundText_, foundKey_);
  }
  if (!found) {
    exhausted_ = true;
  } else {
    AddRow();
    // Rows past the first are fetched only when the list is dropped or fill is asked for.
    listFilled_ = GetDroppedState() || fill;
    if (listFilled_) FetchMore(kRowsWhenDropped);
  }
  SetCurSel(GetCount() > 0 ? 0 : -1);
  return found;
}

void CZANCombo::FetchMore(int n, std::optional<int32_t> untilKey) {
  // foundKey_ is zeroed before each fetch, since it is passed to the source by reference.
  foundKey_ = 0;
  if (!FetchNext(SearchText(), foundText_, foundKey_)) {
    exhausted_ = true;
    return;
  }
  // Redraw is off while rows are added and back on before returning from the loop.
  SendMessage(WM_SETREDRAW, FALSE);
  for (int added = 0;;) {
    AddRow();
    // An empty untilKey never equals a key, so only n or the end stops it; with INT_MAX and a key,
    // rows are fetched until that key arrives.
    if (++added >= n || foundKey_ == untilKey) break;
    foundKey_ = 0;
    if (!FetchNext(SearchText(), foundText_, foundKey_)) {
      exhausted_ = true;
      break;
    }
  }
  SendMessage(WM_SETREDRAW, TRUE);
}

void CZANCombo::FillKeepingSelection() {
  // With no selection the list is simply searched again; otherwise the selected key and text are
  // kept across the new search.
  const int selection = GetCurSel();
  if (selection < 0) {
    Search(true, false);
    return;
  }
  const auto key = static_cast<int32_t>(GetItemData(selection));
  CString text;
  GetLBText(selection, text);
  Search(true, false);
  if (IndexOfKey(key) < 0 && !exhausted_) FetchMore(INT_MAX, key);
  // The list goes on after the held row, so Down leaves it.
  if (!exhausted_ && IndexOfKey(key) == GetCount() - 1) FetchMore(kRowsWhenDropped);
  int index = IndexOfKey(key);
  // A key the search never returns comes back as a row with its old text at the end.
  if (index < 0) index = AddItem(text, key);
  SetCurSel(index);
}

// Typing.

void CZANCombo::OnChar(UINT ch, UINT, UINT) {
  partial_ = false;
  bool haveRow = false;
  // Only characters 0x20 to 0xFF extend the search, capped at 126 and at searchLimit_, and
  // upper-cased unless keepCase_.
  if (ch >= 0x20 && ch <= 0xFF) {
    if (search_.GetLength() < kLongestTypedSearch && search_.GetLength() < searchLimit_) {
      const auto typed = static_cast<unsigned char>(ch);
      search_ += static_cast<char>(keepCase_ ? typed : qv::ToUpper1252(typed));
    }
    foundKey_ = 0;
    haveRow = FetchFirst(SearchText(), foundText_, foundKey_);
    // Without free input a character that matches no row is taken back, and nothing is sent.
    if (!haveRow && !freeInput_) {
      search_.Delete(search_.GetLength() - 1);
      return;
    }
  } else if (ch == '\b') {
    if (!search_.IsEmpty()) search_.Delete(search_.GetLength() - 1);
  } else {
    return;
  }
  // With free input and no match, the typed text itself becomes the selected row.
  if (!Search(false, haveRow) && !search_.IsEmpty() && freeInput_) AddSearchTextItem();
  // A dropped list reports a selection change, a closed one an edit change.
  SendNotifyCode(GetDroppedState() ? CBN_SELCHANGE : CBN_EDITCHANGE);
}

void CZANCombo::OnKeyDown(UINT key, UINT, UINT) {
  partial_ = false;
  switch (key) {
    case VK_END:
      // End fetches every remaining row, first restarting the search when only the first row is
      // there.
      if (!listFilled_) Search(false, false);
      FetchMore(INT_MAX);
      NotifySelectionChanged();
      break;
    case VK_DOWN:
      // Down fills the list only when rows past the first are missing; otherwise the combo moves
      // the selection.
      if (listFilled_) break;
      FillKeepingSelection();  // Down goes on from the row held
      if (freeInput_) {
        NotifySelectionChanged();
        SendNotifyCode(CBN_SELENDOK);
        return;
      }
      break;
    case VK_DELETE:
      // With free input, Delete shows only the typed text, and partial_ cuts the drawn row to its
      // length; otherwise the search is cleared and restarted.
      if (freeInput_ && !search_.IsEmpty()) {
        partial_ = true;
        ResetEntries();
        AddSearchTextItem();
      } else {
        search_.Empty();
        Search(false, false);
      }
      NotifySelectionChanged();
      break;
    default:
      break;
  }
  // The key still reaches the combo box's own handling afterwards.
  Default();
}

void CZANCombo::PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) {
  // The message id is registered by name, so every window using "zanFlush" gets the same id.
  if (message == RegisterWindowMessage("zanFlush")) {
    search_.Empty();
    result = 0;
    handled = true;
  }
  CComboDrop::PreWindowProc(message, wParam, lParam, result, handled);
}

// Selecting.

int CZANCombo::SelectText(const CString& text) {
  ResetEntries();
  // The wanted text is capped at kSearchSize - 1 characters.
  const CString wanted = text.Left(kSearchSize - 1);
  const CString old = search_;
  search_ = wanted;
  if (!Search(false, false)) {
    if (freeInput_) {
      AddSearchTextItem();
      SendNotifyCode(CBN_EDITUPDATE);
      SendNotifyCode(CBN_EDITCHANGE);
    }
    search_.Empty();
  } else if (search_.IsEmpty() || search_[search_.GetLength() - 1] != '*') {
    const bool continues = StrNCmpWild(foundText_.GetString(), old.GetString(), old.GetLength()) == 0;
    search_ = continues ? old : CString();
  }
  listFilled_ = false;
  SetCurSel(GetCount() > 0 ? 0 : -1);
  SendNotifyCode(CBN_SELCHANGE);
  return 0;
}

int CZANCombo::SelectKey(const int32_t* key, bool notify) {
  ResetEntries();
  // The key goes in through foundKey_; a null key passes 0.
  foundKey_ = key ? *key : 0;
  if (!FetchFirst(nullptr, foundText_, foundKey_)) {
    ClearSelection();
    return -1;
  }
  AddRow();
  SetCurSel(0);
  listFilled_ = false;
  // The search text is dropped unless the found row starts with it and it does not begin with '*'.
  if (StrNCmpWild(foundText_.GetString(), search_.GetString(), search_.GetLength()) != 0 ||
      (!search_.IsEmpty() && search_[0] == '*'))
    search_.Empty();
  if (GetDroppedState()) {
    // While dropped, the key and text that close-up restores and the field draws are taken from
    // the new row.
    currentKey_ = foundKey_;
    selectedText_ = foundText_;
    FillKeepingSelection();
  }
  if (notify) {
    if (freeInput_) {
      SendNotifyCode(CBN_EDITUPDATE);
      SendNotifyCode(CBN_EDITCHANGE);
    }
    SendNotifyCode(CBN_SELCHANGE);
  }
  return 0;
}

void CZANCombo::ClearSelection() {
  search_.Empty();
  listFilled_ = false;
  SetCurSel(-1);
}

int CZANCombo::OnDropDown() {
  // dropped_ makes a repeated drop-down notice do nothing.
  if (dropped_) return 0;
  dropped_ = true;
  const int selection = GetCurSel();
  // With no selection, the last fetched key is kept.
  currentKey_ = selection >= 0 ? static_cast<int32_t>(GetItemData(selection)) : foundKey_;
  selectedText_.Empty();
  if (selection >= 0) GetLBText(selection, selectedText_);
  confirmed_ = false;
  if (!listFilled_) FillKeepingSelection();
  return 0;
}

void CZANCombo::OnCloseUp() {
  if (!dropped_) return;
  dropped_ = false;
  // A close without OK reselects the key held at drop-down, without notifications.
  if (!confirmed_) SelectKey(&currentKey_, false);
}

void CZANCombo::OnSelEndOk() {
  dropped_ = false;
  confirmed_ = true;
  if (freeInput_) {
    SendNotifyCode(CBN_EDITUPDATE);
    SendNotifyCode(CBN_EDITCHANGE);
  }
  SendNotifyCode(CBN_SELCHANGE);
}

void CZANCombo::OnCmd(CZANCmd& cmd) {
  if (cmd.IsHandled()) return;
  switch (cmd.GetId()) {
    case kCmdFormatWert: {
      auto& format = static_cast<CZANCmd_OnFormatWert&>(cmd);
      int32_t key = format.value.GetKey();
      CString text;
      // A key of 0 or below, or one the source does not know, formats as empty text.
      format.text = key > 0 && FetchFirst(nullptr, text, key) ? text : CString();
      format.SetResult(0);
      break;
    }
    case kCmdCommandReflect:
      switch (static_cast<CZANCmd_WM_COMMAND_Reflect&>(cmd).code) {
        case CBN_SELCHANGE: cmd.SetResult(cmd.GetResult()); break;  // no Modify for it
        case CBN_CLOSEUP: OnCloseUp(); break;
        case CBN_SELENDOK: OnSelEndOk(); break;
        case CBN_SELENDCANCEL: OnSelEndCancel(); break;
        default: break;
      }
      break;
    default:
      break;
  }
  if (!cmd.IsHandled()) CComboDrop::OnCmd(cmd);
}

// Values.

int CZANCombo::GetValue(CFeldInhalt& value) {
  const int selection = GetCurSel();
  int32_t key = 0;
  CString text;
  if (selection >= 0) {
    key = static_cast<int32_t>(GetItemData(selection));
    GetLBText(selection, text);
    // Trailing blanks are trimmed; empty text answers 1 even when a key is set.
    text.TrimRight();
  }
  value.SetText(text);
  value.SetKey(key);
  return text.IsEmpty() ? 1 : 0;
}

int CZANCombo::SetValue(const CFeldInhalt& value) {
  if (value.IsEmpty()) {
    ClearSelection();
    return 0;
  }
  const int32_t key = value.GetKey();
  // A key wins over the text; a key with no row clears the selection and answers 1.
  if (key != 0) return SelectKey(&key, true) < 0 ? 1 : 0;
  // The text is cut to 250 characters, and SelectText cuts it again to kSearchSize - 1.
  SelectText(value.GetText().Left(250));
  return 0;
}

// Drawing.

void CZANCombo::MeasureItem(LPMEASUREITEMSTRUCT item) {
  // The font is the window's, else the described one, else the system font.
  HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
  if (!font && GetDescription())
    font = GetUIFont(GetDescription()->GetLayout().fontFace.GetString(), GetDescription()->GetLayout().fontSize);
  if (!font) font = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
  HDC dc = ::GetDC(m_hWnd);
  if (!dc) {
    item->itemHeight = 0;
    return;
  }
  const HGDIOBJ old = ::SelectObject(dc, font);
  TEXTMETRIC metrics;
  ::GetTextMetrics(dc, &metrics);
  ::SelectObject(dc, old);
  ::ReleaseDC(m_hWnd, dc);
  // For example, a tmHeight of 13 and a tmExternalLeading of 3 give rows of 16 pixels.
  itemHeight_ = metrics.tmHeight + metrics.tmExternalLeading;
  item->itemHeight = static_cast<UINT>(itemHeight_);
}

void CZANCombo::DrawItem(LPDRAWITEMSTRUCT item) {
  const HDC dc = item->hDC;
  const int saved = ::SaveDC(dc);
  const bool field = item->itemState & ODS_COMBOBOXEDIT;
  if (!field) ::SetTextColor(dc, ::GetSysColor(COLOR_WINDOWTEXT));
  const auto index = static_cast<int>(item->itemID);
  CString itemText;
  // While dropped, the field part shows the text kept at drop-down, not the list's current row.
  if (field && GetDroppedState())
    itemText = selectedText_;
  else if (index >= 0 && index < GetCount())
    GetLBText(index, itemText);
  if (partial_) itemText = itemText.Left(search_.GetLength());

  std::string_view text(itemText.GetString(), static_cast<size_t>(itemText.GetLength()));
  RECT area = item->rcItem;
  // Icon markup is read before colour markup. The icon is a square of the row height, and the text
  // moves right by that height plus 1.
  if (const std::optional<uintptr_t> handle = TakeIconMarkup(text)) {
    const int side = area.bottom - area.top;
    // A handle that is no icon of ours draws nothing; the text keeps its place.
    ::DrawIconEx(dc, area.left, area.top, reinterpret_cast<HICON>(*handle), side, side, 0, nullptr, DI_NORMAL);
    area.left += side + 1;
  }
  const std::optional<COLORREF> colour = TakeColourMarkup(text);
  if (colour) ::SetTextColor(dc, *colour);

  ::SetBkMode(dc, TRANSPARENT);
  const int x = area.left + 1;
  const std::string fitted = FittedText(dc, text, area.right - x);
  text = fitted;
  // Disabled or unfocused rows draw all text plainly. A focused row keeps the first
  // search_.GetLength() characters plain and highlights the rest: search "AB" on "ABCD" highlights
  // "CD".
  size_t plain = 0;  // the characters drawn unhighlighted
  if (item->itemState & ODS_DISABLED) {
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_BTNFACE));
    plain = text.size();
  } else if (!(item->itemState & ODS_FOCUS)) {
    ::FillRect(dc, &area, ::GetSysColorBrush(COLOR_WINDOW));
    plain = text.size();
  } else {
    plain = std::min(text.size(), static_cast<size_t>(search_.GetLength()));
  }
  int highlightFrom = area.left;
  if (plain > 0) {
    const int width = LOWORD(::GetTabbedTextExtent(dc, text.data(), static_cast<int>(plain), 0, nullptr));
    if (item->itemState & ODS_FOCUS) {
      const RECT unmarked{area.left, area.top, x + width, area.bottom};
      ::FillRect(dc, &unmarked, ::GetSysColorBrush(COLOR_WINDOW));
      ::SetTextColor(dc, colour.value_or(::GetSysColor(COLOR_WINDOWTEXT)));
    }
    ::TabbedTextOut(dc, x, area.top, text.data(), static_cast<int>(plain), 0, nullptr, tabOrigin_);
    highlightFrom = x + width;
  }
  // A focused row with an empty search is highlighted as a whole, even when its text is empty.
  if (plain < text.size() || ((item->itemState & ODS_FOCUS) && plain == 0)) {
    const RECT marked{highlightFrom, area.top, area.right, area.bottom};
    ::FillRect(dc, &marked, ::GetSysColorBrush(COLOR_HIGHLIGHT));
    ::SetTextColor(dc, ::GetSysColor(COLOR_HIGHLIGHTTEXT));
    const int from = plain > 0 ? highlightFrom : x;
    ::TabbedTextOut(dc, from, area.top, text.data() + plain, static_cast<int>(text.size() - plain), 0, nullptr,
                    tabOrigin_);
  }
  ::RestoreDC(dc, saved);

  const int count = GetCount();
  // Drawing a row past three quarters of the list fetches more: with 40 rows, index 31 adds 10
  // rows; with 128 or more rows, 32 are added.
  if (!field && !exhausted_ && index > count * 3 / 4) FetchMore(count < 128 ? count / 4 : 32);
}
