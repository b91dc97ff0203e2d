/*
 * Exercises the combo box control: the edit child and the popup list it owns, how the focus passes
 * to the edit, and which actions notify the parent D and in what order. It also covers searching,
 * sorting, owner drawing, and how the dropped list is sized and placed. Each test builds its combo
 * boxes in a 300 by 200 popup D that also holds an edit A, id 101, to move the focus to. Queued
 * keys and clicks act only after Pump, while SendMessage acts at once. onMessage lets a test read
 * the combo's state while D handles a notification, or answer owner-draw messages.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/tests/support/ControlTest.h"
#include "TemplateWriter.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/Input.h"
#include "platform/win32/Metrics.h"
#include "platform/win32/StandardControls.h"

namespace {

using Lines = std::vector<std::string>;

// The combo box's list: the popup it owns.
HWND ListOf(HWND combo) {
  // Walks the top-level windows topmost first and returns the first one owned by the combo, or
  // null when there is none.
  for (HWND top = GetTopWindow(nullptr); top; top = GetWindow(top, GW_HWNDNEXT))
    if (GetWindow(top, GW_OWNER) == combo) return top;
  return nullptr;
}

std::string ClassOf(HWND window) {
  // The buffer is zeroed, so a failed GetClassName yields an empty name.
  char name[32] = {};
  GetClassName(window, name, sizeof name);
  return name;
}

void ClickItem(HWND list, int index) {
  RECT item;
  // A failed ASSERT ends only this helper; the click lands 2 pixels right of and 1 below the
  // item's top-left corner.
  ASSERT_EQ(SendMessage(list, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)), LB_OKAY);
  qv::input::Click(list, POINT{item.left + 2, item.top + 1});
}

class ComboBoxControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
    a = Control(WC_EDIT, "A", WS_CHILD | WS_VISIBLE | WS_TABSTOP, dialog, 101);
  }

  // The field is 150 wide and starts at y 30 with 100 pixels of height; items are added with
  // CB_ADDSTRING in the order given, default id 110.
  HWND Combo(DWORD style, std::initializer_list<const char*> items, int id = 110) {
    const HWND combo =
        Control(WC_COMBOBOX, "C", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, dialog, id, {0, 30, 150, 130});
    for (const char* item : items) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    // Only combo boxes with an edit child get it named E, so the log can show it and its
    // notification codes.
    if (HWND edit = GetWindow(combo, GW_CHILD)) {
      Name(edit, "E");
      NameCodesOf(kComboEditId, WC_EDIT);
    }
    return combo;
  }

  HWND dialog = nullptr;
  HWND a = nullptr;
};

TEST_F(ComboBoxControlTest, TheEditIsTheFirstChildAndTheListAPopupOwnedByTheCombo) {
  const HWND dropDown = Combo(CBS_DROPDOWN, {});
  const HWND edit = GetWindow(dropDown, GW_CHILD);
  EXPECT_EQ(GetDlgCtrlID(edit), kComboEditId);
  EXPECT_EQ(ClassOf(edit), "Edit");
  const HWND list = ListOf(dropDown);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ClassOf(list), "ComboLBox");
  EXPECT_EQ(GetDlgCtrlID(list), kComboListId);
  // GetParent of the popup list returns its owner, the combo.
  EXPECT_EQ(GetParent(list), dropDown);
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_POPUP);
  EXPECT_FALSE(IsWindowVisible(list));

  const HWND dropDownList = Combo(CBS_DROPDOWNLIST, {}, 111);
  // A drop-down list has no edit child, yet still owns a list.
  EXPECT_EQ(GetWindow(dropDownList, GW_CHILD), nullptr);
  EXPECT_NE(ListOf(dropDownList), nullptr);
  DestroyWindow(dropDown);
  // Destroying the combo destroys its owned list with it.
  EXPECT_FALSE(IsWindow(list));
}

TEST_F(ComboBoxControlTest, ASimpleComboShowsItsListAsAChildBelowTheEdit) {
  const HWND combo = Combo(CBS_SIMPLE, {"Anna", "Bert"});
  const HWND edit = GetWindow(combo, GW_CHILD);
  // In a simple combo the list is the edit's next sibling and stays visible.
  const HWND list = GetWindow(edit, GW_HWNDNEXT);
  EXPECT_EQ(GetDlgCtrlID(list), kComboListId);
  EXPECT_TRUE(IsWindowVisible(list));
  RECT editRect;
  RECT listRect;
  GetWindowRect(edit, &editRect);
  GetWindowRect(list, &listRect);
  EXPECT_GE(listRect.top, editRect.bottom);
  ClearLog();
  ClickItem(list, 1);
  Pump();
  // Clicking an item focuses the combo, selects the item and confirms it at once, copying its text
  // into the edit, which ends up with the focus.
  EXPECT_EQ(CodesTo("D"), (Lines{"CBN_SETFOCUS", "CBN_SELCHANGE", "CBN_SELENDOK"}));
  EXPECT_EQ(qv::GetWindowTextString(edit), "Bert");
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(ComboBoxControlTest, TheFocusPassesToTheEditAndTheComboNotifiesOnlyEnteringAndLeaving) {
  const HWND combo = Combo(CBS_DROPDOWN, {"Anna"});
  const HWND edit = GetWindow(combo, GW_CHILD);
  SetFocus(a);
  Pump();
  ClearLog();
  SetFocus(combo);
  EXPECT_EQ(GetFocus(), edit);
  // Focusing the combo hands the focus on to its edit within the same SetFocus call: the edit's
  // EN_SETFOCUS goes to the combo as id 1001, and the combo turns it into CBN_SETFOCUS for D.
  EXPECT_EQ(NamedLog({WM_KILLFOCUS, WM_SETFOCUS, WM_COMMAND}),
            (Lines{"A KILLFOCUS(C)", "  D COMMAND(101 EN_KILLFOCUS)", "C SETFOCUS(A)", "  C KILLFOCUS(E)",
                   "  E SETFOCUS(C)", "    C COMMAND(1001 EN_SETFOCUS)", "      D COMMAND(110 CBN_SETFOCUS)"}));
  ClearLog();
  SetFocus(a);
  // On leaving, the edit's EN_KILLFOCUS makes the combo send CBN_SELENDCANCEL and then
  // CBN_KILLFOCUS, all before A receives the focus.
  EXPECT_EQ(NamedLog({WM_KILLFOCUS, WM_SETFOCUS, WM_COMMAND}),
            (Lines{"E KILLFOCUS(A)", "  C COMMAND(1001 EN_KILLFOCUS)", "    D COMMAND(110 CBN_SELENDCANCEL)",
                   "    D COMMAND(110 CBN_KILLFOCUS)", "A SETFOCUS(E)", "  D COMMAND(101 EN_SETFOCUS)"}));
}

TEST_F(ComboBoxControlTest, SetTextInTheComboEditNotifiesNobody) {
  const HWND combo = Combo(CBS_DROPDOWN, {});
  ClearLog();
  SetWindowText(GetWindow(combo, GW_CHILD), "x");
  SetWindowText(combo, "y");
  // Text set directly on the edit or on the combo sends no WM_COMMAND; the combo reads back
  // whichever text was set last.
  EXPECT_EQ(Log({WM_COMMAND}), Lines{});
  EXPECT_EQ(qv::GetWindowTextString(combo), "y");
}

TEST_F(ComboBoxControlTest, OnlyUserActionsNotifyWithTheListStillDroppedAtTheEndOfASelection) {
  struct Case {
    const char* action;
    std::function<void(HWND combo)> act;
    Lines codes;  // "*": CB_GETDROPPEDSTATE was TRUE while the parent handled it
    int selection;
  };
  // Each case starts from a fresh combo with Anna selected and focused; its action runs, queued
  // input is pumped, and the codes D received are compared together with the marks the hook added.
  const Case cases[] = {
      {"F4, Down, Enter",
       [](HWND) {
         for (UINT key : {VK_F4, VK_DOWN, VK_RETURN}) qv::input::PressKey(key);
       },
       {"CBN_DROPDOWN", "CBN_SELCHANGE*", "CBN_SELENDOK*", "CBN_CLOSEUP"}, 1},
      {"F4, Down, Escape: the row selected at the drop comes back",
       [](HWND) {
         // Escape restores the row selected when the list dropped, so a second CBN_SELCHANGE goes
         // back to Anna before the cancel.
         for (UINT key : {VK_F4, VK_DOWN, VK_ESCAPE}) qv::input::PressKey(key);
       },
       {"CBN_DROPDOWN", "CBN_SELCHANGE*", "CBN_SELCHANGE*", "CBN_SELENDCANCEL*", "CBN_CLOSEUP"}, 0},
      {"Alt+Down, Down, Alt+Up",
       [](HWND) {
         qv::input::PressKeyWith({VK_MENU}, VK_DOWN);
         qv::input::PressKey(VK_DOWN);
         qv::input::PressKeyWith({VK_MENU}, VK_UP);
       },
       {"CBN_DROPDOWN", "CBN_SELCHANGE*", "CBN_SELENDOK*", "CBN_CLOSEUP"}, 1},
      {"F4, click Carl",
       [this](HWND combo) {
         qv::input::PressKey(VK_F4);
         Pump();
         ClickItem(ListOf(combo), 2);
       },
       {"CBN_DROPDOWN", "CBN_SELCHANGE*", "CBN_SELENDOK*", "CBN_CLOSEUP"}, 2},
      {"F4, click outside the list",
       [this](HWND) {
         qv::input::PressKey(VK_F4);
         Pump();
         // A click in D away from the field closes the list without a choice.
         qv::input::Click(dialog, POINT{250, 180});
       },
       {"CBN_DROPDOWN", "CBN_SELENDCANCEL*", "CBN_CLOSEUP"}, 0},
      {"Down, list closed", [](HWND) { qv::input::PressKey(VK_DOWN); }, {"CBN_SELCHANGE", "CBN_SELENDOK"}, 1},
      {"type c, list closed", [](HWND) { qv::input::TypeText("c"); }, {"CBN_SELCHANGE", "CBN_SELENDOK"}, 2},
      {"CB_SETCURSEL 2", [](HWND combo) { SendMessage(combo, CB_SETCURSEL, 2, 0); }, {}, 2},
      {"CB_SHOWDROPDOWN TRUE, FALSE",
       [](HWND combo) {
         SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
         SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
       },
       {"CBN_DROPDOWN", "CBN_SELENDCANCEL*", "CBN_CLOSEUP"}, 0},
      {"F4, focus elsewhere",
       [this](HWND) {
         qv::input::PressKey(VK_F4);
         Pump();
         // Moving the focus while the list is down cancels and closes it before the combo reports
         // losing the focus and A reports gaining it.
         SetFocus(a);
       },
       {"CBN_DROPDOWN", "CBN_SELENDCANCEL*", "CBN_CLOSEUP", "CBN_KILLFOCUS", "EN_SETFOCUS"}, 0},
  };
  for (const Case& each : cases) {
    const HWND combo = Combo(CBS_DROPDOWNLIST, {"Anna", "Bert", "Carl"});
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    Pump();
    Lines codes;
    // Adds one mark per WM_COMMAND that D receives: "*" while the list is still dropped, ""
    // otherwise; the marks line up with CodesTo by index.
    onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (window == dialog && message == WM_COMMAND && SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0))
        codes.push_back("*");
      else if (window == dialog && message == WM_COMMAND)
        codes.push_back("");
      return std::nullopt;
    };
    ClearLog();
    each.act(combo);
    Pump();
    onMessage = nullptr;
    Lines named = CodesTo("D");
    ASSERT_EQ(named.size(), codes.size()) << each.action;
    // Appends each mark to its code, so "CBN_SELENDOK*" means the list was still down while D
    // handled it.
    for (size_t i = 0; i < named.size(); ++i) named[i] += codes[i];
    EXPECT_EQ(named, each.codes) << each.action;
    EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), each.selection) << each.action;
    // Every case ends with the list closed.
    EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0)) << each.action;
    DestroyWindow(combo);
  }
}

TEST_F(ComboBoxControlTest, AnArrowKeyShowsTheNewTextOnlyAfterSelChangeWasHandled) {
  for (DWORD kind : {CBS_DROPDOWN, CBS_SIMPLE}) {
    const HWND combo = Combo(kind, {"Anna", "Bert", "Carl"});
    SendMessage(combo, CB_SETCURSEL, 0, 0);
    SetFocus(combo);
    Pump();
    Lines texts;  // the text while each notification is handled
    // Records the combo's text as D handles each notification from id 110.
    onMessage = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (window == dialog && message == WM_COMMAND && LOWORD(wParam) == 110)
        texts.push_back(qv::GetWindowTextString(combo));
      return std::nullopt;
    };
    ClearLog();
    qv::input::PressKey(VK_DOWN);
    Pump();
    onMessage = nullptr;
    EXPECT_EQ(CodesTo("D"), (Lines{"CBN_SELCHANGE", "CBN_SELENDOK"})) << kind;
    // The text is still Anna during CBN_SELCHANGE and becomes Bert only by CBN_SELENDOK.
    EXPECT_EQ(texts, (Lines{"Anna", "Bert"})) << kind;
    EXPECT_EQ(qv::GetWindowTextString(combo), "Bert") << kind;
    DestroyWindow(combo);
  }
}

TEST_F(ComboBoxControlTest, EscapeBringsBackTheTextTypedBeforeTheListDropped) {
  const HWND combo = Combo(CBS_DROPDOWN, {"Anna", "Bert"});
  SetFocus(combo);
  // "Be" matches no item exactly; F4 then Down selects the first item, Anna, whose text replaces
  // the typed text.
  qv::input::TypeText("Be");
  for (UINT key : {VK_F4, VK_DOWN}) qv::input::PressKey(key);
  Pump();
  EXPECT_EQ(qv::GetWindowTextString(combo), "Anna");
  qv::input::PressKey(VK_ESCAPE);
  Pump();
  // Escape brings back the typed text and no selection, because none was selected when the list
  // dropped.
  EXPECT_EQ(qv::GetWindowTextString(combo), "Be");
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_FALSE(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
}

TEST_F(ComboBoxControlTest, FindingIsACaseInsensitivePrefixSearchFromAfterTheStartThatWraps) {
  const HWND combo = Combo(CBS_DROPDOWN, {"Berlin", "Bern", "Bonn", "\xC4rger"});
  struct Case {
    UINT message;
    int start;
    const char* text;
    LRESULT found;
  };
  // start is the index after which the search begins, -1 meaning from the first item. From 0,
  // "ber" finds Bern at 1; from 1 the search wraps to Berlin at 0. An empty string finds nothing.
  const Case cases[] = {
      {CB_FINDSTRING, -1, "ber", 0},    {CB_FINDSTRING, 0, "ber", 1},       {CB_FINDSTRING, 1, "ber", 0},
      {CB_FINDSTRING, -1, "x", CB_ERR}, {CB_FINDSTRING, -1, "", CB_ERR},    {CB_FINDSTRING, -1, "\xE4r", 3},
      {CB_FINDSTRINGEXACT, -1, "BERN", 1},
      {CB_FINDSTRINGEXACT, 1, "BERLIN", 0},
      {CB_FINDSTRINGEXACT, -1, "Ber", CB_ERR},
  };
  for (const Case& each : cases)
    EXPECT_EQ(SendMessage(combo, each.message, static_cast<WPARAM>(each.start), reinterpret_cast<LPARAM>(each.text)),
              each.found)
        << each.text << " from " << each.start;
  ClearLog();
  // CB_SELECTSTRING finds the item as CB_FINDSTRING does, then selects it and shows its text
  // without notifying.
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("bo")), 2);
  EXPECT_EQ(qv::GetWindowTextString(combo), "Bonn");
  EXPECT_EQ(SendMessage(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("")), CB_ERR);
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);  // kept
  EXPECT_EQ(Log({WM_COMMAND}), Lines{});
}

TEST_F(ComboBoxControlTest, AddStringSortsUnderSortInsertStringNever) {
  const HWND combo = Combo(CBS_DROPDOWNLIST | CBS_SORT, {"b", "D", "a", "c"});
  // The added items are sorted without regard to case, but CB_INSERTSTRING ignores CBS_SORT: -1
  // appends, so "9" stays before "10", and 0 puts "z" first.
  SendMessage(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("9"));
  SendMessage(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("10"));
  SendMessage(combo, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("z"));
  Lines items;
  for (int i = 0; i < SendMessage(combo, CB_GETCOUNT, 0, 0); ++i) {
    char text[16] = {};
    SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  EXPECT_EQ(items, (Lines{"z", "a", "b", "c", "D", "9", "10"}));
}

TEST_F(ComboBoxControlTest, AnOwnerDrawnComboWithoutStringsSortsByAskingItsParent) {
  std::vector<COMPAREITEMSTRUCT> asked;
  // Answers WM_COMPAREITEM by comparing the two items' data values as -1, 0 or 1.
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (window != dialog || message != WM_COMPAREITEM) return std::nullopt;
    const auto* compare = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
    asked.push_back(*compare);
    return compare->itemData1 < compare->itemData2 ? -1 : compare->itemData1 > compare->itemData2 ? 1 : 0;
  };
  const HWND combo = Combo(CBS_DROPDOWNLIST | CBS_SORT | CBS_OWNERDRAWFIXED, {});
  // Without CBS_HASSTRINGS, CB_ADDSTRING's lParam is the item data; adding 30, 10, 20 sorts to 10,
  // 20, 30 through D's answers.
  for (LPARAM key : {30, 10, 20}) SendMessage(combo, CB_ADDSTRING, 0, key);
  std::vector<LRESULT> data;
  for (WPARAM i = 0; i < 3; ++i) data.push_back(SendMessage(combo, CB_GETITEMDATA, i, 0));
  EXPECT_EQ(data, (std::vector<LRESULT>{10, 20, 30}));
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked[0].CtlType, ODT_COMBOBOX);
  EXPECT_EQ(asked[0].CtlID, 110u);
  EXPECT_EQ(asked[0].hwndItem, combo);
}

TEST_F(ComboBoxControlTest, TypingIntoAClosedDropDownClearsTheSelectionBeforeItNotifies) {
  const HWND combo = Combo(CBS_DROPDOWN, {"Anna", "Bert"});
  ClearLog();
  // CB_SETCURSEL returns the new index and puts the item's text in the field without notifying.
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(qv::GetWindowTextString(combo), "Bert");
  EXPECT_EQ(Log({WM_COMMAND}), Lines{});  // silent
  SetFocus(combo);
  Pump();
  ClearLog();
  std::vector<LRESULT> selectionSeen;
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (window == dialog && message == WM_COMMAND) selectionSeen.push_back(SendMessage(combo, CB_GETCURSEL, 0, 0));
    return std::nullopt;
  };
  qv::input::TypeText("x");  // replaces the text, which focusing selected
  Pump();
  EXPECT_EQ(CodesTo("D"), (Lines{"CBN_EDITUPDATE", "CBN_EDITCHANGE"}));
  // By the time D hears either edit notification, the selection is already -1.
  EXPECT_EQ(selectionSeen, (std::vector<LRESULT>{-1, -1}));
  EXPECT_EQ(qv::GetWindowTextString(combo), "x");
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  // Selecting -1 clears the field's text.
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  EXPECT_EQ(qv::GetWindowTextString(combo), "");
}

TEST_F(ComboBoxControlTest, AnOwnerDrawnComboIsMeasuredWhileItIsMadeBeforeAnyFont) {
  Lines events;
  // Logs each WM_MEASUREITEM with its item and whether the combo already has a font, answering 20
  // for item -1, the field, and 18 for the items.
  onMessage = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message == WM_MEASUREITEM) {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      const HWND combo = GetDlgItem(window, static_cast<int>(measure->CtlID));
      events.push_back("measure " + std::to_string(static_cast<int>(measure->itemID)) +
                       (SendMessage(combo, WM_GETFONT, 0, 0) ? " with font" : ""));
      measure->itemHeight = measure->itemID == static_cast<UINT>(-1) ? 20 : 18;
      return TRUE;
    }
    if (message == WM_SETFONT && wParam && ClassOf(window) == "ComboBox") events.push_back("font");
    return std::nullopt;
  };
  // Builds an in-memory dialog template holding one owner-drawn combo box and creates the dialog
  // from it.
  qv::test::TemplateWriter writer(WS_POPUP, 200, 100, "D");
  writer.Item("ComboBox", "", 110, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | WS_TABSTOP, 5, 5, 80, 60);
  const HWND form = CreateDialogIndirectParam(nullptr, writer.Get(), nullptr, nullptr, 0);
  ASSERT_NE(form, nullptr);
  // Both measurements come while the combo is being created, before any font is set on it.
  EXPECT_EQ(events, (Lines{"measure -1", "measure 0", "font"}));
  const HWND combo = GetDlgItem(form, 110);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0), 20);
  EXPECT_EQ(SendMessage(combo, CB_GETITEMHEIGHT, 0, 0), 18);
}

// An owner-drawn list draws its row focused (ODS_FOCUS) where the keys act; in a combo
// box that is the list's selection while the combo box has the focus, as it opens and as
// Down or a click move it.
TEST_F(ComboBoxControlTest, TheDroppedOwnerDrawnListDrawsItsSelectionFocusedWhereverKeysOrClicksMoveIt) {
  std::map<UINT, UINT> listStates;  // item -> state of its last drawing in the list
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (window != dialog || message != WM_DRAWITEM) return std::nullopt;
    const auto* draw = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    // Drawings of the field carry ODS_COMBOBOXEDIT and are skipped, so only list rows count.
    if (!(draw->itemState & ODS_COMBOBOXEDIT)) listStates[draw->itemID] = draw->itemState;
    return TRUE;
  };
  const HWND combo = Combo(CBS_DROPDOWNLIST | CBS_HASSTRINGS | CBS_OWNERDRAWFIXED, {"Anna", "Bert", "Cora"});
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  const HWND list = ListOf(combo);
  // Repaints the whole list and returns the rows last drawn with ODS_FOCUS, in ascending item
  // order.
  const auto focusedRows = [&] {
    listStates.clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    std::vector<UINT> rows;
    for (const auto& [item, state] : listStates)
      if (state & ODS_FOCUS) rows.push_back(item);
    return rows;
  };
  SetFocus(combo);
  qv::input::PressKey(VK_F4);
  Pump();
  ASSERT_TRUE(IsWindowVisible(list));
  // On opening, the focus mark sits on the selected row 0; Down then moves it to 1.
  EXPECT_EQ(focusedRows(), std::vector<UINT>{0});
  qv::input::PressKey(VK_DOWN);
  Pump();
  EXPECT_EQ(focusedRows(), std::vector<UINT>{1});
  // Clicking row 2 chooses it and closes the list; reopening shows row 2 both focused and
  // selected.
  ClickItem(list, 2);
  qv::input::PressKey(VK_F4);
  Pump();
  EXPECT_EQ(focusedRows(), std::vector<UINT>{2});
  EXPECT_TRUE(listStates[2] & ODS_SELECTED);
}

TEST_F(ComboBoxControlTest, ASelectionLongerThanTheFieldEndsInAMarkBeforeTheButton) {
  const HWND combo = Combo(CBS_DROPDOWNLIST, {"2. Geb\xE4udeeinmessung und Lageplan", "3"});
  // Narrows the field to 80 pixels so the first item no longer fits.
  SetWindowPos(combo, nullptr, 0, 0, 80, 60, SWP_NOMOVE | SWP_NOZORDER);
  const auto shown = [&] {
    qv::WindowRecording(combo).Clear();
    InvalidateRect(combo, nullptr, TRUE);
    UpdateWindow(combo);
    return qv::WindowRecording(combo).Texts();
  };
  SendMessage(combo, CB_SETCURSEL, 0, 0);
  const Lines cut = shown();
  ASSERT_EQ(cut.size(), 1u);
  // The full text is 33 characters; the drawn one keeps its start, ends in "..." and is shorter.
  EXPECT_TRUE(cut[0].starts_with("2. G") && cut[0].ends_with("...") && cut[0].size() < 33) << cut[0];
  SendMessage(combo, CB_SETCURSEL, 1, 0);
  EXPECT_EQ(shown(), Lines{"3"});
}

// A form makes its combo box as high as its field: the list still drops with every item up
// to eight, scrolled to its top, and shows a bar only where not all fit; near the
// bottom of the work area it opens above the field.
TEST_F(ComboBoxControlTest, TheDroppedListShowsAsManyItemsAsFitWithABarWhereNotAllDo) {
  struct Case {
    const char* what;
    int itemCount;
    int top;  // of the combo box in its dialog at y 0 or at the bottom of the work area
    bool atTheBottom;
    int rowsShown;
    bool bar;
    bool above;
  };
  const int workBottom = qv::CurrentMetrics().WorkArea().bottom;
  // In the bottom case the owner spans the last 60 pixels of the work area and the field sits 30
  // into it, leaving only 10 pixels below the field.
  const Case cases[] = {
      {"three sections, the last chosen", 3, 30, false, 3, false, false},
      {"one item", 1, 30, false, 1, false, false},
      {"forty items: eight and a bar", 40, 30, false, 8, true, false},
      {"three items at the bottom of the work area", 3, 30, true, 3, false, true},
  };
  for (const Case& each : cases) {
    const HWND owner = each.atTheBottom ? MakeWindow("B", WS_POPUP | WS_VISIBLE, nullptr, 0,
                                                     {0, workBottom - 60, 300, workBottom})
                                        : dialog;
    const HWND combo = Control(WC_COMBOBOX, "C", WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST,
                               owner, 120, {0, each.top, 150, each.top + 20});
    std::vector<std::string> texts;
    for (int i = 0; i < each.itemCount; ++i) texts.push_back(std::to_string(i + 1) + ". Abschnitt");
    for (const std::string& text : texts) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // Selecting the last item makes the open list scroll to show it.
    SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(each.itemCount - 1), 0);
    SetFocus(combo);
    qv::input::PressKey(VK_F4);
    Pump();
    const HWND list = ListOf(combo);
    ASSERT_TRUE(IsWindowVisible(list)) << each.what;
    RECT field;
    RECT dropped;
    RECT client;
    GetWindowRect(combo, &field);
    GetWindowRect(list, &dropped);
    GetClientRect(list, &client);
    const auto itemHeight = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    // The rows shown are the client height divided by the item height.
    EXPECT_EQ(client.bottom / itemHeight, each.rowsShown) << each.what;
    // With 40 items and 8 rows the top index is 40 - 8 = 32; with 3 items or fewer it stays 0.
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), std::max(0, each.itemCount - each.rowsShown)) << each.what;
    EXPECT_EQ((GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0, each.bar) << each.what;
    // Each case tests one edge: opened above, the list's bottom must meet the field's top, and
    // otherwise the next line requires its top to meet the field's bottom.
    EXPECT_EQ(dropped.bottom, each.above ? field.top : dropped.bottom) << each.what;
    EXPECT_EQ(dropped.top, each.above ? dropped.top : field.bottom) << each.what;
    EXPECT_LE(dropped.bottom, workBottom) << each.what;
    qv::input::PressKey(VK_ESCAPE);
    Pump();
    DestroyWindow(combo);
    // The extra owner made for the bottom case is destroyed as well.
    if (owner != dialog) DestroyWindow(owner);
  }
}

TEST_F(ComboBoxControlTest, TheDroppedListAsksTheComboForItsColoursBeforeItPaints) {
  const HWND combo = Combo(CBS_DROPDOWNLIST, {"Anna", "Bert"});
  const HWND list = ListOf(combo);
  const HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  // 99 marks that the combo never saw the message; 0 shows the list had drawn nothing yet when it
  // did.
  size_t drawnBefore = 99;
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_CTLCOLORLISTBOX || reinterpret_cast<HWND>(lParam) != list) return std::nullopt;
    // The list asks the combo first; D's brush then reaches the painting, since the first call
    // drawn in the list carries its colour.
    if (window == combo) drawnBefore = qv::WindowRecording(list).Calls().size();
    if (window == dialog) return reinterpret_cast<LRESULT>(brush);
    return std::nullopt;
  };
  qv::WindowRecording(list).Clear();
  ClearLog();
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  Pump();
  EXPECT_EQ(drawnBefore, 0u);
  const std::vector<qv::DrawCall>& calls = qv::WindowRecording(list).Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0].colour, RGB(1, 2, 3));
  EXPECT_EQ(qv::WindowRecording(list).Texts(), (Lines{"Anna", "Bert"}));
  DeleteObject(brush);
}

}  // namespace

// Messages go straight to the combo without Pump, so each one acts before SendMessage returns.
TEST_F(ComboBoxControlTest, ADropDownPassesCharactersAndTheKeysItDoesNotUseToItsEdit) {
  const HWND combo = Combo(CBS_DROPDOWN, {"Anna", "Bert"});
  const HWND edit = GetWindow(combo, GW_CHILD);
  // Characters sent to the combo land in its edit.
  SendMessage(combo, WM_CHAR, 'B', 0);
  SendMessage(combo, WM_CHAR, 'e', 0);
  EXPECT_EQ(qv::GetWindowTextString(edit), "Be");
  SendMessage(combo, WM_KEYDOWN, VK_HOME, 0);  // moves the edit's caret
  SendMessage(combo, WM_CHAR, 'x', 0);
  EXPECT_EQ(qv::GetWindowTextString(edit), "xBe");
  SendMessage(combo, WM_KEYDOWN, VK_DOWN, 0);  // the combo's own key selects
  // From no selection, Down selects item 0 and its text replaces the edit's.
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(qv::GetWindowTextString(edit), "Anna");
}
