/*
 * Tests for list boxes and one sorted combo box, run on a popup dialog "D" that SetUp creates anew
 * for each test. List makes child list box 120 inside it and fills it with LB_ADDSTRING, and Items
 * reads every row back by index. The tests cover sorting, the scroll bar, string search, item data
 * and heights, and which actions send LBN_ notifications to the dialog. They also cover mouse
 * capture during a click, WM_VKEYTOITEM answers, and owner-drawn rows, which use onMessage to
 * watch or answer what the dialog receives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/tests/support/ControlTest.h"
#include "platform/win32/Input.h"
#include "platform/win32/StandardControls.h"

namespace {

using Lines = std::vector<std::string>;

class ListBoxControlTest : public qv::test::ControlTest {
 protected:
  // The base setup runs before any window is made. Every control the tests create is a child of
  // this dialog, so its WM_COMMAND, WM_VKEYTOITEM, WM_MEASUREITEM and WM_DRAWITEM messages arrive
  // at "D".
  void SetUp() override {
    ControlTest::SetUp();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
  }

  // The style is added to WS_CHILD | WS_VISIBLE. Items are added in the order given, and with
  // LBS_SORT the control chooses their places. The default id 120 is the number that appears in
  // the logged COMMAND lines.
  HWND List(DWORD style, std::initializer_list<const char*> items, int id = 120) {
    const HWND list = Control(WC_LISTBOX, "L", WS_CHILD | WS_VISIBLE | style, dialog, id, {0, 0, 150, 120});
    for (const char* item : items) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return list;
  }

  // The count is sent again on every pass. The buffer has room for the terminator, then is cut to
  // the length LB_GETTEXT returns, so no trailing NUL ends up in the string.
  static Lines Items(HWND list) {
    Lines items;
    for (WPARAM i = 0; i < static_cast<WPARAM>(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
      std::string text(static_cast<size_t>(SendMessage(list, LB_GETTEXTLEN, i, 0)) + 1, '\0');
      text.resize(static_cast<size_t>(SendMessage(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()))));
      items.push_back(text);
    }
    return items;
  }

  HWND dialog = nullptr;
};

// "oben" comes before "Oben", so for equal letters lower case sorts first. LB_INSERTSTRING ignores
// the sort: "zz" stays at index 1. Index 9 is past the six rows, so the insert fails with LB_ERR.
TEST_F(ListBoxControlTest, SortSortsAddedItemsByTheCaseRulesInsertedOnesStayWherePut) {
  const HWND list = List(LBS_SORT, {"\xD6l", "oben", "Ende", "anfang", "Oben"});
  EXPECT_EQ(Items(list), (Lines{"anfang", "Ende", "oben", "Oben", "\xD6l"}));
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>("zz")), 1);
  EXPECT_EQ(SendMessage(list, LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("x")), LB_ERR);
  EXPECT_EQ(Items(list)[1], "zz");
}

TEST_F(ListBoxControlTest, SortedListAndComboBoxesOrderByTheGermanRules) {
  // The literal is split in two because a hex escape would otherwise swallow the following "e" as
  // one more hex digit.
  const std::initializer_list<const char*> added = {"Apfel", "Zell", "\xC4rger", "Bonn", "\xE4rmlich", "Stra\xDF" "e",
                                                    "Strasse"};
  const Lines sorted = {"Apfel", "\xC4rger", "\xE4rmlich", "Bonn", "Strasse", "Stra\xDF" "e", "Zell"};
  // The sorted list box and the CBS_SORT combo box must give the same order. The combo readback
  // below uses a 32-byte buffer, which holds the longest item.
  EXPECT_EQ(Items(List(LBS_SORT, added)), sorted);
  const HWND combo = Control(WC_COMBOBOX, "C", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_SORT, dialog, 130,
                             {0, 130, 150, 250});
  for (const char* item : added) SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  Lines items;
  for (WPARAM i = 0; i < added.size(); ++i) {
    char text[32] = {};
    SendMessage(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
    items.push_back(text);
  }
  EXPECT_EQ(items, sorted);
}

TEST_F(ListBoxControlTest, TheScrollBarShowsOnlyWhileThereIsSomethingToScrollUnlessAlwaysWanted) {
  struct Case {
    const char* name;
    DWORD style;
    int items;
    bool bar;
  };
  // Only LBS_DISABLENOSCROLL keeps the bar while all rows fit, and a list made without WS_VSCROLL
  // never gets one, however many rows it has.
  const Case cases[] = {
      {"all rows in view", WS_VSCROLL, 2, false},
      {"more rows than fit", WS_VSCROLL, 30, true},
      {"all rows in view, the bar wanted disabled", WS_VSCROLL | LBS_DISABLENOSCROLL, 2, true},
      {"no bar asked for", 0, 30, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case destroys its list at the end, so the next one can reuse id 120. UpdateWindow runs
    // before the style is read so the bar's state is settled.
    const HWND list = List(c.style, {});
    for (int i = 0; i < c.items; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Zeile"));
    UpdateWindow(list);
    EXPECT_EQ((GetWindowLong(list, GWL_STYLE) & WS_VSCROLL) != 0, c.bar);
    DestroyWindow(list);
  }
  // Rows added later bring the bar back.
  const HWND list = List(WS_VSCROLL, {"eins"});
  // With one row the first update removes the bar. The 30 rows added afterwards must make the
  // second update restore it.
  UpdateWindow(list);
  for (int i = 0; i < 30; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Zeile"));
  UpdateWindow(list);
  EXPECT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
}

TEST_F(ListBoxControlTest, SelectStringTakesTheFirstPrefixMatchWithoutNotifying) {
  const HWND list = List(LBS_NOTIFY, {"Nord", "Nordost"});
  ClearLog();
  // A start index of -1 searches from the top without regard to case, so the prefix "nord" selects
  // "Nord" at 0.
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("nord")), 0);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  // The search begins after the start item, so from 0 the first prefix match is "Nordost" at 1.
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, 0, reinterpret_cast<LPARAM>("nord")), 1);  // after the start
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("")), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("s")), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);  // kept
  // The exact search ignores case. Started after item 0, it wraps round to 0 because "Nordost" is
  // no exact match.
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("NORD")), 0);
  EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("NORD")), 0);  // wrapped
  SendMessage(list, LB_SETCURSEL, 0, 0);
  // The list has LBS_NOTIFY, yet none of these selection changes sends a WM_COMMAND.
  EXPECT_EQ(NamedLog({WM_COMMAND}), Lines{});
}

TEST_F(ListBoxControlTest, ItemsCarryPointerSizeData) {
  const HWND list = List(0, {"a", "b"});
  // The address of a local is used only as a value as wide as a pointer, to show item data keeps
  // all of its bits.
  const auto data = static_cast<LPARAM>(reinterpret_cast<uintptr_t>(&list));
  EXPECT_EQ(SendMessage(list, LB_SETITEMDATA, 1, data), LB_OKAY);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 1, 0), data);
  // Index 2 is past both rows, so the query gives LB_ERR, as LB_GETTEXTLEN does for 5.
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 2, 0), LB_ERR);
  EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 5, 0), LB_ERR);
  // Deleting row 0 returns the rows left, 1. The data moves with its item to index 0.
  EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 1);
  EXPECT_EQ(SendMessage(list, LB_GETITEMDATA, 0, 0), data);
}

TEST_F(ListBoxControlTest, SetItemHeightMinusOneSetsEveryItem) {
  const HWND list = List(0, {"a", "b", "c"});
  // Index -1 sets the height of every row, so row 2 starts at 2 × 25 = 50.
  EXPECT_EQ(SendMessage(list, LB_SETITEMHEIGHT, static_cast<WPARAM>(-1), MAKELPARAM(25, 0)), LB_OKAY);
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 25);
  RECT item;
  SendMessage(list, LB_GETITEMRECT, 2, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.top, 50);
  // A height of 256 is refused with LB_ERR.
  EXPECT_EQ(SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(256, 0)), LB_ERR);
  SendMessage(list, WM_SETFONT, 0, FALSE);  // an explicit height outlasts a font
  EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 25);
}

TEST_F(ListBoxControlTest, SelChangeComesOnlyFromTheUserAndOnlyWithNotify) {
  struct Case {
    DWORD style;
    const char* action;
    std::function<void(HWND)> act;
    Lines codes;
  };
  auto clickSecond = [](HWND list) {
    RECT item;
    SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&item));
    qv::input::Click(list, POINT{item.left + 1, item.top + 1});
  };
  // A programmatic LB_SETCURSEL never notifies. A click brings LBN_SETFOCUS with or without
  // LBS_NOTIFY, but LBN_SELCHANGE comes only with it. Keys and typed text select from row 0 (Down
  // gives row 1, "c" gives row 2) and notify only with the style.
  const Case cases[] = {
      {LBS_NOTIFY, "LB_SETCURSEL", [](HWND list) { SendMessage(list, LB_SETCURSEL, 1, 0); }, {}},
      {LBS_NOTIFY, "click", clickSecond, {"LBN_SETFOCUS", "LBN_SELCHANGE"}},
      {LBS_NOTIFY, "Down", [](HWND) { qv::input::PressKey(VK_DOWN); }, {"LBN_SELCHANGE"}},
      {LBS_NOTIFY, "type c", [](HWND) { qv::input::TypeText("c"); }, {"LBN_SELCHANGE"}},
      {0, "click", clickSecond, {"LBN_SETFOCUS"}},
      {0, "Down", [](HWND) { qv::input::PressKey(VK_DOWN); }, {}},
  };
  for (const Case& each : cases) {
    const HWND list = List(each.style, {"a", "b", "c"});
    SendMessage(list, LB_SETCURSEL, 0, 0);
    // Key cases need the focus on the list first. For clicks the focus change is left in, because
    // its LBN_SETFOCUS is part of what is expected.
    if (std::string(each.action) != "click") SetFocus(list);
    Pump();
    // The log is cleared after pumping so that only the action's own notifications are compared.
    ClearLog();
    each.act(list);
    Pump();
    EXPECT_EQ(CodesTo("D"), each.codes) << each.action << " " << each.style;
    DestroyWindow(list);
  }
}

TEST_F(ListBoxControlTest, AClickTakesTheCaptureAndNotifiesOnceAfterReleasingItAtButtonUp) {
  const HWND list = List(LBS_NOTIFY, {"a", "b", "c", "d"});
  SendMessage(list, LB_SETCURSEL, 0, 0);
  RECT second;
  RECT fourth;
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  SendMessage(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&fourth));
  POINT press{second.left + 1, second.top + 1};
  POINT moved{fourth.left + 1, fourth.top + 1};
  // MouseButton and MoveMouse take screen points, whereas Click above is given client coordinates.
  ClientToScreen(list, &press);
  ClientToScreen(list, &moved);
  ClearLog();
  qv::input::MouseButton(VK_LBUTTON, true, press);
  Pump();
  // Pressing on row 1 captures the mouse and selects the row at once. Moving to row 3 then follows
  // the mouse without notifying.
  EXPECT_EQ(GetCapture(), list);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
  qv::input::MoveMouse(moved);  // the selection follows the mouse without notifying
  Pump();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 3);
  qv::input::MouseButton(VK_LBUTTON, false, moved);
  Pump();
  EXPECT_EQ(GetCapture(), nullptr);
  // LBN_SETFOCUS comes during the button-down. During the button-up the capture is released,
  // WM_CAPTURECHANGED arrives, and then the single LBN_SELCHANGE is sent.
  EXPECT_EQ(NamedLog({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_CAPTURECHANGED, WM_COMMAND}),
            (Lines{"L LBUTTONDOWN", "    D COMMAND(120 LBN_SETFOCUS)", "L LBUTTONUP", "  L CAPTURECHANGED",
                   "  D COMMAND(120 LBN_SELCHANGE)"}));
}

TEST_F(ListBoxControlTest, ACaptureTakenAwayDuringAClickEndsItWithTheNotification) {
  const HWND list = List(LBS_NOTIFY, {"a", "b", "c"});
  RECT second;
  SendMessage(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  POINT press{second.left + 1, second.top + 1};
  ClientToScreen(list, &press);
  qv::input::MouseButton(VK_LBUTTON, true, press);
  Pump();
  ClearLog();
  // Taking the capture away ends the click at once: LBN_SELCHANGE arrives before any pump.
  SetCapture(dialog);
  EXPECT_EQ(CodesTo("D"), (Lines{"LBN_SELCHANGE"}));
  ReleaseCapture();
  qv::input::MouseButton(VK_LBUTTON, false, press);
  Pump();
  EXPECT_EQ(CodesTo("D"), (Lines{"LBN_SELCHANGE"}));  // the button-up has nothing more to report
}

TEST_F(ListBoxControlTest, KeysGoFirstToTheOwnerAsVKeyToItem) {
  struct Case {
    LRESULT answer;
    LRESULT selection;  // after Down from item 1
  };
  // The owner's answer decides what Down does. With -2 the list does nothing, and with -1 it does
  // the default move from row 1 to 2. An answer of 0 or more names the row the move starts from: 0
  // gives 1, and 3 gives 4.
  const Case cases[] = {{-2, 1}, {-1, 2}, {0, 1}, {3, 4}};
  for (const Case& each : cases) {
    const HWND list = List(LBS_WANTKEYBOARDINPUT, {"a", "b", "c", "d", "e"});
    SendMessage(list, LB_SETCURSEL, 1, 0);
    SetFocus(list);
    WPARAM asked = 0;
    // WM_VKEYTOITEM's wParam holds the key in the low word and the current row in the high word,
    // here MAKEWPARAM(VK_DOWN, 1).
    onMessage = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (window != dialog || message != WM_VKEYTOITEM) return std::nullopt;
      asked = wParam;
      return each.answer;
    };
    qv::input::PressKey(VK_DOWN);
    Pump();
    // The handler is cleared before the loop moves on, since it captures this iteration's case and
    // local variable by reference.
    onMessage = nullptr;
    EXPECT_EQ(asked, MAKEWPARAM(VK_DOWN, 1)) << each.answer;
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), each.selection) << each.answer;
    DestroyWindow(list);
  }
}

TEST_F(ListBoxControlTest, AnOwnerDrawnListIsMeasuredAndDrawnByItsOwner) {
  std::vector<DRAWITEMSTRUCT> drawn;
  UINT measuredFor = 0;
  // WM_MEASUREITEM is answered during creation, which is why measuredFor can be checked right
  // after List returns. The height of 30 places row 1 at top 30.
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (window != dialog) return std::nullopt;
    if (message == WM_MEASUREITEM) {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      measuredFor = measure->CtlType;
      measure->itemHeight = 30;
      return TRUE;
    }
    if (message == WM_DRAWITEM) drawn.push_back(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return std::nullopt;
  };
  const HWND list = List(LBS_OWNERDRAWFIXED, {});
  EXPECT_EQ(measuredFor, ODT_LISTBOX);
  // These rows are added without LBS_HASSTRINGS, so the lParam of LB_ADDSTRING is stored as the
  // row's item data. Row 1 therefore reports 8.
  for (LPARAM key : {7, 8}) SendMessage(list, LB_ADDSTRING, 0, key);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  UpdateWindow(list);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[1].itemID, 1u);
  EXPECT_EQ(drawn[1].itemData, 8u);
  EXPECT_EQ(drawn[1].itemState & ODS_SELECTED, ODS_SELECTED);
  EXPECT_EQ(drawn[1].rcItem.top, 30);
  EXPECT_EQ(drawn[1].hwndItem, list);
}

TEST_F(ListBoxControlTest, RowsTheOwnerAddsWhileDrawingArePaintedNextTime) {
  std::vector<UINT> drawn;
  HWND list = nullptr;
  // The list is captured by reference. It is assigned before UpdateWindow causes any WM_DRAWITEM.
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (window != dialog || message != WM_DRAWITEM) return std::nullopt;
    drawn.push_back(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->itemID);
    // Rows are added only during the first draw. If an add ever led to a nested draw, the size
    // check would stop the loop.
    for (int i = 0; i < 40 && drawn.size() == 1; ++i) SendMessage(list, LB_ADDSTRING, 0, 100 + i);  // grows the items
    return TRUE;
  };
  list = List(LBS_OWNERDRAWFIXED, {});
  for (LPARAM key : {7, 8}) SendMessage(list, LB_ADDSTRING, 0, key);
  UpdateWindow(list);
  // The paint already under way draws only the two rows that existed when it began. All 42 rows
  // exist afterwards.
  EXPECT_EQ(drawn, (std::vector<UINT>{0, 1}));
  EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 42);
}

}  // namespace
