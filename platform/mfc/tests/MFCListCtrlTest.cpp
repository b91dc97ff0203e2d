/*
 * Tests the sorting list control in report view. A header click sorts the rows and shows a sort
 * mark, and Shift adds a column only once multiple sort is enabled. Rows keep their data, checks
 * and states, and painting takes colour and font from per-cell virtuals. SetUp builds four rows
 * whose item data is their row number plus one. TextList's compare finds rows by that data and
 * compares cell texts, so sorting depends on the data staying unique. The parent records the
 * column-click notifications the list passes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/GdiObject.h"
#include "platform/mfc/MFCListCtrl.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/Input.h"
#include "platform/win32/Paint.h"

namespace {

using Lines = std::vector<std::string>;

constexpr UINT kListId = 12;

// Records the column clicks it hears of.
class Parent : public CWnd {
 public:
  using CWnd::Create;
  // A visible popup that owns the list, so notifications from kListId reach OnColumnClick.
  BOOL Create() { return CreateEx(0, "Plain", "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0); }
  Lines clicks;

 protected:
  afx_msg void OnColumnClick(NMHDR* header, LRESULT*) {
    clicks.push_back("column " + std::to_string(reinterpret_cast<NMLISTVIEW*>(header)->iSubItem));
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Parent, CWnd)
  ON_NOTIFY(LVN_COLUMNCLICK, kListId, &Parent::OnColumnClick)
END_MESSAGE_MAP()

constexpr COLORREF kRed = RGB(200, 0, 0);

// Rows carry their row number as item data; cells compare as texts. The cell in row 1,
// column 1 is red; the row with the data boldData has the font bold.
class TextList : public CMFCListCtrl {
 public:
  int OnCompareItems(LPARAM first, LPARAM second, int column) override {
    // Sorting passes item data, not row numbers, so each value is turned back into the row it
    // currently sits in before the texts are compared.
    return GetItemText(Row(first), column).Compare(GetItemText(Row(second), column));
  }
  COLORREF OnGetCellTextColor(int row, int column) override {
    return row == 1 && column == 1 ? kRed : CMFCListCtrl::OnGetCellTextColor(row, column);
  }
  // Returning null for every other row leaves those rows in the list's own font.
  HFONT OnGetCellFont(int, int, DWORD data) override { return data == boldData ? bold : nullptr; }

  HFONT bold = nullptr;
  DWORD boldData = 0;

 private:
  // Linear search for the row that holds this data; returns -1 if no row does.
  int Row(LPARAM data) {
    for (int row = 0; row < GetItemCount(); ++row)
      if (static_cast<LPARAM>(GetItemData(row)) == data) return row;
    return -1;
  }
};

class MFCListCtrlTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    qv::RegisterListViewControl();
    ASSERT_TRUE(parent.Create());
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(0, 0, 300, 200), &parent,
                            kListId));
    list.InsertColumn(0, "Flur", LVCFMT_LEFT, 60);
    list.InsertColumn(1, "Flurst\xFC" "ck", LVCFMT_RIGHT, 80);
    // The district column has two A rows, which gives the stable-order check a tie. Parcel numbers
    // are compared as text.
    const char* rows[][2] = {{"B", "12"}, {"A", "30"}, {"C", "21"}, {"A", "11"}};
    for (const auto& [district, parcel] : rows) {
      const int row = list.InsertItem(list.GetItemCount(), district);
      list.SetItemText(row, 1, parcel);
      // Data 1 to 4 in insertion order lets the compare function find rows after they move.
      list.SetItemData(row, static_cast<DWORD_PTR>(row + 1));
    }
  }

  Lines Column(int column) {
    Lines texts;
    for (int row = 0; row < list.GetItemCount(); ++row) texts.push_back(std::string(std::string_view(list.GetItemText(row, column))));
    return texts;
  }

  // The header's sort mark of each column: "^" ascending, "v" descending, "-" none.
  std::string Marks() {
    std::string marks;
    for (int column = 0; column < list.GetHeaderCtrl().GetItemCount(); ++column) {
      HDITEM item;
      item.mask = HDI_FORMAT;
      list.GetHeaderCtrl().GetItem(column, &item);
      marks += (item.fmt & HDF_SORTUP) ? '^' : (item.fmt & HDF_SORTDOWN) ? 'v' : '-';
    }
    return marks;
  }

  void ClickHeader(int column) {
    CRect rect;
    list.GetHeaderCtrl().GetItemRect(column, &rect);
    // Sends the button-down straight to the header, 3 pixels inside the column's left edge.
    list.GetHeaderCtrl().SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(rect.left + 3, 3));
  }

  Parent parent;
  TextList list;
};

TEST_F(MFCListCtrlTest, HeaderClicksSortByTheColumnAndTurnItRound) {
  ASSERT_NE(list.GetHeaderCtrl().GetSafeHwnd(), nullptr);
  ClickHeader(1);
  EXPECT_EQ(Column(1), (Lines{"11", "12", "21", "30"}));
  EXPECT_EQ(Marks(), "-^");
  ClickHeader(1);
  EXPECT_EQ(Column(1), (Lines{"30", "21", "12", "11"}));
  EXPECT_EQ(Marks(), "-v");
  ClickHeader(0);
  // Equal districts keep the order they had.
  EXPECT_EQ(Column(0), (Lines{"A", "A", "B", "C"}));
  // The descending parcel sort had put A 30 above A 11, and sorting by district keeps that order:
  // A 30, A 11, B 12, C 21.
  EXPECT_EQ(Column(1), (Lines{"30", "11", "12", "21"}));
  EXPECT_EQ(Marks(), "^-");
  // The parent hears every header click, along with the column clicked.
  EXPECT_EQ(parent.clicks, (Lines{"column 1", "column 1", "column 0"}));
}

TEST_F(MFCListCtrlTest, ShiftAddsAColumnOnlyWithMultipleSort) {
  ClickHeader(0);
  qv::input::KeyDown(VK_SHIFT);
  Pump();
  // Shift is held from here on, but without EnableMultipleSort the click still replaces the sort
  // on column 0.
  ClickHeader(1);
  EXPECT_EQ(Marks(), "-^");  // multiple sort is off: the click replaced the sort
  list.EnableMultipleSort();
  ClickHeader(0);
  EXPECT_EQ(Marks(), "^^");
  ClickHeader(0);
  EXPECT_EQ(Marks(), "v^");
  // GetSortColumn still answers 1, although column 0 was clicked last.
  EXPECT_EQ(list.GetHeaderCtrl().GetSortColumn(), 1);
  qv::input::KeyUp(VK_SHIFT);
  Pump();
  // Without Shift, clicking column 1 again drops column 0 from the sort and turns column 1 round.
  ClickHeader(1);
  EXPECT_EQ(Marks(), "-v");
  // Sort(-1) removes every mark and leaves no sort column.
  list.Sort(-1);
  EXPECT_EQ(Marks(), "--");
  EXPECT_EQ(list.GetHeaderCtrl().GetSortColumn(), -1);
}

TEST_F(MFCListCtrlTest, RowsKeepTheirDataStatesAndLongTexts) {
  const std::string longText(700, 'x');
  EXPECT_TRUE(list.SetItemText(2, 1, longText.c_str()));
  // All 700 characters are stored and read back whole.
  EXPECT_EQ(std::string(std::string_view(list.GetItemText(2, 1))), longText);
  EXPECT_EQ(list.GetItemData(3), 4U);
  // A row that does not exist gives an empty text.
  EXPECT_EQ(list.GetItemText(9, 0), "");

  list.SetExtendedStyle(LVS_EX_CHECKBOXES);
  EXPECT_FALSE(list.GetCheck(1));
  EXPECT_TRUE(list.SetCheck(1));
  EXPECT_TRUE(list.GetCheck(1));

  EXPECT_TRUE(list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 2);
  EXPECT_EQ(list.GetSelectedCount(), 1U);
  EXPECT_TRUE(list.DeleteItem(0));
  // Deleting row 0 moves the selected and focused row 2 up to row 1, and it keeps both states.
  EXPECT_EQ(list.GetNextItem(-1, LVNI_FOCUSED), 1);
  EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), UINT{LVIS_SELECTED});

  LVHITTESTINFO hit;
  CRect cell;
  ASSERT_TRUE(list.GetSubItemRect(1, 1, LVIR_LABEL, cell));
  // The centre of the label rectangle of row 1, column 1 must hit that same cell.
  hit.pt = {(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
  EXPECT_EQ(list.SubItemHitTest(&hit), 1);
  EXPECT_EQ(hit.iSubItem, 1);
  EXPECT_EQ(hit.flags, LVHT_ONITEMLABEL);

  // A short list shows the rows from the one brought into view.
  list.MoveWindow(CRect(0, 0, 300, 3 * cell.Height()));
  EXPECT_TRUE(list.EnsureVisible(2, FALSE));
  // Row 2 is scrolled to the top, and EnsureVisible for row 3 then answers false.
  EXPECT_EQ(list.SendMessage(LVM_GETTOPINDEX), 2);
  EXPECT_FALSE(list.EnsureVisible(3, FALSE));
}

TEST_F(MFCListCtrlTest, CellsAreDrawnInTheColoursAndFontsTheVirtualsGive) {
  LOGFONT bold;
  bold.lfHeight = -12;
  bold.lfWeight = FW_BOLD;
  CFont font;
  ASSERT_TRUE(font.CreateFontIndirect(&bold));
  list.bold = font;
  list.boldData = 1;  // row 0
  qv::WindowRecording(list).Clear();
  // The recording was cleared first, so only the text calls of this repaint are collected.
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  Lines cells;
  for (const qv::DrawCall& call : qv::WindowRecording(list).Calls()) {
    if (call.kind != qv::DrawCall::Kind::Text) continue;
    // Each drawn text is tagged red or bold from the colour and font it was drawn with.
    cells.push_back(call.text + (call.colour == kRed ? " red" : "") + (call.font.lfWeight == FW_BOLD ? " bold" : ""));
    if (call.colour != kRed) {
      EXPECT_EQ(call.colour, list.GetTextColor()) << call.text;
    }
  }
  // In row order, both cells of row 0 (data 1) are bold, and the second cell of row 1 is red.
  EXPECT_EQ(cells, (Lines{"B bold", "12 bold", "A", "30 red", "C", "21", "A", "11"}));
}

}  // namespace
