/*
 * Tests how the table builds each cell's style from the record buffer and the column's control.
 * The fixture fills two identical records with fields 101 to 105 and opens one column for each:
 * enabled, WS_DISABLED, ES_READONLY, one of width 9 captioned hidden, and one captioned failing.
 * Cell asks ComposeStyle for a single cell, so the buffer's access answers and its failing field
 * are consulted when the style is composed.
 */
#include "controls/tests/TableTest.h"
#include "platform/win32/GdiObjects.h"

namespace {

using qv::test::ColumnSpec;
using qv::test::FakeBuffer;
using qv::test::TableTest;

constexpr DWORD kColumnStyle = WS_CHILD | WS_VISIBLE;

class CellLoadTest : public TableTest {
 protected:
  void SetUp() override {
    TableTest::SetUp();
    buffer.AddRecord({{101, "a"}, {102, "b"}, {103, "c"}, {104, "d"}, {105, "e"}});
    buffer.AddRecord({{101, "a"}, {102, "b"}, {103, "c"}, {104, "d"}, {105, "e"}});
    Open({{101, "enabled"},
          {102, "disabled", 80, "EDIT", kColumnStyle | WS_DISABLED},
          {103, "read-only", 80, "EDIT", kColumnStyle | ES_READONLY},
          {104, "hidden", 9},
          {105, "failing"}});
    Table().SetRecordBuffer(&buffer);
  }
  CGXStyle Cell(ROWCOL row, ROWCOL col) {
    CGXStyle style;
    Table().ComposeStyle(row, col, style);
    return style;
  }
  FakeBuffer buffer;
};

// Access 1 makes every column read-only and access 0 none. Access -1 leaves it to the control, so
// only the WS_DISABLED and ES_READONLY columns are read-only. Each read-only cell is painted
// COLOR_3DLIGHT.
TEST_F(CellLoadTest, AccessAnswerAndControlStateDecideReadOnly) {
  struct Case {
    int access;
    std::vector<bool> readOnly;  // enabled, disabled, ES_READONLY
  };
  const Case cases[] = {{1, {true, true, true}}, {0, {false, false, false}}, {-1, {false, true, true}}};
  for (const Case& c : cases) {
    for (int32_t id : {101, 102, 103}) buffer.access[id] = c.access;
    for (ROWCOL col = 1; col <= 3; ++col) {
      const CGXStyle style = Cell(1, col);
      EXPECT_EQ(!style.GetEnabled(), c.readOnly[static_cast<size_t>(col - 1)]) << c.access << " " << col;
      if (!style.GetEnabled()) {
        EXPECT_EQ(style.GetInterior(), ::GetSysColor(COLOR_3DLIGHT));
      }
    }
  }
}

// With column 101 read-only, row 2's cell is refused both by the call and by a click, and the
// current cell stays at 1,1.
TEST_F(CellLoadTest, ReadOnlyCellsNeverBecomeCurrent) {
  buffer.access[101] = 1;
  EXPECT_FALSE(Table().SetCurrentCell(2, 1));
  Click(2, 1);
  EXPECT_EQ(Current(), "1,1");
}

// A failing read shows "<NULL>" and disables the cell. The hidden column reads nothing from the
// buffer. A column without a control shows "NO CONTROL".
TEST_F(CellLoadTest, FailingHiddenAndControlLessCells) {
  buffer.failingField = 105;
  const CGXStyle failing = Cell(1, 5);
  EXPECT_EQ(failing.GetValue(), "<NULL>");
  EXPECT_FALSE(failing.GetEnabled());

  buffer.reads.clear();
  const CGXStyle hidden = Cell(1, 4);
  EXPECT_EQ(hidden.GetValue(), "");
  EXPECT_FALSE(hidden.GetEnabled());
  EXPECT_TRUE(buffer.reads.empty());

  Table().GetColumnSlot(1)->control = nullptr;
  EXPECT_EQ(Cell(1, 1).GetValue(), "NO CONTROL");
}

// The fill is cut at 80 characters, and a column without a fill gets no tooltip attribute.
TEST_F(CellLoadTest, AToolTipTextIsReadWithinItsEightyBytes) {
  Column(101).toolTipFill = 'T';
  EXPECT_EQ(Cell(1, 1).userAttributes[kGXUserAttrToolTip], std::string(80, 'T').c_str());
  EXPECT_EQ(Cell(1, 2).userAttributes.count(kGXUserAttrToolTip), 0u);
}

// Rows 1 and 2 hold the two records, so row 3 is the append row and shows nothing; row 0 shows the
// captions.
TEST_F(CellLoadTest, TheAppendRowIsEmptyAndHeadersShowCaptions) {
  EXPECT_EQ(Cell(3, 1).GetValue(), "");
  EXPECT_EQ(Cell(0, 2).GetValue(), "disabled");
  EXPECT_EQ(Cell(2, 1).GetValue(), "a");
}

}  // namespace
