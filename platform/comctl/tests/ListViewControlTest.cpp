/*
 * Tests the list view through a fixture that makes a popup parent and a report list of three rows
 * and two columns. The fixture's onMessage hook turns each WM_NOTIFY the list sends, apart from
 * focus notes, into a line built by Describe, and answers 1 to LVN_ITEMCHANGING while
 * refuseChanges is set. Tests drive the list with messages or synthesized mouse input and compare
 * the lines, item states, texts, scroll state or recorded drawing calls. MakeList rebuilds the
 * list and clears the lines, so each case of a looped test starts from the same three rows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/win32/tests/support/ControlTest.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/comctl/ListViewControl.h"
#include "platform/win32/Input.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/Cursor.h"

namespace {

using Lines = std::vector<std::string>;

// Codes not named here print as their signed number, so an unexpected notification still shows in
// a failure.
std::string CodeName(UINT code) {
  switch (code) {
    case LVN_ITEMCHANGING: return "ITEMCHANGING";
    case LVN_ITEMCHANGED: return "ITEMCHANGED";
    case LVN_INSERTITEM: return "INSERTITEM";
    case LVN_DELETEITEM: return "DELETEITEM";
    case LVN_DELETEALLITEMS: return "DELETEALLITEMS";
    case LVN_COLUMNCLICK: return "COLUMNCLICK";
    case LVN_KEYDOWN: return "KEYDOWN";
    case NM_CLICK: return "CLICK";
    case NM_DBLCLK: return "DBLCLK";
    case NM_SETFOCUS: return "SETFOCUS";
    case NM_KILLFOCUS: return "KILLFOCUS";
    default: return std::to_string(static_cast<int>(code));
  }
}

// The list's notifications to its parent, one line each, with what each carries.
std::string Describe(const NMHDR& header) {
  // Example: "ITEMCHANGED 1 0>3 data 20" is row 1 going from no state to focused and selected
  // (LVIS_FOCUSED 1 plus LVIS_SELECTED 2), for the row whose data is 20.
  std::string line = CodeName(header.code);
  switch (header.code) {
    case LVN_ITEMCHANGING:
    case LVN_ITEMCHANGED: {
      // The casts rely on NMHDR being the first member of each notification structure.
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      return line + " " + std::to_string(change.iItem) + " " + std::to_string(change.uOldState) + ">" +
             std::to_string(change.uNewState) + " data " + std::to_string(change.lParam);
    }
    case LVN_INSERTITEM:
    case LVN_DELETEITEM: {
      const auto& item = reinterpret_cast<const NMLISTVIEW&>(header);
      return line + " " + std::to_string(item.iItem) + " data " + std::to_string(item.lParam);
    }
    case LVN_COLUMNCLICK: return line + " " + std::to_string(reinterpret_cast<const NMLISTVIEW&>(header).iSubItem);
    // Key codes print in decimal: 40 is down, 35 End and 113 F2.
    case LVN_KEYDOWN: return line + " " + std::to_string(reinterpret_cast<const NMLVKEYDOWN&>(header).wVKey);
    case NM_CLICK:
    case NM_DBLCLK: {
      const auto& activate = reinterpret_cast<const NMITEMACTIVATE&>(header);
      // A click that misses every row shows row -1.
      return line + " " + std::to_string(activate.iItem) + "/" + std::to_string(activate.iSubItem);
    }
    default: return line;
  }
}

class ListViewControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    qv::RegisterCommonControls();
    qv::RegisterListViewControl();
    parent = MakeWindow("P", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    onMessage = [this](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
      if (window != parent || message != WM_NOTIFY) return std::nullopt;
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      // Only the list's notes count, and focus notes are left out, so the expected lines hold just
      // what a test drives.
      if (header.hwndFrom != list || header.code == NM_SETFOCUS || header.code == NM_KILLFOCUS) return std::nullopt;
      notes.push_back(Describe(header));
      // A non-zero answer refuses the pending change.
      return header.code == LVN_ITEMCHANGING && refuseChanges ? 1 : 0;
    };
    MakeList(0);
  }

  // A report list of three rows (data 10, 20, 30) with the columns "Name" and "Betrag".
  void MakeList(DWORD extendedStyle) {
    // The old list goes first, so each case works on a new list with id 7.
    if (list) DestroyWindow(list);
    list = Control(WC_LISTVIEW, "L", WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, parent, 7, {0, 0, 300, 200});
    // The extended style is set before any row exists, so rows added next already carry check-box
    // state when it includes LVS_EX_CHECKBOXES.
    SendMessage(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, static_cast<LPARAM>(extendedStyle));
    AddColumn(0, "Name", 120);
    AddColumn(1, "Betrag", 80);
    AddRow("Meyer", "12,50", 10);
    AddRow("Albers", "3,00", 20);
    AddRow("Kruse", "7,25", 30);
    // Setup's own insert notes are cleared, so expected lines start from the test's actions.
    notes.clear();
  }

  void AddColumn(int index, const char* text, int width) {
    LVCOLUMN column;
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = const_cast<LPSTR>(text);
    column.cx = width;
    // LVM_INSERTCOLUMN answers the index the column got, which must be the one asked for.
    EXPECT_EQ(SendMessage(list, LVM_INSERTCOLUMN, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)),
              index);
  }

  void AddRow(const char* name, const char* amount, LPARAM data) {
    LVITEM item;
    item.mask = LVIF_TEXT | LVIF_PARAM;
    // Inserting at the current count appends the row.
    item.iItem = Count();
    item.pszText = const_cast<LPSTR>(name);
    item.lParam = data;
    const auto index = static_cast<WPARAM>(SendMessage(list, LVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&item)));
    item.iSubItem = 1;
    item.pszText = const_cast<LPSTR>(amount);
    // The second column's text goes on the index the insert answered, by LVM_SETITEMTEXT with
    // iSubItem 1.
    EXPECT_TRUE(SendMessage(list, LVM_SETITEMTEXT, index, reinterpret_cast<LPARAM>(&item)));
  }

  int Count() { return static_cast<int>(SendMessage(list, LVM_GETITEMCOUNT, 0, 0)); }

  std::string Text(int row, int column) {
    char buffer[64] = {};
    LVITEM item;
    item.iSubItem = column;
    item.pszText = buffer;
    item.cchTextMax = sizeof buffer;
    SendMessage(list, LVM_GETITEMTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return buffer;
  }

  Lines Names() {
    Lines names;
    for (int row = 0; row < Count(); ++row) names.push_back(Text(row, 0));
    return names;
  }

  UINT State(int row) {
    // An all-ones mask returns every state bit, check-box state image included.
    return static_cast<UINT>(SendMessage(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), ~LPARAM{0}));
  }

  // Row -1 applies the state to every row, as the selection test's clearing relies on.
  bool SetState(int row, UINT state, UINT mask) {
    LVITEM item;
    item.state = state;
    item.stateMask = mask;
    return SendMessage(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  }

  // A point inside the cell's label.
  LPARAM CellPoint(int row, int column, int part = LVIR_LABEL) {
    // LVM_GETSUBITEMRECT takes the column in top and the part in left; the answer's centre is
    // packed as a mouse lParam.
    RECT rect;
    rect.top = column;
    rect.left = part;
    SendMessage(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect));
    return MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
  }

  HWND parent = nullptr;
  HWND list = nullptr;
  Lines notes;
  bool refuseChanges = false;
};

TEST_F(ListViewControlTest, RowsHoldTextsDataAndColumns) {
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(Text(1, 0), "Albers");
  EXPECT_EQ(Text(1, 1), "3,00");
  // A column that does not exist reads as empty text.
  EXPECT_EQ(Text(1, 5), "");
  LVITEM item;
  item.mask = LVIF_PARAM;
  item.iItem = 2;
  ASSERT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
  EXPECT_EQ(item.lParam, 30);
  item.iSubItem = 2;  // no such column
  item.pszText = const_cast<LPSTR>("x");
  // Only columns 0 and 1 exist, so setting column 2's text fails.
  EXPECT_FALSE(SendMessage(list, LVM_SETITEMTEXT, 0, reinterpret_cast<LPARAM>(&item)));

  EXPECT_EQ(SendMessage(list, LVM_GETCOLUMNWIDTH, 1, 0), 80);
  EXPECT_TRUE(SendMessage(list, LVM_SETCOLUMNWIDTH, 1, 95));
  const auto header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
  char text[16] = {};
  HDITEM column;
  column.mask = HDI_TEXT | HDI_WIDTH;
  column.pszText = text;
  column.cchTextMax = sizeof text;
  ASSERT_TRUE(SendMessage(header, HDM_GETITEM, 1, reinterpret_cast<LPARAM>(&column)));
  EXPECT_STREQ(text, "Betrag");
  EXPECT_EQ(column.cxy, 95);

  EXPECT_TRUE(SendMessage(list, LVM_DELETEITEM, 0, 0));
  EXPECT_EQ(Names(), (Lines{"Albers", "Kruse"}));
  EXPECT_TRUE(SendMessage(list, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(Count(), 0);
  // After DELETEALLITEMS each remaining row is reported from the last index down, still with its
  // data.
  EXPECT_EQ(notes, (Lines{"DELETEITEM 0 data 10", "DELETEALLITEMS", "DELETEITEM 1 data 30", "DELETEITEM 0 data 20"}));

  AddRow("Wiese", "1,00", 40);
  // Both recordings are cleared so only the repaint after invalidation is compared: the header
  // draws its two titles, the list the one row left.
  qv::WindowRecording(list).Clear();
  qv::WindowRecording(header).Clear();
  InvalidateRect(header, nullptr, TRUE);
  UpdateWindow(list);
  UpdateWindow(header);
  EXPECT_EQ(qv::WindowRecording(header).Texts(), (Lines{"Name", "Betrag"}));
  EXPECT_EQ(qv::WindowRecording(list).Texts(), (Lines{"Wiese", "1,00"}));
}

TEST_F(ListViewControlTest, ClicksAndKeysNotifyTheParent) {
  struct Case {
    const char* what;
    std::function<void()> act;
    Lines expected;
  };
  const Case cases[] = {
      {"click a row",
       [&] { SendMessage(list, WM_LBUTTONDOWN, 0, CellPoint(1, 1)); },
       {"ITEMCHANGING 1 0>3 data 20", "ITEMCHANGED 1 0>3 data 20", "CLICK 1/1"}},
      {"click another row",
       [&] {
         SendMessage(list, WM_LBUTTONDOWN, 0, CellPoint(0, 0));
         notes.clear();
         SendMessage(list, WM_LBUTTONDOWN, 0, CellPoint(2, 0));
       },
       {"ITEMCHANGING 0 3>0 data 10", "ITEMCHANGED 0 3>0 data 10", "ITEMCHANGING 2 0>3 data 30",
        "ITEMCHANGED 2 0>3 data 30", "CLICK 2/0"}},
      {"double click",
       [&] { SendMessage(list, WM_LBUTTONDBLCLK, 0, CellPoint(2, 1)); },
       {"ITEMCHANGING 2 0>3 data 30", "ITEMCHANGED 2 0>3 data 30", "DBLCLK 2/1"}},
      {"click below the rows clears the selection",
       [&] {
         SetState(0, LVIS_SELECTED, LVIS_SELECTED);
         notes.clear();
         // x 20, y 190 lies below the three rows in column 0, hence "CLICK -1/0" after row 0 loses
         // its selection.
         SendMessage(list, WM_LBUTTONDOWN, 0, MAKELPARAM(20, 190));
       },
       {"ITEMCHANGING 0 2>0 data 10", "ITEMCHANGED 0 2>0 data 10", "CLICK -1/0"}},
      {"arrow down from the focused row",
       [&] {
         SetState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
         notes.clear();
         // LVN_KEYDOWN comes before the focus and selection move to the next row.
         SendMessage(list, WM_KEYDOWN, VK_DOWN, 0);
       },
       {"KEYDOWN 40", "ITEMCHANGING 0 3>0 data 10", "ITEMCHANGED 0 3>0 data 10", "ITEMCHANGING 1 0>3 data 20",
        "ITEMCHANGED 1 0>3 data 20"}},
      {"end key", [&] { SendMessage(list, WM_KEYDOWN, VK_END, 0); },
       {"KEYDOWN 35", "ITEMCHANGING 2 0>3 data 30", "ITEMCHANGED 2 0>3 data 30"}},
      {"other keys only reach the parent", [&] { SendMessage(list, WM_KEYDOWN, VK_F2, 0); }, {"KEYDOWN 113"}},
      {"header click",
       [&] {
         const auto header = reinterpret_cast<HWND>(SendMessage(list, LVM_GETHEADER, 0, 0));
         RECT rect;
         SendMessage(header, HDM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
         SendMessage(header, WM_LBUTTONDOWN, 0, MAKELPARAM(rect.left + 5, 5));
       },
       {"COLUMNCLICK 1"}},
      {"a refused change leaves the row as it was",
       [&] {
         refuseChanges = true;
         SendMessage(list, WM_LBUTTONDOWN, 0, CellPoint(1, 0));
         refuseChanges = false;
         // A refused change sends no ITEMCHANGED and leaves row 1 at state 0, yet the click is
         // still reported.
         EXPECT_EQ(State(1), 0U);
       },
       {"ITEMCHANGING 1 0>3 data 20", "CLICK 1/0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a new list, so states from one case do not carry into the next.
    MakeList(0);
    c.act();
    EXPECT_EQ(notes, c.expected);
  }
}

TEST_F(ListViewControlTest, CheckBoxesToggleOnClickAndSpaceButNotOnTheSecondPressOfADoubleClick) {
  MakeList(LVS_EX_CHECKBOXES);
  // INDEXTOSTATEIMAGEMASK puts the image index from bit 12 up, so clear is 4096 and set 8192, as
  // in the notes.
  const UINT clear = INDEXTOSTATEIMAGEMASK(1);
  const UINT set = INDEXTOSTATEIMAGEMASK(2);
  EXPECT_EQ(State(1), clear);
  SendMessage(list, WM_LBUTTONDOWN, 0, CellPoint(1, 0, LVIR_ICON));
  EXPECT_EQ(State(1) & LVIS_STATEIMAGEMASK, set);
  // The double click's second press on the box does not toggle it back, though DBLCLK is still
  // sent.
  SendMessage(list, WM_LBUTTONDBLCLK, 0, CellPoint(1, 0, LVIR_ICON));
  EXPECT_EQ(State(1) & LVIS_STATEIMAGEMASK, set);
  EXPECT_EQ(notes, (Lines{"ITEMCHANGING 1 4096>8192 data 20", "ITEMCHANGED 1 4096>8192 data 20", "CLICK 1/0",
                          "DBLCLK 1/0"}));
  SetState(1, LVIS_FOCUSED, LVIS_FOCUSED);
  // Space toggles the check box of the focused row.
  SendMessage(list, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(State(1) & LVIS_STATEIMAGEMASK, clear);
}

TEST_F(ListViewControlTest, SelectionAndFocusStayWithOneRowEach) {
  EXPECT_TRUE(SetState(0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_TRUE(SetState(2, LVIS_SELECTED, LVIS_SELECTED));  // single selection: row 0 lets go
  EXPECT_EQ(State(0), UINT{LVIS_FOCUSED});
  EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 0);
  // Searching after row 2 finds no other selected row.
  EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, 2, LVNI_SELECTED), -1);
  EXPECT_TRUE(SetState(1, LVIS_FOCUSED, LVIS_FOCUSED));
  // Focus moving to row 1 takes row 0's focus, and row 0 had already lost its selection.
  EXPECT_EQ(State(0), 0U);
  EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_TRUE(SetState(-1, 0, LVIS_SELECTED));
  EXPECT_EQ(SendMessage(list, LVM_GETSELECTEDCOUNT, 0, 0), 0);
  // Row 3 does not exist, so setting its state fails.
  EXPECT_FALSE(SetState(3, LVIS_SELECTED, LVIS_SELECTED));
}

// Only the hundreds are compared, so 201 and 202 are equal; direction comes from wParam. Example:
// 201 against 101 with direction 1 gives 1*(2-1) = 1.
int CompareData(LPARAM first, LPARAM second, LPARAM direction) {
  return static_cast<int>(direction) * (static_cast<int>(first / 100) - static_cast<int>(second / 100));
}

TEST_F(ListViewControlTest, SortingOrdersRowsByTheCallbackAndKeepsEqualRowsInOrder) {
  SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
  AddRow("b1", "", 201);
  AddRow("a1", "", 101);
  AddRow("b2", "", 202);
  AddRow("a2", "", 102);
  SetState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Equal rows keep their order (b1 before b2), and the selected, focused row b2 ends at index 3.
  EXPECT_TRUE(SendMessage(list, LVM_SORTITEMS, 1, reinterpret_cast<LPARAM>(&CompareData)));
  EXPECT_EQ(Names(), (Lines{"a1", "a2", "b1", "b2"}));
  EXPECT_EQ(SendMessage(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED | LVNI_FOCUSED), 3);
  // Direction -1 reverses the groups, while equal rows still keep their order.
  EXPECT_TRUE(SendMessage(list, LVM_SORTITEMS, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&CompareData)));
  EXPECT_EQ(Names(), (Lines{"b1", "b2", "a1", "a2"}));
  EXPECT_EQ(Text(1, 0), "b2");
}

TEST_F(ListViewControlTest, RowsThatDoNotFitBringAVerticalBarThatScrollsThem) {
  for (int i = 0; i < 40; ++i) AddRow("Zeile", "0,00", 100 + i);
  Pump(parent);
  ASSERT_TRUE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(list, SB_VERT, &info);
  // nMax is the last row and nPage the rows that fit, so one scroll unit is one row.
  EXPECT_EQ(info.nMax, Count() - 1);
  const int rows = static_cast<int>(info.nPage);
  EXPECT_GT(rows, 5);
  RECT rect;
  GetWindowRect(list, &rect);
  const qv::ScrollBarParts parts = qv::ScrollBarPartsOf(list, SB_VERT);
  // The part rectangles are offsets from the window's corner, so adding the window's screen
  // position gives a screen point on the down arrow.
  const POINT arrow{rect.left + (parts.moreArrow.left + parts.moreArrow.right) / 2, rect.top + parts.moreArrow.top + 2};
  qv::input::MouseButton(VK_LBUTTON, true, arrow);
  qv::input::MouseButton(VK_LBUTTON, false, arrow);
  Pump(parent);
  // One click on the arrow scrolls one row.
  EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 1);
  const POINT thumb{arrow.x, rect.top + (parts.thumb.top + parts.thumb.bottom) / 2};
  qv::input::MoveMouse(thumb);
  qv::input::MouseButton(VK_LBUTTON, true, thumb);
  // Dragging the thumb down to the arrow's top goes past the end, so the top row clamps at Count()
  // - rows.
  qv::input::MoveMouse({thumb.x, rect.top + parts.moreArrow.top});
  qv::input::MouseButton(VK_LBUTTON, false, {thumb.x, rect.top + parts.moreArrow.top});
  Pump(parent);
  EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), Count() - rows);
  // Presses on the bar must not select rows, so the last note, if any, is not an ITEMCHANGED.
  EXPECT_TRUE(notes.empty() || notes.back().rfind("ITEMCHANGED", 0) != 0);  // no press reached the rows

  SendMessage(list, LVM_DELETEALLITEMS, 0, 0);
  AddRow("Meyer", "12,50", 10);
  Pump(parent);
  // Once the one row fits again, the bar goes and the top row returns to 0.
  EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
  EXPECT_EQ(SendMessage(list, LVM_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ListViewControlTest, ANoScrollListShowsNoBar) {
  // LVS_NOSCROLL is added after creation, and forty more rows still bring no bar.
  SetWindowLong(list, GWL_STYLE, GetWindowLong(list, GWL_STYLE) | LVS_NOSCROLL);
  for (int i = 0; i < 40; ++i) AddRow("Zeile", "0,00", 100 + i);
  Pump(parent);
  EXPECT_FALSE(GetWindowLong(list, GWL_STYLE) & WS_VSCROLL);
}

}  // namespace

namespace {

// Column 0 holds check box, image and label; column 1 shows an image only with
// LVS_EX_SUBITEMIMAGES. Hits, rectangles and the drawn icons follow.
TEST_F(ListViewControlTest, CellImagesComeFromTheSmallImageListAndAreHitApartFromTheLabel) {
  const HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR, 2, 0);
  const HICON first = LoadIcon(nullptr, IDI_APPLICATION);
  const HICON second = LoadIcon(nullptr, IDI_QUESTION);
  // The two icons take indices 0 and 1, which the cells below use as their images.
  EXPECT_EQ(ImageList_AddIcon(images, first), 0);
  EXPECT_EQ(ImageList_AddIcon(images, second), 1);
  for (const DWORD extended : {DWORD{LVS_EX_CHECKBOXES}, DWORD{LVS_EX_CHECKBOXES | LVS_EX_SUBITEMIMAGES}}) {
    const bool subItemImages = extended & LVS_EX_SUBITEMIMAGES;
    SCOPED_TRACE(subItemImages);
    MakeList(extended);
    // Each pass has a new list, so there is no previous image list and 0 comes back.
    EXPECT_EQ(SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images)), 0);
    for (const int column : {0, 1}) {
      LVITEM item;
      item.mask = LVIF_IMAGE;
      item.iItem = 1;
      item.iSubItem = column;
      item.iImage = column;
      EXPECT_TRUE(SendMessage(list, LVM_SETITEM, 0, reinterpret_cast<LPARAM>(&item)));
      // Overwriting with 9 shows that LVM_GETITEM reads the stored image back, for column 1 as
      // well even without LVS_EX_SUBITEMIMAGES.
      item.iImage = 9;
      EXPECT_TRUE(SendMessage(list, LVM_GETITEM, 0, reinterpret_cast<LPARAM>(&item)));
      EXPECT_EQ(item.iImage, column);
    }
    // left holds LVIR_ICON and top column 0 for the request, as in CellPoint.
    RECT icon{LVIR_ICON, 0, 0, 0};
    SendMessage(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&icon));
    RECT label{LVIR_LABEL, 0, 0, 0};
    SendMessage(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&label));
    EXPECT_EQ(icon.left, 16);  // after the check box
    EXPECT_EQ(icon.right, 32);
    EXPECT_EQ(label.left, 32);

    struct Hit {
      int column;
      int part;
      UINT flags;
    };
    // Without LVS_EX_SUBITEMIMAGES the icon area of column 1 counts as label.
    const UINT subItemFlags = subItemImages ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    for (const Hit& hit : {Hit{0, LVIR_BOUNDS, LVHT_ONITEMSTATEICON}, Hit{0, LVIR_ICON, LVHT_ONITEMICON},
                           Hit{0, LVIR_LABEL, LVHT_ONITEMLABEL}, Hit{1, LVIR_ICON, subItemFlags},
                           Hit{1, LVIR_LABEL, LVHT_ONITEMLABEL}}) {
      RECT rect{hit.part, hit.column, 0, 0};
      SendMessage(list, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
      LVHITTESTINFO info;
      // Two pixels inside the left edge of each part; for LVIR_BOUNDS of column 0 that lands on
      // the check box.
      info.pt = {rect.left + 2, (rect.top + rect.bottom) / 2};
      EXPECT_EQ(SendMessage(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&info)), 1);
      EXPECT_EQ(info.iSubItem, hit.column);
      EXPECT_EQ(info.flags, hit.flags) << hit.column << "/" << hit.part;
    }

    qv::WindowRecording(list).Clear();
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    std::vector<HANDLE> drawn;
    for (const qv::DrawCall& call : qv::WindowRecording(list).Calls())
      if (call.kind == qv::DrawCall::Kind::Icon) drawn.push_back(call.object);
    // Column 0's icon is drawn in both passes; column 1's only with LVS_EX_SUBITEMIMAGES.
    EXPECT_EQ(drawn, subItemImages ? (std::vector<HANDLE>{first, second}) : (std::vector<HANDLE>{first}));
    // The list shares nothing, so it destroys its image list with itself: give it back.
    SendMessage(list, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
  }
  ImageList_Destroy(images);
}

}  // namespace
