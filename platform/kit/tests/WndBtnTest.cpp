/*
 * Checks that a window button sends a control notification only once it sits on a bar, and then
 * sends it to the bar's target through the bar's notification window. RecordingFrame logs every
 * WM_COMMAND the frame receives. EditBtn supplies an edit as the button's window. Bar answers its
 * SECBarNotifyWnd as the notification window, and SetUp creates that window against the frame.
 */
#include "platform/kit/WndBtn.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/kit/BarNotifyWnd.h"
#include "platform/mfc/Edit.h"
#include "platform/mfc/tests/WindowTest.h"

namespace qv::test {
namespace {

// Keeps the commands that reach it.
class RecordingFrame : public CWnd {
 public:
  struct Command {
    WPARAM wParam;
    LPARAM lParam;
  };
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The command is recorded before default handling, so the test sees it whatever that handling
    // does.
    if (message == WM_COMMAND) commands.push_back({wParam, lParam});
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<Command> commands;
};

// A window button that is an edit.
class EditBtn : public SECWndBtn {
 public:
  CWnd* GetWnd() override { return &edit; }
  BOOL CreateWnd(DWORD style, const RECT& rect, CWnd* parent, UINT id) override {
    return edit.Create(style, rect, parent, id);
  }
  CEdit edit;
};

class Bar : public SECButtonBar {
 public:
  SECBtnImageMgr* GetImageManager() override { return nullptr; }
  HWND GetNotifyWnd() override { return notify.GetSafeHwnd(); }
  SECBarNotifyWnd notify;
};

class WndBtnTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    // Subclassing routes the top-level window's messages through RecordingFrame::WindowProc.
    frame.SubclassWindow(MakeTopLevel());
    ASSERT_TRUE(bar.notify.Create(frame.m_hWnd));
  }
  void TearDown() override {
    // The notification window is destroyed before the frame it was created against.
    bar.notify.DestroyWindow();
    frame.DestroyWindow();
    WindowTest::TearDown();
  }
  RecordingFrame frame;
  Bar bar;
};

TEST_F(WndBtnTest, NotificationsReachTheBarsTargetThroughItsNotificationWindowAndNobodyOffABar) {
  EditBtn button;
  EXPECT_EQ(button.GetType(), SECWndBtn::kTypeWindow);
  ASSERT_TRUE(button.CreateWnd(WS_CHILD | WS_VISIBLE, RECT{0, 0, 80, 20}, &frame, 1234));
  // With no bar set, SendNotification answers FALSE and nothing reaches the frame.
  EXPECT_FALSE(button.SendNotification(0x201, 1234));  // on no bar yet
  EXPECT_TRUE(frame.commands.empty());

  button.Init(&bar, 1234, {});
  EXPECT_TRUE(button.SendNotification(0x201, 1234));
  ASSERT_EQ(frame.commands.size(), 1u);
  // The notification code rides in the high word and the control id in the low word. lParam
  // carries the edit's handle, as for a native control notification.
  EXPECT_EQ(frame.commands[0].wParam, MAKEWPARAM(1234, 0x201));
  EXPECT_EQ(frame.commands[0].lParam, reinterpret_cast<LPARAM>(button.edit.m_hWnd));
  // The test expects a window button to answer FALSE to mouse input during customization.
  EXPECT_FALSE(button.OnCustomizeMouse(WM_LBUTTONDOWN, 0, 0));
}

}  // namespace
}  // namespace qv::test
