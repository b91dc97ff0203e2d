/*
 * Checks two things: how CGXTabStatic draws a cell with icon and colour markup, and how a table
 * wrapper places and shows column controls over the current cell. TabStaticTest draws into a
 * top-level window whose drawing calls are recorded. It drops fills and cuts each description
 * before " font", so tests compare only the kind, position, text and colour. WrapperTest opens a
 * table form from column specs and attaches a FakeBuffer as the record source. It then moves the
 * current cell or sends mouse input, and checks window rectangles, the drop state, visibility,
 * recorded texts and the buffer's call log.
 */
#include "controls/GXTabStatic.h"
#include "controls/tests/TableTest.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/DeviceContext.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/WindowPosition.h"

namespace {

using qv::DrawCall;
using qv::test::ColumnSpec;
using qv::test::FakeBuffer;
using qv::test::TableTest;

// Cell (10, 20)-(210, 40): the text room starts at (12, 21) and is 17 pixels high.
class TabStaticTest : public qv::test::WindowTest {
 protected:
  std::vector<std::string> Draw(const CString& text) {
    const HWND window = MakeTopLevel();
    // Pumping first lets the window finish its own painting. Clearing the recording afterwards
    // leaves only the calls made by cell.Draw.
    Pump();
    qv::WindowRecording(window).Clear();
    const HDC dc = ::GetDC(window);
    CGXStyle style;
    style.value = text;
    style.textColor = RGB(0, 0, 0);
    style.interior = RGB(255, 255, 255);
    CGXTabStatic cell(nullptr);
    cell.Draw(dc, RECT{10, 20, 210, 40}, 1, 1, style);
    ::ReleaseDC(window, dc);
    std::vector<std::string> calls;
    for (const DrawCall& call : qv::WindowRecording(window).Calls())
      if (call.kind != DrawCall::Kind::Fill) calls.push_back(call.Describe().substr(0, call.Describe().find(" font")));
    return calls;
  }
};

TEST_F(TabStaticTest, IconAndColourMarkupDrawTheIconThenTheColouredText) {
  const HICON icon = ::LoadIcon(nullptr, IDI_APPLICATION);
  CString text;
  // The icon handle is written in hex inside the markup. The text then moves from x 12 to 29: the
  // icon spans 12 to 27, and a gap of 2 follows. RGB(0,0,255) is the COLORREF 0xFF0000, which is
  // how the recording prints it.
  text.Format("$$(%X)$RGB(0,0,255)Wort", static_cast<unsigned>(reinterpret_cast<uintptr_t>(icon)));
  EXPECT_EQ(Draw(text), (std::vector<std::string>{
                            "icon (12,22,27,37) " + std::to_string(reinterpret_cast<uintptr_t>(icon)),
                            "text (29,21) \"Wort\" colour FF0000"}));
  // No live icon: nothing drawn for it, the text stays where it was.
  EXPECT_EQ(Draw("$$(1A2B)$RGB(0,0,255)Wort"), (std::vector<std::string>{"text (29,21) \"Wort\" colour FF0000"}));
}

TEST_F(TabStaticTest, IncompleteMarkupIsDrawnAsPlainText) {
  // Each cut-off markup is drawn exactly as written, at the plain text start (12,21), in the
  // style's black.
  for (const char* text : {"$RGB(1,2", "$$(", "$RGB(1,2)x", "$$(12"})
    EXPECT_EQ(Draw(text), (std::vector<std::string>{std::string("text (12,21) \"") + text + "\" colour 000000"})) << text;
}

class WrapperTest : public TableTest {};

TEST_F(WrapperTest, AnActiveComboColumnKeepsTheCombosHeight) {
  FakeBuffer buffer;
  buffer.AddRecord({});
  // Column 102 is a drop-down-list combo 80 wide. Its own window height is read before the row
  // height is changed.
  Open({{101, "A"}, {102, "C", 80, "COMBOBOX", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL}});
  Table().SetRecordBuffer(&buffer);
  const HWND combo = Column(102).GetSafeHwnd();
  RECT own;
  ::GetWindowRect(combo, &own);
  // A row height of 15 is set. The combo made current must still keep its own height, while the
  // edit of column 101 is fitted to the row.
  Table().SetDefaultRowHeight(15);
  ASSERT_TRUE(Table().SetCurrentCell(1, 2));
  RECT shown;
  ::GetWindowRect(combo, &shown);
  EXPECT_EQ(shown.bottom - shown.top, own.bottom - own.top);
  ASSERT_TRUE(Table().SetCurrentCell(1, 1));
  RECT edit;
  ::GetWindowRect(Column(101).GetSafeHwnd(), &edit);
  EXPECT_EQ(edit.bottom - edit.top, 15 - 1);  // above the row's grid line
}

// A combo column's list drops right under the cell it edits, a double click on the cell
// opening it; a cell that cannot be edited (the buffer only reads) opens no list, its double
// click goes to the buffer.
TEST_F(WrapperTest, AComboCellsListDropsUnderItsCellAndACellThatCannotBeEditedOpensNone) {
  // Runs the same double click twice: once with a kCanEdit buffer and once with a buffer that can
  // only read. The form is destroyed at the end of each pass, so the next Open starts fresh.
  for (const bool editable : {true, false}) {
    SCOPED_TRACE(editable);
    FakeBuffer buffer(editable ? CUIRecordBuffer::kCanEdit : 0);
    buffer.AddRecord({});
    buffer.AddRecord({});
    Open({{101, "A"}, {102, "C", 80, "COMBOBOX", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL}});
    Table().SetRecordBuffer(&buffer);
    const HWND combo = Column(102).GetSafeHwnd();
    for (const char* item : {"x", "y"}) ::SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    RECT cell = Table().CalcRectFromRowCol(2, 2);
    ::MapWindowPoints(Table().m_hWnd, nullptr, reinterpret_cast<POINT*>(&cell), 2);
    const POINT at{cell.left + 4, cell.top + 4};
    // Empties the buffer's log, so only the calls made by the double click remain.
    TakeLog();
    // Two down-up pairs at the same point make the double click.
    for (int press = 0; press < 2; ++press) {
      qv::input::MouseButton(VK_LBUTTON, true, at);
      qv::input::MouseButton(VK_LBUTTON, false, at);
    }
    Pump();
    // The list window is found by its class and exists in both passes. In the read-only pass the
    // test therefore checks that it is hidden.
    const HWND list = ::FindWindow(WC_COMBOLBOX, nullptr);
    ASSERT_NE(list, nullptr);
    if (editable) {
      ASSERT_TRUE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
      RECT field, dropped;
      ::GetWindowRect(combo, &field);
      ::GetWindowRect(list, &dropped);
      EXPECT_EQ(field.left, cell.left);
      EXPECT_EQ(field.top, cell.top);
      EXPECT_EQ(dropped.left, cell.left);
      // The list's top equals the field's bottom, so the list drops right under the combo that
      // sits on the cell.
      EXPECT_EQ(dropped.top, field.bottom);
    } else {
      EXPECT_FALSE(::SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0));
      EXPECT_FALSE(::IsWindowVisible(list));
      const std::vector<std::string> log = TakeLog();
      // In the read-only pass the double click is logged by the buffer as OnCellDoubleClick for
      // column id 102.
      EXPECT_NE(std::find(log.begin(), log.end(), "OnCellDoubleClick(1,102)"), log.end());
    }
    form.DestroyWindow();
  }
}

TEST_F(WrapperTest, ADisabledControlIsNeverShownAndItsCellIsDrawnAsText) {
  FakeBuffer buffer;
  buffer.AddRecord({{101, "eins"}, {102, "zwei"}});
  buffer.access[102] = 0;  // editable by the buffer's word, yet its control is disabled
  Open({{101, "A"}, {102, "B", 80, "EDIT", WS_CHILD | WS_VISIBLE | WS_DISABLED}});
  Table().SetRecordBuffer(&buffer);
  ASSERT_TRUE(Table().SetCurrentCell(1, 2));
  // The disabled edit stays hidden even though its cell is the current one.
  EXPECT_FALSE(::IsWindowVisible(Column(102).GetSafeHwnd()));
  qv::WindowRecording(Table().m_hWnd).Clear();
  Table().Redraw();
  Pump();
  // After a redraw, the cell's value "zwei" appears among the recorded texts, drawn in place of
  // the control.
  const std::vector<std::string> texts = qv::WindowRecording(Table().m_hWnd).Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "zwei"), texts.end());
}

}  // namespace
