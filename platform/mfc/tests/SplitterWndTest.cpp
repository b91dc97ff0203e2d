#include <gtest/gtest.h>

#include <string>

#include "platform/mfc/FrameWnd.h"
#include "platform/mfc/SplitterWnd.h"
#include "platform/mfc/tests/WindowTest.h"
#include "platform/win32/Input.h"

namespace {

class PaneView : public CView {
  DECLARE_DYNCREATE(PaneView)

 protected:
  void OnDraw(CDC*) override {}
};

IMPLEMENT_DYNCREATE(PaneView, CView)

class NotAWindow : public CObject {
  DECLARE_DYNCREATE(NotAWindow)
};

IMPLEMENT_DYNCREATE(NotAWindow, CObject)

// A frame whose client is a static splitter of rows × columns views, each asked 100 × 80.
class SplitterFrame : public CFrameWnd {
 public:
  SplitterFrame(int rows, int columns) : rows_(rows), columns_(columns) {}

  CSplitterWndEx splitter;

 protected:
  BOOL OnCreateClient(LPCREATESTRUCT, CCreateContext* context) override {
    if (!splitter.CreateStatic(this, rows_, columns_)) return FALSE;
    for (int row = 0; row < rows_; ++row)
      for (int column = 0; column < columns_; ++column)
        if (!splitter.CreateView(row, column, RUNTIME_CLASS(PaneView), CSize(100, 80), context)) return FALSE;
    return TRUE;
  }

 private:
  int rows_, columns_;
};

class SplitterWndTest : public qv::test::WindowTest {
 protected:
  void TearDown() override {
    for (HWND frame : frames_)
      if (::IsWindow(frame)) ::DestroyWindow(frame);  // the frames delete themselves with their windows
    WindowTest::TearDown();
  }

  // The frame's client area is 400 × 300.
  SplitterFrame& MakeFrame(int rows, int columns) {
    auto* frame = new SplitterFrame(rows, columns);  // deletes itself with its window
    EXPECT_TRUE(frame->Create(nullptr, "Splitter", WS_OVERLAPPEDWINDOW | WS_VISIBLE));
    CRect window, client;
    frame->GetWindowRect(&window);
    frame->GetClientRect(&client);
    ::MoveWindow(frame->m_hWnd, 0, 0, window.Width() - client.Width() + 400, window.Height() - client.Height() + 300,
                 TRUE);
    frames_.push_back(frame->m_hWnd);
    return *frame;
  }

  std::vector<HWND> frames_;

  // The pane's rectangle in the splitter's client coordinates.
  static std::string PlaceOf(const CSplitterWnd& splitter, int row, int column) {
    CWnd* pane = splitter.GetPane(row, column);
    if (!pane) return "none";
    if (!pane->IsWindowVisible()) return "hidden";
    CRect rect;
    pane->GetWindowRect(&rect);
    splitter.ScreenToClient(&rect);
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + "-" + std::to_string(rect.right) + "," +
           std::to_string(rect.bottom);
  }
};

TEST_F(SplitterWndTest, PanesAreViewsWithTheirIdsLaidOutInTheFrame) {
  SplitterFrame& frame = MakeFrame(2, 3);
  CSplitterWnd& splitter = frame.splitter;
  EXPECT_EQ(splitter.GetDlgCtrlID(), 0xE900);
  CRect client;
  splitter.GetClientRect(&client);
  EXPECT_EQ(client, CRect(0, 0, 400, 300));  // the frame's pane: all of its client area

  EXPECT_EQ(splitter.IdFromRowCol(1, 2), 0xE912);
  for (int row = 0; row < 2; ++row) {
    for (int column = 0; column < 3; ++column) {
      CWnd* pane = splitter.GetPane(row, column);
      ASSERT_NE(pane, nullptr);
      EXPECT_EQ(pane->GetDlgCtrlID(), 0xE900 + row * 16 + column);
      EXPECT_TRUE(pane->IsKindOf(RUNTIME_CLASS(PaneView)));
      EXPECT_EQ(pane->GetExStyle() & WS_EX_CLIENTEDGE, WS_EX_CLIENTEDGE);
    }
  }
  // Columns 100 wide and a bar of 7; the last column and row take the rest.
  EXPECT_EQ(PlaceOf(splitter, 0, 0), "0,0-100,80");
  EXPECT_EQ(PlaceOf(splitter, 0, 1), "107,0-207,80");
  EXPECT_EQ(PlaceOf(splitter, 1, 2), "214,87-400,300");
  int current = 0, minimum = 0;
  splitter.GetColumnInfo(2, current, minimum);
  EXPECT_EQ(current, 186);

  // Below its minimum a column collapses and its room goes to those after it.
  splitter.SetColumnInfo(0, 15, 20);
  splitter.SetRowInfo(0, 120, 0);
  splitter.RecalcLayout();
  splitter.GetColumnInfo(0, current, minimum);
  EXPECT_EQ(current, -1);
  EXPECT_EQ(minimum, 20);
  EXPECT_EQ(PlaceOf(splitter, 0, 0), "hidden");
  EXPECT_EQ(PlaceOf(splitter, 1, 1), "7,127-107,300");
  EXPECT_FALSE(splitter.CreateView(0, 0, RUNTIME_CLASS(PaneView), CSize(1, 1), nullptr));  // taken
}

TEST_F(SplitterWndTest, DraggingABarResizesThePanesBesideIt) {
  SplitterFrame& frame = MakeFrame(1, 3);
  CSplitterWnd& splitter = frame.splitter;
  // The first bar spans x 100..106; take it at 102 and let go at 152.
  qv::input::MouseButton(VK_LBUTTON, true, [&] {
    CPoint p(102, 40);
    ::ClientToScreen(splitter.m_hWnd, &p);
    return p;
  }());
  Pump();
  EXPECT_EQ(::GetCapture(), splitter.m_hWnd);
  CPoint release(152, 200);  // the row does not matter
  ::ClientToScreen(splitter.m_hWnd, &release);
  qv::input::MoveMouse(release);
  qv::input::MouseButton(VK_LBUTTON, false, release);
  Pump();
  EXPECT_EQ(::GetCapture(), nullptr);
  EXPECT_EQ(PlaceOf(splitter, 0, 0), "0,0-150,300");
  EXPECT_EQ(PlaceOf(splitter, 0, 1), "157,0-207,300");  // its right edge stays
  EXPECT_EQ(PlaceOf(splitter, 0, 2), "214,0-400,300");

  // A bar cannot be dragged past the pane behind it.
  qv::input::Click(splitter.m_hWnd, {210, 10});  // the second bar, let go where it was taken
  Pump();
  EXPECT_EQ(PlaceOf(splitter, 0, 1), "157,0-207,300");
  CPoint grab(155, 10), drop(390, 10);
  ::ClientToScreen(splitter.m_hWnd, &grab);
  ::ClientToScreen(splitter.m_hWnd, &drop);
  qv::input::MouseButton(VK_LBUTTON, true, grab);
  qv::input::MouseButton(VK_LBUTTON, false, drop);
  Pump();
  EXPECT_EQ(PlaceOf(splitter, 0, 0), "0,0-200,300");
  EXPECT_EQ(PlaceOf(splitter, 0, 1), "207,0-207,300");
}

TEST_F(SplitterWndTest, AStaticSplitterHasOneToSixteenRowsAndColumnsOfWindows) {
  CWnd parent;
  ASSERT_TRUE(parent.Attach(MakeTopLevel()));
  CSplitterWnd tooWide, none, splitter;
  EXPECT_FALSE(tooWide.CreateStatic(&parent, 1, 17));
  EXPECT_FALSE(none.CreateStatic(&parent, 0, 1));
  ASSERT_TRUE(splitter.CreateStatic(&parent, 16, 16));
  EXPECT_FALSE(splitter.CreateView(0, 16, RUNTIME_CLASS(PaneView), CSize(10, 10), nullptr));
  EXPECT_FALSE(splitter.CreateView(0, 0, RUNTIME_CLASS(NotAWindow), CSize(10, 10), nullptr));  // and not kept
  EXPECT_TRUE(splitter.CreateView(15, 15, RUNTIME_CLASS(PaneView), CSize(10, 10), nullptr));
  EXPECT_EQ(splitter.GetPane(15, 15)->GetDlgCtrlID(), 0xE900 + 15 * 16 + 15);
  splitter.DestroyWindow();
  parent.Detach();
}

}  // namespace
