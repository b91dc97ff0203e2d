/*
 * Tests CUIControlGrid with three EDIT columns in a table opened by TableTest. Each cell is edited
 * in a control; Enter mimics typing by setting that control's text and marking it modified, and
 * the grid takes the text into its cells when the current cell moves away. The cases check the
 * split of a value into a dependent column, that untouched controls are never read, and that a
 * repaint keeps typed text.
 */
#include "controls/UIControlGrid.h"
#include "controls/tests/TableTest.h"
#include "platform/win32/DrawingRecorder.h"

namespace {

using qv::test::ColumnSpec;
using qv::test::TableTest;

using Texts = std::vector<std::string>;

// Column 1 (101) splits its value into column 2 (102); column 3 (103) is plain. Three
// rows, the last of which is never drawn.
class ControlGridTest : public TableTest {
 protected:
  // tableClass is set before Open so the table is made as "CUIGrid"; cell (2, 3) holds "zwei" for
  // the repaint test.
  void SetUp() override {
    TableTest::SetUp();
    tableClass = "CUIGrid";
    const std::vector<std::pair<CString, CString>> text{{"Text", "1"}};
    Open({{101, "Art", 80, "EDIT", WS_CHILD | WS_VISIBLE, "LogColumn", {{"Text", "1"}, {"ArtTypCol", "2"}}},
          {102, "Typ", 80, "EDIT", WS_CHILD | WS_VISIBLE, "LogColumn", text},
          {103, "Name", 80, "EDIT", WS_CHILD | WS_VISIBLE, "LogColumn", text}});
    grid = dynamic_cast<CUIControlGrid*>(CUIWndFromHwnd(::GetDlgItem(form.GetSafeHwnd(), 150)));
    ASSERT_TRUE(grid);
    grid->SetRowCount(3);
    grid->SetCellText(2, 3, "zwei");
    ::SetFocus(grid->m_hWnd);
  }
  // Puts the text into the control of the current cell as if typed.
  void Enter(int32_t id, const char* text) {
    CWnd* control = CWnd::FromHandle(::GetDlgItem(grid->m_hWnd, id));
    control->SetWindowText(text);
    // Without kUIModified the grid does not read the control, as AnUnmodifiedControlIsNeverRead
    // shows.
    CUIWndFromCWnd(control)->SetUIFlags(kUIModified);
  }
  CUIControlGrid* grid = nullptr;
};

// "12:Wohnhaus" puts "12" into column 2 and leaves "Wohnhaus" in column 1; a value without a colon
// empties column 2, here replacing "alt".
TEST_F(ControlGridTest, ADependentColumnTakesThePartBeforeTheColon) {
  ASSERT_TRUE(grid->SetCurrentCell(1, 1));
  Enter(101, "12:Wohnhaus");
  ASSERT_TRUE(grid->SetCurrentCell(1, 3));
  EXPECT_EQ(grid->GetCellText(1, 2), "12");
  EXPECT_EQ(grid->GetCellText(1, 1), "Wohnhaus");

  grid->SetCellText(2, 2, "alt");
  ASSERT_TRUE(grid->SetCurrentCell(2, 1));
  Enter(101, "Wohnhaus");
  ASSERT_TRUE(grid->SetCurrentCell(2, 3));
  EXPECT_EQ(grid->GetCellText(2, 2), "");
  EXPECT_EQ(grid->GetCellText(2, 1), "Wohnhaus");
}

TEST_F(ControlGridTest, AnUnmodifiedControlIsNeverRead) {
  ASSERT_TRUE(grid->SetCurrentCell(1, 3));
  ASSERT_TRUE(grid->SetCurrentCell(2, 3));
  CZANCmd_FlushDirtyItems flush;
  CUIWnd::DispatchCmd(*grid, flush);
  for (const std::string& line : TakeLog()) EXPECT_FALSE(line.starts_with("GetFieldValue")) << line;
}

TEST_F(ControlGridTest, ARepaintDuringAnEditKeepsTheTypedText) {
  ASSERT_TRUE(grid->SetCurrentCell(1, 3));
  Pump();
  Type("abc");
  qv::WindowRecording(grid->m_hWnd).Clear();
  grid->Redraw();
  Pump();
  CString typed;
  CWnd::FromHandle(::GetDlgItem(grid->m_hWnd, 103))->GetWindowText(typed);
  EXPECT_EQ(typed, "abc");
  const Texts texts = qv::WindowRecording(grid->m_hWnd).Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "zwei"), texts.end());
  ASSERT_TRUE(grid->SetCurrentCell(2, 1));
  EXPECT_EQ(grid->GetCellText(1, 3), "abc");
}

}  // namespace
