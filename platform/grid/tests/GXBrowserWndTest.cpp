#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/grid/GXBrowserWnd.h"
#include "platform/grid/GXLongOperation.h"
#include "platform/grid/GXWndWrapper.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/DialogManager.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/Message.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/WindowCreation.h"
#include "platform/win32/WindowPosition.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowStyles.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/WindowAttributes.h"

namespace {

// A grid over a fake record source that logs its hooks.
class LoggingGrid : public CGXBrowserWnd {
 public:
  int32_t OnGetRecordCount() override {
    ++countCalls;
    return records;
  }
  bool CanAppend() override { return append; }
  bool OnLoadCellStyle(ROWCOL row, ROWCOL col, CGXStyle& style) override {
    style.value.emplace();
    style.value->Format("r%d", GetRecordFromRow(row));
    if (row == disabledRow || col == disabledCol) style.enabled = false;
    if (row == tipRow) style.userAttributes[kGXUserAttrToolTip] = "Tipp zu " + *style.value;
    return true;
  }
  bool CanSelectCurrentCell(bool select, ROWCOL newRow, ROWCOL newCol, ROWCOL oldRow, ROWCOL oldCol) override {
    log.push_back(std::string(select ? "enter " : "leave ") + Cell(oldRow, oldCol) + "->" + Cell(newRow, newCol));
    return true;
  }
  bool OnEndEditing(ROWCOL row, ROWCOL col) override {
    log.push_back("end " + Cell(row, col));
    return !refuseEnd;
  }
  bool OnStartEditing(ROWCOL row, ROWCOL col) override {
    log.push_back("start " + Cell(row, col));
    return true;
  }
  void OnActivateGrid(bool active) override { log.push_back(active ? "activate" : "deactivate"); }
  bool OnLButtonClickedRowCol(ROWCOL row, ROWCOL col, UINT, CPoint) override {
    log.push_back("click " + Cell(row, col));
    return true;
  }
  void OnClickedButtonRowCol(ROWCOL row, ROWCOL col) override { log.push_back("button " + Cell(row, col)); }

  static std::string Cell(ROWCOL row, ROWCOL col) { return std::to_string(row) + "," + std::to_string(col); }

  int32_t records = 5;
  bool append = false;
  bool refuseEnd = false;
  ROWCOL disabledRow = -1;
  ROWCOL disabledCol = -1;
  ROWCOL tipRow = -1;
  int countCalls = 0;
  std::vector<std::string> log;
};

class GXBrowserWndTest : public qv::test::WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    parent = CreateWindowEx(0, kDialogClassName, "dialog", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr,
                            nullptr, nullptr);
    ASSERT_TRUE(grid.CreateGrid(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, CWnd::FromHandle(parent), 50));
    for (int i = 0; i < 3; ++i) grid.AddColumn(60);
    grid.SetDefaultRowHeight(20);
  }
  void TearDown() override {
    grid.DestroyWindow();
    WindowTest::TearDown();
  }
  // The middle of a cell (row header 40 px, columns 60 px, rows 20 px).
  static POINT At(ROWCOL row, ROWCOL col) {
    return {col == 0 ? 20 : 40 + 60 * (col - 1) + 30, 20 * row + 10};
  }
  void Click(ROWCOL row, ROWCOL col, std::initializer_list<UINT> modifiers = {}) {
    for (UINT key : modifiers) qv::input::KeyDown(key);
    qv::input::Click(grid.m_hWnd, At(row, col));
    Pump();
    for (UINT key : modifiers) qv::input::KeyUp(key);
    Pump();
  }

  HWND parent = nullptr;
  LoggingGrid grid;
};

TEST_F(GXBrowserWndTest, RowsComeFromTheRecordCountAskedOnEveryUse) {
  EXPECT_EQ(grid.GetRowCount(), 5);
  grid.records = 7;
  EXPECT_EQ(grid.GetRowCount(), 7);
  grid.append = true;
  EXPECT_EQ(grid.GetRowCount(), 8);
  EXPECT_TRUE(grid.IsAppendRow(8));
  EXPECT_FALSE(grid.IsAppendRow(7));
  grid.records = CGXBrowserWnd::kOpenEndedCount;
  EXPECT_EQ(grid.GetRowCount(), 0);
  EXPECT_GE(grid.countCalls, 4);
}

TEST_F(GXBrowserWndTest, EveryMoveRunsLeaveEndEnterThenStart) {
  grid.activation = GXActivation::onCurrentCell;
  ASSERT_TRUE(grid.SetCurrentCell(1, 1));
  ::SetFocus(grid.m_hWnd);
  grid.log.clear();
  Click(2, 1);
  const std::vector<std::string> expected{"leave 1,1->2,1", "end 1,1", "enter 1,1->2,1", "start 2,1", "click 2,1"};
  EXPECT_EQ(grid.log, expected);
  ROWCOL row, col;
  ASSERT_TRUE(grid.GetCurrentCell(row, col));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 1);
}

TEST_F(GXBrowserWndTest, ARefusedEndKeepsTheCellAndADisabledCellIsNeverCurrent) {
  grid.activation = GXActivation::onCurrentCell;
  ASSERT_TRUE(grid.SetCurrentCell(1, 1));
  grid.refuseEnd = true;
  EXPECT_FALSE(grid.SetCurrentCell(3, 2));
  grid.refuseEnd = false;
  grid.disabledRow = 3;
  EXPECT_FALSE(grid.SetCurrentCell(3, 2));
  ROWCOL row, col;
  grid.GetCurrentCell(row, col);
  EXPECT_EQ(LoggingGrid::Cell(row, col), "1,1");
}

TEST_F(GXBrowserWndTest, RowOrderMapsRowsToRecordsAndFollowsDeletedRecords) {
  grid.RowOrder() = {0, 5, 3, 1, 4, 2};  // rows show E, C, A, D, B
  EXPECT_EQ(grid.GetRecordFromRow(1), 4);
  EXPECT_EQ(grid.GetRecordFromRow(6), 5);  // past the list: row - 1
  EXPECT_EQ(grid.GetRowFromRecord(0), 3);
  grid.RemoveRowOrderRecords({0, 3});  // rows 3 and 4 (A, D) deleted
  const std::vector<int32_t> expected{0, 3, 2, 1};
  EXPECT_EQ(grid.RowOrder(), expected);
}

TEST_F(GXBrowserWndTest, MovedColumnsKeepFieldIndexAndWidth) {
  grid.SetColWidth(1, 11);
  grid.SetColWidth(3, 33);
  grid.MoveCols(3, 1);
  EXPECT_EQ(grid.GetFieldIndex(1), 2);
  EXPECT_EQ(grid.GetColWidth(1), 33);
  EXPECT_EQ(grid.GetFieldIndex(2), 0);
  EXPECT_EQ(grid.GetColWidth(2), 11);
  EXPECT_EQ(grid.GetColOfFieldIndex(2), 1);
}

TEST_F(GXBrowserWndTest, StylesResolveCellColumnBaseStandard) {
  CGXStyle base;
  base.interior = RGB(1, 2, 3);
  base.textColor = RGB(4, 5, 6);
  grid.ColumnStyle(1).baseStyle = grid.AddBaseStyle("Name", base);
  grid.ColumnStyle(1).textColor = RGB(7, 8, 9);
  grid.StandardStyle().wrapText = true;
  EXPECT_EQ(grid.AddBaseStyle("Name", base), "Name #2");
  CGXStyle style;
  grid.ComposeStyle(2, 1, style);
  EXPECT_EQ(style.GetValue(), "r1");
  EXPECT_EQ(style.GetTextColor(), RGB(7, 8, 9));
  EXPECT_EQ(style.GetInterior(), RGB(1, 2, 3));
  EXPECT_TRUE(style.GetWrapText());
  grid.SetHeaderText(2, "Kopf");
  CGXStyle header;
  grid.ComposeStyle(0, 2, header);
  EXPECT_EQ(header.GetValue(), "Kopf");
  EXPECT_EQ(header.GetInterior(), grid.LookupStyle(CGXBrowserWnd::kHeaderStyle)->GetInterior());
}

TEST_F(GXBrowserWndTest, ClicksBuildRangesAndSelectedRowsComeInRangeOrder) {
  grid.append = true;
  Click(4, 1);
  Click(2, 2, {VK_CONTROL});
  Click(3, 3, {VK_SHIFT});
  Click(6, 1, {VK_CONTROL});  // the append row
  std::vector<ROWCOL> rows;
  grid.GetSelectedRows(rows);
  EXPECT_EQ(rows, (std::vector<ROWCOL>{4, 2, 3}));
  Click(0, 2);
  EXPECT_EQ(grid.log.back(), "button 0,2");
  std::vector<ROWCOL> cols;
  grid.GetSelectedCols(cols);
  EXPECT_EQ(cols, std::vector<ROWCOL>{2});
  grid.GetSelectedRows(rows);
  EXPECT_EQ(rows, (std::vector<ROWCOL>{1, 2, 3, 4, 5}));
  grid.SetSelectionAllowed(false);
  grid.ClearSelection();
  Click(2, 2);
  EXPECT_TRUE(grid.GetSelection().empty());
}

TEST_F(GXBrowserWndTest, MovesMadeByCodeSelectNothing) {
  grid.SetCurrentCell(2, 2);
  EXPECT_TRUE(grid.GetSelection().empty());
}

TEST_F(GXBrowserWndTest, TabWalksEnabledCellsAndPastTheEndLeavesTheGrid) {
  grid.records = 2;
  grid.disabledCol = 2;
  HWND after = MakeChild(parent, 60, "Edit");
  ::SetFocus(grid.m_hWnd);
  grid.SetCurrentCell(1, 3);
  grid.ProcessKeys(&grid, WM_KEYDOWN, VK_TAB, 1, 0);
  ROWCOL row, col;
  grid.GetCurrentCell(row, col);
  EXPECT_EQ(LoggingGrid::Cell(row, col), "2,1");
  grid.ProcessKeys(&grid, WM_KEYDOWN, VK_TAB, 1, 0);
  grid.GetCurrentCell(row, col);
  EXPECT_EQ(LoggingGrid::Cell(row, col), "2,3");
  grid.ProcessKeys(&grid, WM_KEYDOWN, VK_TAB, 1, 0);
  EXPECT_EQ(::GetFocus(), after);
}

TEST_F(GXBrowserWndTest, ArrowsMoveTheCurrentCellWhileTheGridHasTheFocus) {
  grid.disabledCol = 2;
  ::SetFocus(grid.m_hWnd);
  grid.SetCurrentCell(1, 1);
  qv::input::PressKey(VK_RIGHT);
  qv::input::PressKey(VK_DOWN);
  Pump();
  ROWCOL row, col;
  grid.GetCurrentCell(row, col);
  EXPECT_EQ(LoggingGrid::Cell(row, col), "2,3");
  qv::input::PressKey(VK_HOME);
  Pump();
  grid.GetCurrentCell(row, col);
  EXPECT_EQ(LoggingGrid::Cell(row, col), "2,1");
}

// A grid whose column 1 is edited in an edit control, with the grid's own message loop:
// each message is offered to its window's parents first, as a program's loop does.
class EditedGridTest : public GXBrowserWndTest {
 protected:
  void SetUp() override {
    GXBrowserWndTest::SetUp();
    edit = MakeChild(grid.m_hWnd, 70, "Edit");
    ::ShowWindow(edit, SW_HIDE);
    grid.RegisterControl(141, std::make_unique<CGXWndWrapper>(&grid, CWnd::FromHandle(edit), false, true, true));
    grid.ColumnStyle(1).controlId = 141;
    grid.activation = GXActivation::onCurrentCell;
  }
  // Edits the cell: it becomes current with the focus in its control.
  void Enter(ROWCOL row, ROWCOL col) {
    ::SetFocus(grid.m_hWnd);
    grid.SetCurrentCell(row, col);
    ASSERT_EQ(::GetFocus(), edit);
    grid.log.clear();
  }
  std::string Current() const {
    ROWCOL row, col;
    grid.GetCurrentCell(row, col);
    return LoggingGrid::Cell(row, col);
  }
  // Handles the queue as a dialog's loop does: the grid first, then the dialog manager.
  void PumpAsDialog() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT || CWnd::WalkPreTranslateTree(nullptr, &msg) || ::IsDialogMessage(parent, &msg))
        continue;
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  // Presses and releases the left button at a point of the grid's client area, made now or
  // at the time stamped, and lets the program handle it.
  void PressAt(POINT client, std::optional<DWORD> stamped = std::nullopt) {
    ::ClientToScreen(grid.m_hWnd, &client);
    qv::input::MouseButton(VK_LBUTTON, true, client, stamped);
    qv::input::MouseButton(VK_LBUTTON, false, client, stamped);
    PumpAsProgram();
  }
  std::pair<DWORD, DWORD> Selection() const {
    DWORD start = 0;
    DWORD end = 0;
    ::SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }

  HWND edit = nullptr;
};

// Up and Down in the cell being edited leave it for the cell above or below, as Tab moves
// along: the leaving cell ends its edit once, a refused end keeps it, and a disabled cell
// is passed over.
TEST_F(EditedGridTest, UpAndDownInTheEditedCellEndItsEditOnceAndMoveToTheCellAboveOrBelow) {
  const struct {
    const char* name;
    ROWCOL disabledRow;
    bool refuseEnd;
    UINT key;
    const char* after;
  } cases[] = {
      {"down", -1, false, VK_DOWN, "4,1"},
      {"up", -1, false, VK_UP, "2,1"},
      {"down past a disabled row", 4, false, VK_DOWN, "5,1"},
      {"up past a disabled row", 2, false, VK_UP, "1,1"},
      {"refused", -1, true, VK_DOWN, "3,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid.disabledRow = -1;
    grid.refuseEnd = false;
    grid.ClearCurrentCell();
    Enter(3, 1);
    grid.disabledRow = c.disabledRow;
    grid.refuseEnd = c.refuseEnd;
    qv::input::TypeText("3");
    qv::input::PressKey(c.key);
    PumpAsProgram();
    EXPECT_EQ(Current(), c.after);
    EXPECT_EQ(std::count(grid.log.begin(), grid.log.end(), "end 3,1"), 1);
    if (c.refuseEnd) {
      EXPECT_EQ(::GetFocus(), edit);
    }
  }
  // The last row's Down goes nowhere; the edit keeps its text.
  grid.disabledRow = -1;
  grid.refuseEnd = false;
  Enter(5, 1);
  ::SetWindowText(edit, "12");
  qv::input::PressKey(VK_DOWN);
  PumpAsProgram();
  EXPECT_EQ(Current(), "5,1");
  EXPECT_EQ(qv::GetWindowTextString(edit), "12");
}

// Return in the cell being edited is Down: the dialog around the grid never sees it. Where
// no enabled row follows, the cell's edit ends once and starts again in place: its value is
// taken and the cell stays, its text selected. A refused end keeps the cell as typed.
TEST_F(EditedGridTest, ReturnInTheEditedCellIsDownAndInTheLastRowTakesTheValueInPlace) {
  const struct {
    const char* name;
    ROWCOL from;
    ROWCOL disabledRow;
    bool refuseEnd;
    const char* after;
    std::vector<std::string> log;
  } cases[] = {
      {"down", 3, -1, false, "4,1", {"leave 3,1->4,1", "end 3,1", "enter 3,1->4,1", "start 4,1"}},
      {"past a disabled row", 3, 4, false, "5,1", {"leave 3,1->5,1", "end 3,1", "enter 3,1->5,1", "start 5,1"}},
      {"the last row", 5, -1, false, "5,1", {"end 5,1", "start 5,1"}},
      {"only a disabled row below", 4, 5, false, "4,1", {"end 4,1", "start 4,1"}},
      {"refused", 3, -1, true, "3,1", {"leave 3,1->4,1", "end 3,1"}},
      {"refused in the last row", 5, -1, true, "5,1", {"end 5,1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    grid.disabledRow = -1;
    grid.refuseEnd = false;
    grid.ClearCurrentCell();
    Enter(c.from, 1);
    grid.disabledRow = c.disabledRow;
    grid.refuseEnd = c.refuseEnd;
    ::SetWindowText(edit, "");
    qv::input::TypeText("12");
    qv::input::PressKey(VK_RETURN);
    PumpAsDialog();
    EXPECT_EQ(Current(), c.after);
    EXPECT_EQ(grid.log, c.log);
    EXPECT_EQ(::GetFocus(), edit);
    EXPECT_EQ(qv::GetWindowTextString(edit), "12");
    // Taken or moved on, the whole text is selected; refused, the caret stays after it.
    const std::pair<DWORD, DWORD> selected(c.refuseEnd ? 2 : 0, 2);
    EXPECT_EQ(Selection(), selected);
  }
  // Scrolled out of sight, the cell being edited leaves the focus to the grid, which keeps
  // Return for it.
  grid.records = 20;
  grid.disabledRow = -1;
  grid.refuseEnd = false;
  Enter(2, 1);
  grid.SetTopRow(10);
  ASSERT_EQ(::GetFocus(), grid.m_hWnd);
  qv::input::PressKey(VK_RETURN);
  PumpAsDialog();
  EXPECT_EQ(Current(), "3,1");
  EXPECT_EQ(::GetFocus(), edit);
}

// A cell control whose list is dropped (a combo box's answer) keeps Up, Down and Return;
// closed, it leaves the cell with them.
bool listDropped = false;
std::vector<WPARAM> listKeys;
LRESULT ListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == CB_GETDROPPEDSTATE) return listDropped;
  if (message == WM_KEYDOWN) listKeys.push_back(wParam);
  return ::DefWindowProc(window, message, wParam, lParam);
}

TEST_F(EditedGridTest, ACellsDroppedListKeepsUpDownAndReturn) {
  WNDCLASSEX info{};
  info.lpfnWndProc = &ListProc;
  info.lpszClassName = "DroppingList";
  ::RegisterClassEx(&info);
  const HWND list = MakeChild(grid.m_hWnd, 71, "DroppingList");
  ::ShowWindow(list, SW_HIDE);
  grid.RegisterControl(142, std::make_unique<CGXWndWrapper>(&grid, CWnd::FromHandle(list), false, true, true));
  grid.ColumnStyle(2).controlId = 142;
  ::SetFocus(grid.m_hWnd);
  grid.SetCurrentCell(2, 2);
  ASSERT_EQ(::GetFocus(), list);
  listKeys.clear();
  listDropped = true;
  qv::input::PressKey(VK_DOWN);
  qv::input::PressKey(VK_RETURN);
  PumpAsProgram();
  EXPECT_EQ(Current(), "2,2");
  const std::vector<WPARAM> dropped{VK_DOWN, VK_RETURN};
  EXPECT_EQ(listKeys, dropped);
  listDropped = false;
  qv::input::PressKey(VK_DOWN);
  PumpAsProgram();
  EXPECT_EQ(Current(), "3,2");
  EXPECT_EQ(listKeys, dropped);
}

// The first press makes the cell current and the program takes 0.9 s over it before it reads
// the second, on the shown edit: made by the window system 0.12 s after the first, it is the
// double click's and selects the text; made 0.9 s after it, it places the caret.
TEST_F(EditedGridTest, ASecondPressReadLateIsADoubleClickByTheTimeItWasMade) {
  ::SetWindowText(edit, "0.00");
  DWORD stamp = 70000;
  for (const auto& [apart, selected] : {std::pair<DWORD, bool>{120, true}, {900, false}}) {
    SCOPED_TRACE(apart);
    clock.Advance(5000);
    PressAt(At(apart == 120 ? 2 : 3, 1), stamp);
    ASSERT_EQ(::GetFocus(), edit);
    clock.Advance(900);
    PressAt(At(apart == 120 ? 2 : 3, 1), stamp + apart);
    EXPECT_EQ(Selection().first != Selection().second, selected);
    stamp += 10000;
  }
}

// A double click on a cell selects its control's text, so what is typed replaces it: the
// second press of the double click whose first made the cell current, and a double click
// inside the shown control alike. A later single press places the caret.
TEST_F(EditedGridTest, ADoubleClickOnACellSelectsItsTextSoTypingReplacesIt) {
  ::SetWindowText(edit, "0.00");
  PressAt(At(2, 1));
  ASSERT_EQ(Current(), "2,1");
  ASSERT_EQ(::GetFocus(), edit);
  PressAt(At(2, 1));  // on the shown edit now
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));
  qv::input::TypeText("1.25");
  PumpAsProgram();
  EXPECT_EQ(qv::GetWindowTextString(edit), "1.25");

  clock.Advance(::GetDoubleClickTime() + 1);
  PressAt(At(2, 1));
  EXPECT_EQ(Selection().first, Selection().second);
  PressAt(At(2, 1));  // a double click inside the edit
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));

  // The first press on another cell and a press after the double-click time: no selection.
  PressAt(At(3, 1));
  clock.Advance(::GetDoubleClickTime() + 1);
  PressAt(At(3, 1));
  EXPECT_EQ(Selection().first, Selection().second);
}

// The double click begun on the cell and ended on its shown edit is over: a quick third
// press places the caret, and a fourth then is the edit's own double click.
TEST_F(EditedGridTest, APressRightAfterADoubleClickOnACellBeginsANewClick) {
  ::SetWindowText(edit, "0.00");
  PressAt(At(2, 1));
  ASSERT_EQ(::GetFocus(), edit);
  PressAt(At(2, 1));
  ASSERT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));
  PressAt(At(2, 1));
  EXPECT_EQ(Selection().first, Selection().second);
  PressAt(At(2, 1));
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));
}

// A press on a cell that cannot become current leaves the cell being edited as a move does:
// its edit ends once, and a refused end keeps it open with the focus and marks nothing else.
// Taken, the edit ends in place: its control hides, the grid keeps the focus and the cell
// stays current. A press back on it enters it as entering does, its text selected.
TEST_F(EditedGridTest, APressOnADisabledCellEndsTheEditInPlaceAndAPressBackEntersTheCellAgain) {
  grid.disabledCol = 2;
  ::SetWindowText(edit, "0.00");
  Enter(3, 1);
  grid.refuseEnd = true;
  PressAt(At(1, 2));
  EXPECT_EQ(grid.log, (std::vector<std::string>{"end 3,1", "click 1,2"}));
  EXPECT_EQ(::GetFocus(), edit);
  EXPECT_FALSE(grid.IsCellSelected(1, 2));

  grid.refuseEnd = false;
  grid.log.clear();
  clock.Advance(::GetDoubleClickTime() + 1);
  PressAt(At(1, 2));
  EXPECT_EQ(grid.log, (std::vector<std::string>{"end 3,1", "click 1,2"}));
  EXPECT_FALSE(::IsWindowVisible(edit));
  EXPECT_EQ(::GetFocus(), grid.m_hWnd);
  EXPECT_EQ(Current(), "3,1");
  EXPECT_TRUE(grid.IsCellSelected(1, 2));

  grid.log.clear();
  clock.Advance(::GetDoubleClickTime() + 1);
  PressAt(At(3, 1));
  EXPECT_EQ(grid.log, (std::vector<std::string>{"start 3,1", "click 3,1"}));
  EXPECT_EQ(::GetFocus(), edit);
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 4}));
}

// A cell control that shows its cell's value, as a form's column control does: entering
// the cell loads it, and what is typed marks it changed. Its window is an edit, or a combo
// box whose edit part takes the typing.
class ValueWrapper : public CGXWndWrapper {
 public:
  ValueWrapper(CGXBrowserWnd* grid, HWND window) : CGXWndWrapper(grid, CWnd::FromHandle(window), false, true, true) {}
  void Init(ROWCOL row, ROWCOL col) override {
    CGXWndWrapper::Init(row, col);
    CGXStyle style;
    Grid()->ComposeStyle(row, col, style);
    ::SetWindowText(GetWndPtr()->m_hWnd, style.GetValue());
    SetModify(false);
  }
  // The window keeps its own height: a combo box sizes itself.
  RECT GetCellRect(ROWCOL row, ROWCOL col) override {
    RECT rect = CGXWndWrapper::GetCellRect(row, col);
    RECT own;
    ::GetWindowRect(GetWndPtr()->m_hWnd, &own);
    rect.bottom = rect.top + (own.bottom - own.top);
    return rect;
  }
  bool GetModify() override { return ::SendMessage(TypedWindow(), EM_GETMODIFY, 0, 0) != 0; }
  void SetModify(bool modified) override { ::SendMessage(TypedWindow(), EM_SETMODIFY, modified, 0); }

 private:
  HWND TypedWindow() const {
    const HWND window = GetWndPtr()->m_hWnd;
    const HWND edit = ::GetWindow(window, GW_CHILD);
    return edit ? edit : window;
  }
};

// The dialog around the grid hears Cancel.
int cancels = 0;
INT_PTR CountCancels(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) ++cancels;
  return FALSE;
}

// Escape in a cell whose text was changed puts back the cell's value, its text selected, and
// the dialog hears nothing; in an unchanged cell it is the dialog's Cancel. A dropped list
// takes the first Escape itself and closes, the text kept.
TEST_F(EditedGridTest, EscapeInAChangedCellPutsBackItsValueAndInAnUnchangedOneCancelsTheDialog) {
  ::SetWindowLongPtr(parent, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&CountCancels));
  grid.RegisterControl(141, std::make_unique<ValueWrapper>(&grid, edit));
  const HWND combo = ::CreateWindowEx(0, "ComboBox", "", WS_CHILD | CBS_DROPDOWN, 0, 0, 60, 20, grid.m_hWnd,
                                      reinterpret_cast<HMENU>(71), nullptr, nullptr);
  ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("r9"));
  grid.RegisterControl(142, std::make_unique<ValueWrapper>(&grid, combo));
  grid.ColumnStyle(2).controlId = 142;
  const auto press = [&](UINT key) {
    qv::input::PressKey(key);
    PumpAsDialog();
  };

  cancels = 0;
  Enter(3, 1);
  qv::input::TypeText("7");
  press(VK_ESCAPE);
  EXPECT_EQ(qv::GetWindowTextString(edit), "r2");
  EXPECT_EQ(Selection(), (std::pair<DWORD, DWORD>{0, 2}));
  EXPECT_EQ(::GetFocus(), edit);
  EXPECT_EQ(Current(), "3,1");
  EXPECT_EQ(cancels, 0);
  press(VK_ESCAPE);  // nothing changed now
  EXPECT_EQ(cancels, 1);

  cancels = 0;
  grid.SetCurrentCell(2, 2);
  ASSERT_TRUE(::IsChild(combo, ::GetFocus()));
  qv::input::TypeText("x");
  press(VK_F4);
  ASSERT_TRUE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  press(VK_ESCAPE);
  EXPECT_FALSE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
  EXPECT_EQ(qv::GetWindowTextString(combo), "x");
  press(VK_ESCAPE);
  EXPECT_EQ(qv::GetWindowTextString(combo), "r1");
  EXPECT_EQ(cancels, 0);
  press(VK_ESCAPE);
  EXPECT_EQ(cancels, 1);
}

// What lies beyond the cells is painted empty, so rows the source no longer has and the
// room a narrowed column gave up show nothing of what was drawn there.
TEST_F(GXBrowserWndTest, RowsAndColumnRoomThatIsGoneIsPaintedEmpty) {
  RECT client;
  ::GetClientRect(grid.m_hWnd, &client);
  const struct {
    const char* name;
    std::function<void()> change;
    RECT emptied;
  } cases[] = {
      {"fewer records", [&] { grid.records = 2; }, {0, 60, client.right, client.bottom}},
      {"a narrower column", [&] { grid.SetColWidth(3, 30); }, {190, 0, client.right, 60}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ::UpdateWindow(grid.m_hWnd);
    c.change();
    qv::WindowRecording(grid.m_hWnd).Clear();
    grid.Redraw();
    ::UpdateWindow(grid.m_hWnd);
    const std::vector<qv::DrawCall>& calls = qv::WindowRecording(grid.m_hWnd).Calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(), [&](const qv::DrawCall& call) {
      return call.kind == qv::DrawCall::Kind::Fill && call.colour == ::GetSysColor(COLOR_WINDOW) &&
             call.rect.left <= c.emptied.left && call.rect.top <= c.emptied.top &&
             call.rect.right >= c.emptied.right && call.rect.bottom >= c.emptied.bottom;
    }));
    for (const std::string& text : qv::WindowRecording(grid.m_hWnd).Texts()) EXPECT_NE(text, "r2");
  }
}

TEST_F(GXBrowserWndTest, DeleteOnWholeRowsRemovesThemUnlessForbidden) {
  struct DeletingGrid : LoggingGrid {
    void DeleteRows(const std::vector<CGXRange>& ranges) override {
      for (const CGXRange& range : ranges) deleted.push_back(range.top);
    }
    std::vector<ROWCOL> deleted;
  } deleting;
  ASSERT_TRUE(deleting.CreateGrid(0, WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, CWnd::FromHandle(parent), 51));
  deleting.AddColumn(60);
  deleting.SetDefaultRowHeight(20);
  deleting.SelectRange({2, 1, 2, 1, true, false}, false);
  deleting.readOnly = true;
  EXPECT_FALSE(deleting.ProcessKeys(&deleting, WM_KEYDOWN, VK_DELETE, 1, 0));
  deleting.readOnly = false;
  deleting.deleteByKey = false;
  EXPECT_FALSE(deleting.ProcessKeys(&deleting, WM_KEYDOWN, VK_DELETE, 1, 0));
  deleting.deleteByKey = true;
  EXPECT_TRUE(deleting.ProcessKeys(&deleting, WM_KEYDOWN, VK_DELETE, 1, 0));
  EXPECT_EQ(deleting.deleted, std::vector<ROWCOL>{2});
}

TEST_F(GXBrowserWndTest, ActivationFollowsTheFocusFromOutsideOnly) {
  HWND other = MakeChild(parent, 60, "Plain");
  HWND inner = MakeChild(grid.m_hWnd, 61, "Plain");
  ::SetFocus(other);
  ::SetFocus(grid.m_hWnd);
  ::SetFocus(inner);
  ::SendMessage(grid.m_hWnd, WM_KILLFOCUS, reinterpret_cast<WPARAM>(other), 0);
  grid.LockFocus(true);
  ::SendMessage(grid.m_hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(other), 0);
  grid.LockFocus(false);
  EXPECT_EQ(grid.log, (std::vector<std::string>{"activate", "deactivate"}));
}

// The prompt of the long-operation tests: statuses seen and the answer to the question.
class FakePrompt : public CGXLongOperationPrompt {
 public:
  void ShowStatus(const CString& text) override { statuses.emplace_back(text.GetString()); }
  bool AskAbort(const CString& question) override {
    questions.emplace_back(question.GetString());
    return answer;
  }
  std::vector<std::string> statuses;
  std::vector<std::string> questions;
  bool answer = true;
};

TEST_F(GXBrowserWndTest, LongOperationShowsAfterItsDelayAndAbortsOnEscapeWhenConfirmed) {
  FakePrompt prompt;
  SetGXLongOperationPrompt(&prompt);
  for (bool answer : {true, false}) {
    prompt = FakePrompt{};
    prompt.answer = answer;
    CGXLongOperation operation({"Sortiere ...", "Abbrechen?", true, 200, 100});
    clock.Advance(199);
    EXPECT_TRUE(operation.DoMessages());
    EXPECT_TRUE(prompt.statuses.empty());
    ::SetFocus(grid.m_hWnd);
    qv::input::PressKey(VK_ESCAPE);
    clock.Advance(1);
    EXPECT_EQ(operation.DoMessages(), !answer);
    EXPECT_EQ(prompt.statuses, std::vector<std::string>{"Sortiere ..."});
    EXPECT_EQ(prompt.questions, std::vector<std::string>{"Abbrechen?"});
  }
  SetGXLongOperationPrompt(nullptr);
}

TEST_F(GXBrowserWndTest, WrapperShowsItsWindowOnlyOverTheActiveCurrentCell) {
  CWnd* edit = CWnd::FromHandle(MakeChild(grid.m_hWnd, 70, "Plain"));
  ::ShowWindow(edit->m_hWnd, SW_HIDE);
  grid.RegisterControl(141, std::make_unique<CGXWndWrapper>(&grid, edit, false, true, true));
  grid.ColumnStyle(1).controlId = 141;
  grid.SetCurrentCell(2, 1);
  EXPECT_FALSE(::IsWindowVisible(edit->m_hWnd));
  grid.activation = GXActivation::onCurrentCell;
  grid.SetCurrentCell(3, 1);
  EXPECT_TRUE(::IsWindowVisible(edit->m_hWnd));
  RECT rect;
  ::GetWindowRect(edit->m_hWnd, &rect);
  ::MapWindowPoints(nullptr, grid.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
  EXPECT_EQ(rect.left, 40);
  EXPECT_EQ(rect.top, 60);
  grid.SetCurrentCell(3, 2);
  EXPECT_FALSE(::IsWindowVisible(edit->m_hWnd));
}

TEST_F(GXBrowserWndTest, ScrollBarsShowWhileRowsOrColumnsDoNotFitAndMoveTheView) {
  const auto style = [&] { return static_cast<DWORD>(::GetWindowLong(grid.m_hWnd, GWL_STYLE)); };
  ::UpdateWindow(grid.m_hWnd);
  EXPECT_FALSE(style() & (WS_VSCROLL | WS_HSCROLL));

  grid.records = 40;
  for (int i = 0; i < 3; ++i) grid.AddColumn(60);  // 40 + 6 x 60 > 300
  grid.Redraw();
  ::UpdateWindow(grid.m_hWnd);
  ASSERT_TRUE(style() & WS_VSCROLL);
  ASSERT_TRUE(style() & WS_HSCROLL);
  SCROLLINFO rows;
  rows.fMask = SIF_ALL;
  ::GetScrollInfo(grid.m_hWnd, SB_VERT, &rows);
  RECT client;
  ::GetClientRect(grid.m_hWnd, &client);
  const int page = (client.bottom - 20) / 20;
  EXPECT_EQ(rows.nMax, 39);
  EXPECT_EQ(rows.nPage, static_cast<UINT>(page));

  grid.SendMessage(WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(grid.GetTopRow(), 1 + page);
  grid.SendMessage(WM_VSCROLL, SB_BOTTOM);
  EXPECT_EQ(grid.GetTopRow(), 40 - page + 1);  // the last row at the bottom, no blank below
  ROWCOL row, col;
  EXPECT_EQ(grid.HitTest(CPoint(45, 25), row, col), GXHit::cell);
  EXPECT_EQ(row, 40 - page + 1);

  grid.SendMessage(WM_HSCROLL, SB_LINEDOWN);
  EXPECT_EQ(grid.GetLeftCol(), 2);
  grid.HitTest(CPoint(45, 25), row, col);
  EXPECT_EQ(col, 2);
  grid.HitTest(CPoint(20, 25), row, col);
  EXPECT_EQ(col, 0);  // the row headers stay

  // The current cell is scrolled into view.
  grid.SetCurrentCell(1, 1);
  EXPECT_EQ(grid.GetTopRow(), 1);
  EXPECT_EQ(grid.GetLeftCol(), 1);
}

TEST_F(GXBrowserWndTest, TheShownControlFollowsItsCellAsTheViewScrollsAndHidesOutOfSight) {
  grid.records = 40;
  CWnd* edit = CWnd::FromHandle(MakeChild(grid.m_hWnd, 70, "Plain"));
  ::ShowWindow(edit->m_hWnd, SW_HIDE);
  grid.RegisterControl(141, std::make_unique<CGXWndWrapper>(&grid, edit, false, true, true));
  grid.ColumnStyle(1).controlId = 141;
  grid.activation = GXActivation::onCurrentCell;
  ::UpdateWindow(grid.m_hWnd);
  grid.SetCurrentCell(2, 1);
  const auto top = [&] {
    RECT rect;
    ::GetWindowRect(edit->m_hWnd, &rect);
    ::MapWindowPoints(nullptr, grid.m_hWnd, reinterpret_cast<POINT*>(&rect), 2);
    return rect.top;
  };
  EXPECT_EQ(top(), 40);
  grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_TRUE(::IsWindowVisible(edit->m_hWnd));
  EXPECT_EQ(top(), 20);
  grid.SendMessage(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_FALSE(::IsWindowVisible(edit->m_hWnd));  // under the header row
  grid.SendMessage(WM_VSCROLL, SB_TOP);
  EXPECT_TRUE(::IsWindowVisible(edit->m_hWnd));
  EXPECT_EQ(top(), 40);
}

TEST_F(GXBrowserWndTest, TheWheelScrollsThreeRowsANotchAndSmallStepsAddUp) {
  grid.records = 40;
  ::UpdateWindow(grid.m_hWnd);
  POINT at = At(1, 1);
  ::ClientToScreen(grid.m_hWnd, &at);
  qv::input::MouseWheel(-WHEEL_DELTA, at);
  Pump();
  EXPECT_EQ(grid.GetTopRow(), 1 + CGXBrowserWnd::kWheelRows);
  qv::input::MouseWheel(WHEEL_DELTA / 2, at);
  Pump();
  EXPECT_EQ(grid.GetTopRow(), 1 + CGXBrowserWnd::kWheelRows);
  qv::input::MouseWheel(WHEEL_DELTA / 2, at);
  Pump();
  EXPECT_EQ(grid.GetTopRow(), 1);
}

TEST_F(GXBrowserWndTest, AHeaderEdgeDraggedSizesItsColumnAndClicksNoHeader) {
  grid.activation = GXActivation::onCurrentCell;
  const POINT edge{40 + 60, 10};  // the right edge of column 1's header
  EXPECT_EQ(grid.GetColWidth(1), 60);
  POINT from = edge;
  POINT to{edge.x + 35, edge.y};
  ::ClientToScreen(grid.m_hWnd, &from);
  ::ClientToScreen(grid.m_hWnd, &to);
  qv::input::MouseButton(VK_LBUTTON, true, from);
  qv::input::MoveMouse(to);
  qv::input::MouseButton(VK_LBUTTON, false, to);
  Pump();
  EXPECT_EQ(grid.GetColWidth(1), 95);
  EXPECT_EQ(grid.GetColWidth(2), 60);
  EXPECT_EQ(grid.log, std::vector<std::string>{"activate"});  // the focus, and no header click
  EXPECT_TRUE(grid.GetSelection().empty());
}

TEST_F(GXBrowserWndTest, ACellsTipShowsWhenThePointerRestsOnItAndAnotherCellWaitsAnew) {
  grid.tipRow = 2;
  grid.EnableGridToolTips();
  const HWND tip = grid.GetToolTipWindow();
  ASSERT_TRUE(tip);
  const auto rest = [&](ROWCOL row, ROWCOL col) {
    POINT at = At(row, col);
    ::ClientToScreen(grid.m_hWnd, &at);
    qv::input::MoveMouse(at);
    Pump();
    clock.Advance(::GetDoubleClickTime());
    Pump();
  };
  rest(1, 1);
  EXPECT_FALSE(::IsWindowVisible(tip));
  rest(2, 1);
  EXPECT_TRUE(::IsWindowVisible(tip));
  EXPECT_EQ(qv::GetWindowTextString(tip), "Tipp zu r1");
  POINT at = At(2, 2);
  ::ClientToScreen(grid.m_hWnd, &at);
  qv::input::MoveMouse(at);
  Pump();
  EXPECT_FALSE(::IsWindowVisible(tip));
}

}  // namespace
