/*
 * Tests of row handling in the table: deleting, sorting by header clicks, reloading, and the
 * right-click and double-click paths, plus layout text, many equal captions, design mode and a
 * buffer that outlives its table. OpenWith rebuilds the form around a fresh buffer each time, with
 * the names in column 101 and their position from 1 as text in column 102, so the texts of column
 * 2 show which record a row holds. Unsorted, row n holds record n-1; a sort keeps its mapping in
 * RowOrder.
 */
#include "controls/tests/TableTest.h"
#include "platform/win32/WindowPosition.h"

namespace {

using qv::test::ColumnSpec;
using qv::test::FakeBuffer;
using qv::test::TableTest;

using Texts = std::vector<std::string>;

class TableRowsTest : public TableTest {
 protected:
  // Records with the texts in column 101 and the numbers 1, 2, ... in column 102.
  void OpenWith(std::initializer_list<const char*> names, uint32_t capabilities = 0xF) {
    // Destroys any earlier form so a test can reopen with other records or capabilities.
    if (form.GetSafeHwnd()) form.DestroyWindow();
    buffer = std::make_unique<FakeBuffer>(capabilities);
    int number = 1;
    for (const char* name : names) buffer->AddRecord({{101, name}, {102, CString(std::to_string(number++).c_str())}});
    Open({{101, "Name"}, {102, "Nr"}});
    Table().SetRecordBuffer(buffer.get());
    ::SetFocus(Table().m_hWnd);
    Pump();
    TakeLog();
  }
  // The key goes through ProcessKeys directly, not through the message queue.
  void PressDelete() { Table().ProcessKeys(&Table(), WM_KEYDOWN, VK_DELETE, 1, 0); }
  std::vector<std::string> Deletes() {
    std::vector<std::string> kept;
    for (const std::string& line : TakeLog())
      if (line.starts_with("DeleteRecord")) kept.push_back(line);
    return kept;
  }
  std::unique_ptr<FakeBuffer> buffer;
};

// Rows 2 and 5 hold records 1 and 4. Record 4 is deleted first so that removing record 1 cannot
// renumber it. With only kCanEdit, no delete is asked for.
TEST_F(TableRowsTest, DeletingRowsAsksForTheLargestRecordFirstAndOnlyWithTheCapability) {
  OpenWith({"a", "b", "c", "d", "e"});
  Click(2, 0);
  ClickWith(VK_CONTROL, 5, 0);
  PressDelete();
  EXPECT_EQ(Deletes(), (Texts{"DeleteRecord(4)", "DeleteRecord(1)"}));
  EXPECT_TRUE(Table().TestUIFlags(kUIModified));

  OpenWith({"a", "b", "c"}, CUIRecordBuffer::kCanEdit);
  Click(2, 0);
  PressDelete();
  EXPECT_TRUE(Deletes().empty());
}

// Sorting E C A D B gives A B C D E. Deleting rows 2 and 3 removes B (record 4) and C (record 1),
// leaving E, A and D as records 1, 2 and 3 counted from 1, so the rows A, D, E map to {0, 2, 3,
// 1}.
TEST_F(TableRowsTest, DeletingSortedRowsKeepsEveryOtherRowOnItsRecord) {
  OpenWith({"E", "C", "A", "D", "B"});
  Click(0, 1);
  ASSERT_EQ(ColumnTexts(1), (Texts{"A", "B", "C", "D", "E"}));
  Click(2, 0);
  ClickWith(VK_CONTROL, 3, 0);
  PressDelete();
  EXPECT_EQ(ColumnTexts(1), (Texts{"A", "D", "E"}));
  EXPECT_EQ(Table().RowOrder(), (std::vector<int32_t>{0, 2, 3, 1}));
}

// Refusing record 4 keeps B while C goes. After that delete, B has moved down to record 3, which
// the second refusal names.
TEST_F(TableRowsTest, ARefusedDeleteLeavesItsRecordInPlace) {
  OpenWith({"E", "C", "A", "D", "B"});
  buffer->refusedDelete = 4;  // B
  Click(0, 1);
  Click(2, 0);
  ClickWith(VK_CONTROL, 3, 0);
  PressDelete();
  EXPECT_EQ(ColumnTexts(1), (Texts{"A", "B", "D", "E"}));
  // Only a successful delete marks the table modified.
  Table().ClearUIFlags(kUIModified);
  buffer->refusedDelete = 3;  // B, now record 3
  Click(2, 0);
  PressDelete();
  EXPECT_EQ(ColumnTexts(1), (Texts{"A", "B", "D", "E"}));
  EXPECT_FALSE(Table().TestUIFlags(kUIModified));
}

// The first click orders A, B, B with the tie in record order, giving numbers 2, 1, 3. The same
// header again reverses the rows to 3, 1, 2, and another header sorts anew. Once record 0's number
// is 9, a Ctrl-click adds column 2 as a second key: A 2, B 3, B 9.
TEST_F(TableRowsTest, HeaderClicksSortReverseSortAnewAndCtrlAddsAColumn) {
  OpenWith({"B", "A", "B"});
  Click(0, 1);
  EXPECT_EQ(ColumnTexts(2), (Texts{"2", "1", "3"}));
  Click(0, 1);
  EXPECT_EQ(ColumnTexts(2), (Texts{"3", "1", "2"}));
  Click(0, 2);
  EXPECT_EQ(ColumnTexts(2), (Texts{"1", "2", "3"}));
  buffer->records[0][102] = "9";
  Click(0, 1);
  ClickWith(VK_CONTROL, 0, 2);
  EXPECT_EQ(ColumnTexts(2), (Texts{"2", "3", "9"}));
  EXPECT_EQ(Table().GetLastSortColumns(), (std::vector<ROWCOL>{1, 2}));
}

// 510 x's and a blank make 511 characters, which is still allowed. 511 y's and a blank reach 512,
// which raises the error and leaves the rows unchanged.
TEST_F(TableRowsTest, SortKeysStopBelow512CharactersAndAFailedSortIsNotRemembered) {
  OpenWith({"b", "a"});
  buffer->records[0][102] = CString(std::string(510, 'x').c_str());  // 510 and a blank
  Click(0, 2);
  EXPECT_TRUE(box.calls.empty());
  EXPECT_EQ(ColumnTexts(1), (Texts{"a", "b"}));

  Click(0, 1);
  buffer->records[1][102] = CString(std::string(511, 'y').c_str());
  Click(0, 2);
  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].kind, MSG_ERROR);
  EXPECT_EQ(box.calls[0].text, "Sortkey has too much characters!");
  EXPECT_EQ(ColumnTexts(1), (Texts{"a", "b"}));

  // Column 2 now orders the x's before "z", so b comes first.
  buffer->records[1][102] = "z";
  Click(0, 2);  // sorts by column 2, not a reversal of the order by column 1
  EXPECT_EQ(ColumnTexts(1), (Texts{"b", "a"}));
}

TEST_F(TableRowsTest, SortingIsAnOrderWithUmlautsWrittenOutAndTheRecordBreakingTies) {
  OpenWith({"Mz", "M\xFCller", "M*", "Mueller", "Muller"});
  Click(0, 1);
  EXPECT_EQ(ColumnTexts(1), (Texts{"M*", "M\xFCller", "Mueller", "Muller", "Mz"}));
}

// Each read moves the fixture's clock by 50 ms. Three records stay below 200 ms. Six records pass
// it, so the status appears and the Escape pressed beforehand brings up the question.
TEST_F(TableRowsTest, ALongSortShowsItsStatusAfter200MsAndEscapeAsksToAbort) {
  // 3 reads of 50 ms: no status.
  OpenWith({"c", "b", "a"});
  buffer->clock = &clock;
  buffer->readMs = 50;
  Click(0, 1);
  EXPECT_TRUE(status.calls.empty());
  EXPECT_EQ(ColumnTexts(1), (Texts{"a", "b", "c"}));

  for (const int reply : {0, 1}) {  // "&Ja" aborts, "&Nein" goes on
    OpenWith({"f", "e", "d", "c", "b", "a"});
    buffer->clock = &clock;
    buffer->readMs = 50;
    box.calls.clear();
    status.calls.clear();
    box.reply = reply;
    qv::input::PressKey(VK_ESCAPE);
    Table().SortRows({1});
    ASSERT_FALSE(status.calls.empty());
    EXPECT_EQ(status.calls[0].text, "Sortiere ...");
    ASSERT_EQ(box.calls.size(), 1u);
    EXPECT_EQ(box.calls[0].kind, MSG_QUESTION);
    EXPECT_EQ(box.calls[0].text, "Soll die Sortierung beendet werden ?");
    EXPECT_EQ(ColumnTexts(1), reply == 0 ? (Texts{"f", "e", "d", "c", "b", "a"}) : (Texts{"a", "b", "c", "d", "e", "f"}));
  }
}

// After Reset, the rows show the records in their own order again, nothing is selected and 1,1 is
// current.
TEST_F(TableRowsTest, ReloadForgetsOrderSortSelectionAndCurrentCell) {
  OpenWith({"b", "a", "c"});
  Click(0, 1);
  Click(3, 2);
  ASSERT_FALSE(Table().RowOrder().empty());
  ASSERT_FALSE(Table().GetSelection().empty());
  buffer->Reset();
  EXPECT_TRUE(Table().RowOrder().empty());
  EXPECT_TRUE(Table().GetLastSortColumns().empty());
  EXPECT_TRUE(Table().GetSelection().empty());
  EXPECT_EQ(Current(), "1,1");
  EXPECT_EQ(ColumnTexts(1), (Texts{"b", "a", "c"}));
}

// Row 2, column 2 reaches the buffer as record 1 and field 102. Only the answer 0 lets the
// control's own WM_CONTEXTMENU follow at the click's screen point.
TEST_F(TableRowsTest, RightClickGoesToTheBufferAndOnlyItsZeroOpensTheControlsMenu) {
  OpenWith({"a", "b"});
  buffer->access[102] = 1;
  for (const int answer : {0, 1}) {
    buffer->rightClickAnswer = answer;
    Click(2, 2, VK_RBUTTON);
    POINT screen = At(2, 2);
    ::ClientToScreen(Table().m_hWnd, &screen);
    Texts expected{"OnCellRightClick(1,102)"};
    if (answer == 0) expected.push_back("WM_CONTEXTMENU own " + std::to_string(screen.x) + "," + std::to_string(screen.y));
    Texts seen;
    for (const std::string& line : TakeLog())
      if (line.starts_with("OnCell") || line.starts_with("WM_")) seen.push_back(line);
    EXPECT_EQ(seen, expected) << answer;
  }
}

// A double click on the editable cell goes to its control. One on row 3, the append row after two
// records, reaches the buffer as record 2. One on a header sorts.
TEST_F(TableRowsTest, DoubleClicksGoToTheControlTheBufferOrTheSort) {
  OpenWith({"b", "a"});
  const auto doubleClick = [&](ROWCOL row, ROWCOL col) {
    const POINT point = At(row, col);
    Table().SendMessage(WM_LBUTTONDBLCLK, 0, MAKELPARAM(point.x, point.y));
    Pump();
    Texts seen;
    for (const std::string& line : TakeLog())
      if (line.starts_with("OnCell") || line.starts_with("WM_")) seen.push_back(line);
    return seen;
  };
  EXPECT_EQ(doubleClick(2, 1), Texts{"WM_LBUTTONDBLCLK 101"});
  EXPECT_EQ(doubleClick(3, 2), Texts{"OnCellDoubleClick(2,102)"});
  doubleClick(0, 1);
  EXPECT_EQ(ColumnTexts(1), (Texts{"a", "b"}));
}

// Restoring puts 7 before 5, drops the unknown id 9 and raises width 0 to 1, leaving two columns.
TEST_F(TableTest, LayoutTextStoresIdsAndWidthsAndRestoresOrderAndWidths) {
  Open({{96, "", 30}, {5, "A", 80}, {7, "B", 120}});
  EXPECT_EQ(Table().ColumnLayoutText(), "10000:30,5:80,7:120");
  Table().RestoreColumnLayout("10000:30,7:120,9:50,5:0");
  EXPECT_EQ(Table().ColumnLayoutText(), "10000:30,7:120,5:1");
  EXPECT_EQ(Table().GetColCount(), 2);
}

// Column n's control is registered under n + 140 and its window has dialog id 100 + n, so equal
// captions never share a control; column 1 uses 141 and 101.
TEST_F(TableTest, FortyColumnsWithEqualCaptionsKeepTheirOwnControls) {
  std::vector<ColumnSpec> columns;
  for (int32_t id = 101; id <= 140; ++id) columns.push_back({id, "Gleich", 20});
  Open(columns);
  ASSERT_EQ(Table().GetColCount(), 40);
  for (ROWCOL col = 1; col <= 40; ++col) {
    CGXControl* control = Table().GetControl(1, col);
    ASSERT_EQ(control, Table().GetRegisteredControl(col + 140)) << col;
    EXPECT_EQ(control->GetWndPtr()->m_hWnd, ::GetDlgItem(Table().m_hWnd, 100 + col)) << col;
  }
}

// The design-mode flag is set through an unrelated CUIWnd, so it is shared across windows, and it
// must be set while the table opens. Three sample rows plus the append row make 4.
TEST_F(TableTest, DesignModeShowsThreeSampleRecordsAndTheAppendRow) {
  CUIWnd probe;
  probe.SetUIFlags(CUITable::kUIGlobalDesignMode);
  Open({{101, "A"}});
  probe.ClearUIFlags(CUITable::kUIGlobalDesignMode);
  EXPECT_EQ(Table().GetRowCount(), 4);
  EXPECT_EQ(ColumnTexts(1)[0], " 0/101 (row/id) \xE4\xF6\xFC\xC4\xD6\xDC\xDF\twww");
}

// Destroying the form detaches the buffer, so it has no table and Reset returns 0.
TEST_F(TableTest, ResetAfterTheTableWindowIsGoneTouchesNothing) {
  FakeBuffer buffer;
  buffer.AddRecord({});
  Open({{101, "A"}});
  Table().SetRecordBuffer(&buffer);
  form.DestroyWindow();
  EXPECT_EQ(buffer.GetTable(), nullptr);
  EXPECT_EQ(buffer.Reset(), 0);
}

}  // namespace
