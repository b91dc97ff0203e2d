/*
 * Tests of a splitter window laid out from the "Splitter" form description, where id 150 holds one
 * row of two panes: button 151 in column 0 and tree 152 in column 1. The static SpreadSizeChange
 * is checked on plain width vectors. The other tests use a live form, where RelayForm records what
 * the panes pass up and answers with values the tests can recognise. Each fixture test starts from
 * a shown form whose queue has been drained, and anything posted needs another PumpForm before the
 * logs are checked.
 */
#include "controls/UISplitterWnd.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "controls/FrameControlsRegistration.h"
#include "controls/UIButton.h"
#include "controls/UITreeCtrl.h"
#include "controls/tests/FieldFormTest.h"
#include "platform/win32/CommonControls.h"

namespace {

using qv::test::FieldFormTest;

// A form that logs the commands, notifications and context-menu requests reaching it.
class RelayForm : public CUIDialog {
 public:
  // Each handled message is logged and answered with its own result, TRUE for the button's command
  // and 17 for a selection change, so a test can see that a pane returned the form's answer
  // unchanged; every other message falls through to CUIDialog.
  void PreWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool& handled) override {
    if (message == WM_COMMAND && LOWORD(wParam) == 151) {
      commands.emplace_back(wParam, lParam);
      result = TRUE;
      handled = true;
      return;
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == TVN_SELCHANGED) {
      notifications.push_back(reinterpret_cast<NMHDR*>(lParam)->hwndFrom);
      result = 17;
      handled = true;
      return;
    }
    if (message == WM_CONTEXTMENU) {
      menus.emplace_back(wParam, lParam);
      result = 0;
      handled = true;
      return;
    }
    CUIDialog::PreWindowProc(message, wParam, lParam, result, handled);
  }
  std::vector<std::pair<WPARAM, LPARAM>> commands;
  std::vector<HWND> notifications;
  // wParam names the control under the pointer, or 0 on the bar; lParam is the screen point.
  std::vector<std::pair<WPARAM, LPARAM>> menus;
};

class UISplitterWndTest : public FieldFormTest {
 protected:
  // Showing the form and draining its queue lets the splitter size its panes before any test
  // measures them.
  void SetUp() override {
    FieldFormTest::SetUp();
    RegisterFrameControls();
    ASSERT_EQ(form.AttachDescription("Splitter", nullptr), 0);
    form.ShowWindow(SW_SHOW);
    PumpForm();
  }
  void TearDown() override {
    if (form.m_hWnd) form.DestroyWindow();
    FieldFormTest::TearDown();
  }
  // Drains every message queued for the thread; a WM_CONTEXTMENU that the splitter posts to its
  // parent reaches RelayForm only here.
  void PumpForm() {
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  // Requires the item with id 150 to be a CUISplitterWnd, since the cast result is dereferenced
  // without a check.
  CUISplitterWnd& Splitter() { return *dynamic_cast<CUISplitterWnd*>(CUIWndFromHwnd(::GetDlgItem(form.m_hWnd, 150))); }
  CWnd* Pane(int column) { return Splitter().GetSplitter().GetPane(0, column); }
  HWND Control(int id, int column) { return ::GetDlgItem(Pane(column)->m_hWnd, id); }
  // Collects each column's current width; the minimum is read and dropped.
  std::vector<int> Widths() {
    std::vector<int> widths;
    for (int i = 0; i < Splitter().GetSplitter().GetColumnCount(); ++i) {
      int current = 0;
      int minimum = 0;
      Splitter().GetSplitter().GetColumnInfo(i, current, minimum);
      widths.push_back(current);
    }
    return widths;
  }
  static CRect ClientOf(HWND window) {
    CRect rect;
    ::GetClientRect(window, &rect);
    return rect;
  }
  static CRect WindowOf(HWND window) {
    CRect rect;
    ::GetWindowRect(window, &rect);
    return rect;
  }

  RelayForm form;
};

// Worked numbers: 7 over two columns gives 3 to each and the remaining 4 to the last. -7 gives -3
// and -4. A column at -1 is left alone and its share does not move to the other column. -300 stops
// at 0.
TEST(SplitterSizing, AChangeIsSpreadEvenlyTheLastTakingTheRestAndZeroStepsAlternate) {
  struct Case {
    int delta;
    std::vector<int> before, after;
  };
  const Case cases[] = {
      {7, {100, 100}, {103, 104}},      {-7, {100, 100}, {97, 96}},   {7, {-1, 100}, {-1, 104}},
      {-300, {100, 100}, {0, 0}},
  };
  for (const Case& c : cases) {
    int correction = 1;
    std::vector<int> sizes = c.before;
    CUISplitterWnd::SpreadSizeChange(sizes, c.delta, correction);
    EXPECT_EQ(sizes, c.after) << c.delta;
  }
  // Spreading 1 over three columns gives a share of zero, so the correction decides. The first
  // call adds 1 to every column; the second, reusing the same correction variable, takes 1 back
  // from the first two and adds 1 to the last.
  int correction = 1;
  std::vector<int> sizes{50, 50, 50};
  CUISplitterWnd::SpreadSizeChange(sizes, 1, correction);
  EXPECT_EQ(sizes, (std::vector<int>{51, 51, 51}));
  CUISplitterWnd::SpreadSizeChange(sizes, 1, correction);
  EXPECT_EQ(sizes, (std::vector<int>{50, 50, 52}));
}

TEST_F(UISplitterWndTest, OneRowOfTwoPanesHoldsTheButtonAndTheTreeWhichFillsItsPane) {
  EXPECT_EQ(Splitter().GetSplitter().GetRowCount(), 1);
  EXPECT_EQ(Splitter().GetSplitter().GetColumnCount(), 2);
  ASSERT_NE(Control(151, 0), nullptr);
  ASSERT_NE(Control(152, 1), nullptr);
  EXPECT_NE(dynamic_cast<CUIButton*>(Splitter().FindChild(151)), nullptr);
  EXPECT_NE(dynamic_cast<CUITreeCtrl*>(Splitter().FindChild(152)), nullptr);

  // A wider and then a narrower splitter are tried, and each time the tree's window rectangle must
  // match its pane's.
  for (int width : {320, 250}) {
    SCOPED_TRACE(width);
    ::SetWindowPos(Splitter().GetSafeHwnd(), nullptr, 0, 0, width, 100, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowOf(Control(152, 1)), WindowOf(Pane(1)->m_hWnd));
  }
}

// Growing by 7 splits as 3 and 4, matching the static spread. Collapsing to 0 by 0 and growing
// back must restore the same widths, so the empty size leaves the columns untouched.
TEST_F(UISplitterWndTest, ASizeChangeIsSpreadOverTheColumnsAndAnEmptyRectangleChangesNothing) {
  const std::vector<int> before = Widths();
  const CRect frame = WindowOf(Splitter().GetSafeHwnd());
  ::SetWindowPos(Splitter().GetSafeHwnd(), nullptr, 0, 0, frame.Width() + 7, frame.Height(), SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Widths(), (std::vector<int>{before[0] + 3, before[1] + 4}));

  const std::vector<int> grown = Widths();
  ::SetWindowPos(Splitter().GetSafeHwnd(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER);
  ::SetWindowPos(Splitter().GetSafeHwnd(), nullptr, 0, 0, frame.Width() + 7, frame.Height(), SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Widths(), grown);
}

// The click makes the button send BN_CLICKED to its pane, which passes it on to the form
// unchanged. Sending it straight to the pane checks that the form's TRUE comes back as the pane's
// own result.
TEST_F(UISplitterWndTest, CommandsAndNotificationsOfThePanesReachTheForm) {
  ::SendMessage(Control(151, 0), BM_CLICK, 0, 0);
  ASSERT_EQ(form.commands.size(), 1u);
  EXPECT_EQ(form.commands[0], (std::pair<WPARAM, LPARAM>{MAKEWPARAM(151, BN_CLICKED), reinterpret_cast<LPARAM>(Control(151, 0))}));
  EXPECT_EQ(::SendMessage(Pane(0)->m_hWnd, WM_COMMAND, MAKEWPARAM(151, BN_CLICKED), reinterpret_cast<LPARAM>(Control(151, 0))),
            TRUE);  // the form's answer

  // A hand-made selection change sent to the tree's pane must reach the form with the tree as
  // hwndFrom and return the form's 17.
  NMTREEVIEW changed{};
  changed.hdr = {Control(152, 1), 152, TVN_SELCHANGED};
  EXPECT_EQ(::SendMessage(Pane(1)->m_hWnd, WM_NOTIFY, 152, reinterpret_cast<LPARAM>(&changed)), 17);
  EXPECT_EQ(form.notifications, std::vector<HWND>{Control(152, 1)});
}

// The request goes to the splitter and is posted on to its parent, hence the PumpForm before each
// check.
TEST_F(UISplitterWndTest, ARightClickNamesTheControlUnderThePointerOrNoneOnTheBar) {
  const CRect button = WindowOf(Control(151, 0));
  const LPARAM point = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
  ::SendMessage(Splitter().GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Control(151, 0)), point);
  PumpForm();
  ASSERT_EQ(form.menus.size(), 1u);
  EXPECT_EQ(form.menus[0], (std::pair<WPARAM, LPARAM>{reinterpret_cast<WPARAM>(Control(151, 0)), point}));

  // The bar lies between the two panes.
  const CRect left = WindowOf(Pane(0)->m_hWnd);
  // Two pixels right of the left pane's edge lies in the bar, so the control is reported as 0
  // while the point is kept.
  const LPARAM onBar = MAKELPARAM(left.right + 2, left.top + 5);
  ::SendMessage(Splitter().GetSafeHwnd(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(Splitter().GetSplitter().m_hWnd), onBar);
  PumpForm();
  ASSERT_EQ(form.menus.size(), 2u);
  EXPECT_EQ(form.menus[1], (std::pair<WPARAM, LPARAM>{0, onBar}));

  // Handles are taken before detaching. The splitter is given back to the form afterwards so it is
  // destroyed with the form in TearDown.
  const HWND splitter = Splitter().GetSafeHwnd();
  const HWND control = Control(151, 0);
  ::SetParent(splitter, nullptr);
  ::SendMessage(splitter, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(control), point);
  PumpForm();
  EXPECT_EQ(form.menus.size(), 2u);  // without a parent nothing is posted
  ::SetParent(splitter, form.m_hWnd);
}

}  // namespace
