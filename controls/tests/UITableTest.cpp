#include "controls/tests/TableTest.h"

namespace {

using qv::test::ColumnSpec;
using qv::test::FakeBuffer;
using qv::test::TableTest;

using Log = std::vector<std::string>;

TEST_F(TableTest, MovingACellCommitsTheLeftCellThenEntersTheNewOne) {
  FakeBuffer buffer;
  buffer.AddRecord({});
  buffer.AddRecord({{101, "2"}});
  Open({{101, "A"}, {102, "B"}});
  Table().SetRecordBuffer(&buffer);
  ::SetFocus(Table().m_hWnd);
  ASSERT_EQ(Current(), "1,1");
  Pump();
  Type("5");
  TakeLog();
  Click(2, 1);
  const Log expected{"CanSelectCurrentCell leave", "OnEndEditing(1,1)", "0x300A 101", "GetFieldValue 101",
                     "SetValue(101,5)", "WriteRecord(0) 101=5", "zanFlush", "CanSelectCurrentCell enter",
                     "SetActiveRecord(1)", "OnStartEditing(2,1)", "BeginEdit(1)", "OnCellClick(1,101)"};
  EXPECT_EQ(TakeLog(), expected);
  EXPECT_EQ(Current(), "2,1");
}

}  // namespace

namespace {

using qv::test::LogColumn;

// Two records, columns 101 and 102, the table focused on (1,1).
class EditingTableTest : public TableTest {
 protected:
  void OpenWith(FakeBuffer& buffer, std::vector<ColumnSpec> columns = {{101, "A"}, {102, "B"}}) {
    Open(columns);
    Table().SetRecordBuffer(&buffer);
    ::SetFocus(Table().m_hWnd);
    Pump();
  }
  std::vector<std::string> Filtered(std::initializer_list<const char*> prefixes) {
    std::vector<std::string> kept;
    for (const std::string& line : TakeLog())
      for (const char* prefix : prefixes)
        if (line.starts_with(prefix)) kept.push_back(line);
    return kept;
  }
};

// The control's refusal and the buffer's: an error naming the column, the cell kept with
// its text selected, and each try to leave it offers the text again until it is corrected.
TEST_F(EditingTableTest, AnInputErrorKeepsTheCellWithItsTextAndGoesThroughThePipe) {
  FakeBuffer buffer;
  buffer.refusedText = "12";
  buffer.AddRecord({});
  buffer.AddRecord({});
  OpenWith(buffer);
  struct Case {
    const char* typed;
    const char* error;
  };
  // Each text is typed over the one before.
  const auto retype = [&](const char* text) {
    for (int i = Column(101).Text().GetLength(); i > 0; --i) Press(VK_BACK);
    Type(text);
  };
  for (const Case& c : {Case{"x", "A: Keine ganze Zahl"}, Case{"12", "A: zu gro\xDF"}}) {
    SCOPED_TRACE(c.typed);
    retype(c.typed);
    TakeLog();
    box.calls.clear();
    for (size_t attempt = 0; attempt < 2; ++attempt) {
      Press(VK_TAB);
      EXPECT_EQ(Current(), "1,1");
      EXPECT_EQ(std::string(Column(101).Text()), c.typed);
      EXPECT_TRUE(::IsWindowVisible(Column(101).GetSafeHwnd()));
      DWORD start = 1;
      DWORD end = 0;
      ::SendMessage(Column(101).GetSafeHwnd(), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                    reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(start, 0u);
      EXPECT_EQ(end, std::string_view(c.typed).size());
      ASSERT_EQ(box.calls.size(), attempt + 1);
      EXPECT_EQ(box.calls[attempt].kind, MSG_ERROR);
      EXPECT_EQ(box.calls[attempt].text, c.error);
    }
    for (const std::string& line : TakeLog()) EXPECT_FALSE(line.starts_with("SetActiveRecord")) << line;
  }
  retype("3");
  Click(2, 1);
  EXPECT_EQ(Current(), "2,1");
  EXPECT_EQ(buffer.records[0][101], "3");
}

// A refused value is not the cell's. Escape puts back the value in force; a press on a
// read-only cell then ends the cell's edit in place, the cell showing that value, and a press
// back enters it with its text selected. The flush writes the value in force, unreported.
TEST_F(EditingTableTest, AfterARefusalEscapeShowsTheValueInForceWhichAPressElsewhereLeavesAndAFlushWrites) {
  FakeBuffer buffer;
  buffer.refusedText = "-3";
  buffer.access[102] = 1;
  buffer.AddRecord({{101, "4"}});
  buffer.AddRecord({{101, "5"}});
  OpenWith(buffer);
  const HWND cell = Column(101).GetSafeHwnd();
  const auto press = [&](UINT key) {
    qv::input::PressKey(key);
    PumpAsProgram();
  };
  const auto click = [&](ROWCOL row, ROWCOL col) {
    clock.Advance(::GetDoubleClickTime() + 1);
    Click(row, col);
  };
  Type("-3");
  press(VK_TAB);
  ASSERT_EQ(box.calls.size(), 1u);
  press(VK_ESCAPE);
  EXPECT_EQ(std::string(Column(101).Text()), "4");
  click(2, 2);
  EXPECT_FALSE(::IsWindowVisible(cell));
  EXPECT_EQ(ColumnTexts(1), (std::vector<std::string>{"4", "5"}));
  click(1, 1);
  EXPECT_EQ(::GetFocus(), cell);
  DWORD start = 1;
  DWORD end = 0;
  ::SendMessage(cell, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(std::pair(start, end), std::pair(DWORD{0}, DWORD{1}));
  TakeLog();
  CZANCmd_FlushDirtyItems flush;
  CUIWnd::DispatchCmd(Table(), flush);
  EXPECT_EQ(flush.GetResult(), 0);
  EXPECT_EQ(Filtered({"SetValue", "WriteRecord"}), (Log{"WriteRecord(0)"}));
  EXPECT_EQ(buffer.records[0][101], "4");
  EXPECT_EQ(box.calls.size(), 1u);
}

// A form's check that refused a row gives the focus back to the table: its cell being edited
// gets it with the text selected; without one the table keeps it, never a hidden column.
TEST_F(EditingTableTest, TheFocusGivenBackToTheTableGoesToItsEditedCellWithTheTextSelected) {
  for (const bool withRecord : {true, false}) {
    SCOPED_TRACE(withRecord);
    FakeBuffer buffer;
    if (withRecord) buffer.AddRecord({{101, "12"}});
    OpenWith(buffer);
    ::SetFocus(::GetDlgItem(form.GetSafeHwnd(), 160));
    form.SetFocusToChild(50);
    if (withRecord) {
      const HWND cell = Column(101).GetSafeHwnd();
      EXPECT_EQ(::GetFocus(), cell);
      DWORD start = 1;
      DWORD end = 0;
      ::SendMessage(cell, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
      EXPECT_EQ(std::pair(start, end), std::pair(DWORD{0}, DWORD{2}));
    } else {
      EXPECT_EQ(::GetFocus(), Table().m_hWnd);
    }
    form.DestroyWindow();
  }
}

TEST_F(EditingTableTest, TypingThroughTheAppendRowWritesTheRecordThenInserts) {
  FakeBuffer buffer(CUIRecordBuffer::kCanAppend | CUIRecordBuffer::kCanEdit);
  buffer.AddRecord({});
  OpenWith(buffer);
  TakeLog();
  Type("1");
  Press(VK_TAB);
  Type("2");
  Press(VK_TAB);
  EXPECT_EQ(Filtered({"WriteRecord", "InsertRecord"}),
            (Log{"WriteRecord(0) 101=1 102=2", "InsertRecord(1)"}));
  EXPECT_EQ(Current(), "2,1");
}

// The form asks before discarding what the table holds: a value stored or a row made for an
// edit marks the table changed; entering cells marks nothing.
TEST_F(EditingTableTest, AStoredValueOrANewRowMarksTheTableChangedEnteringACellNot) {
  FakeBuffer buffer;
  buffer.AddRecord({{101, "1"}});
  buffer.AddRecord({});
  OpenWith(buffer);
  Click(2, 2);
  Click(1, 1);
  EXPECT_FALSE(Table().TestUIFlags(kUIModified));
  Type("5");
  Press(VK_TAB);
  EXPECT_TRUE(Table().TestUIFlags(kUIModified));
  Table().ClearUIFlags(kUIModified);
  Click(3, 1);  // the append row
  ASSERT_EQ(buffer.GetRecordCount(), 3);
  EXPECT_TRUE(Table().TestUIFlags(kUIModified));
}

TEST_F(EditingTableTest, AnEmptyBufferHasNoCurrentCellAndOneAppendRow) {
  FakeBuffer buffer;
  OpenWith(buffer);
  EXPECT_EQ(Current(), "-1,-1");
  EXPECT_EQ(Table().GetRowCount(), 1);
  EXPECT_TRUE(Table().IsAppendRow(1));
}

TEST_F(EditingTableTest, WithoutAnAppendRowTabFromTheLastCellFocusesTheNextControl) {
  FakeBuffer buffer(CUIRecordBuffer::kCanEdit);
  buffer.AddRecord({});
  OpenWith(buffer);
  Press(VK_TAB);
  EXPECT_EQ(Current(), "1,2");
  Press(VK_TAB);
  EXPECT_EQ(::GetFocus(), ::GetDlgItem(form.GetSafeHwnd(), 160));
}

TEST_F(EditingTableTest, FlushStoresTheTypedValueBeforeWritingAndFailsOnlyOnANegativeWrite) {
  for (const int answer : {1, -1}) {
    FakeBuffer buffer;
    buffer.AddRecord({});
    buffer.AddRecord({});
    OpenWith(buffer);
    Click(2, 1);
    buffer.writeAnswer = answer;
    Type("7");
    TakeLog();
    CZANCmd_FlushDirtyItems flush;
    CUIWnd::DispatchCmd(Table(), flush);
    EXPECT_EQ(Filtered({"SetValue", "WriteRecord"}), (Log{"SetValue(101,7)", "WriteRecord(1) 101=7"})) << answer;
    EXPECT_EQ(flush.GetResult(), answer < 0 ? -1 : 0);
    form.DestroyWindow();
  }
}

}  // namespace
