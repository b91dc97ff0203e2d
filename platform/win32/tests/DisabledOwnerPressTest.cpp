#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Input.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

using qv::test::KernelTest;
using Lines = std::vector<std::string>;

// A frame disabled by the modal box it owns, and another window that is active.
class DisabledOwnerPressTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    frame = MakeWindow("F", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
    inner = MakeWindow("I", WS_CHILD | WS_VISIBLE, frame, 1, {0, 0, 50, 50});
    box = MakeWindow("M", WS_POPUP | WS_VISIBLE, frame, 0, {400, 0, 500, 100});
    other = MakeWindow("X", WS_POPUP | WS_VISIBLE, nullptr, 0, {600, 0, 700, 100});
    EnableWindow(frame, FALSE);
    SetActiveWindow(other);
    Pump();
    ClearLog();
  }

  HWND frame = nullptr;
  HWND inner = nullptr;
  HWND box = nullptr;
  HWND other = nullptr;
};

TEST_F(DisabledOwnerPressTest, APressOnTheDisabledOwnerActivatesItsModalBoxAndIsDropped) {
  qv::input::Click(inner, POINT{5, 5});
  qv::input::Click(frame, POINT{100, 100});
  Pump();
  EXPECT_EQ(GetActiveWindow(), box);
  EXPECT_EQ(Log({WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP}), Lines{});
}

TEST_F(DisabledOwnerPressTest, WithoutAnEnabledOwnedWindowThePressIsDroppedAndNothingIsActivated) {
  EnableWindow(box, FALSE);
  qv::input::Click(inner, POINT{5, 5});
  Pump();
  EXPECT_EQ(GetActiveWindow(), other);
  EXPECT_EQ(Log({WM_LBUTTONDOWN, WM_LBUTTONUP}), Lines{});
}

// Disabled while it was active, before the modal loop's window shows: the focus is gone and
// keys would reach the frame itself, where Alt+F4 closed it under the loop.
TEST_F(DisabledOwnerPressTest, KeysForTheActiveDisabledOwnerAreDroppedSoAltF4ClosesNothing) {
  EnableWindow(frame, TRUE);
  SetActiveWindow(frame);
  SetFocus(inner);
  EnableWindow(frame, FALSE);
  ClearLog();
  qv::input::PressKeyWith({VK_MENU}, VK_F4);
  qv::input::PressKey(VK_RETURN);
  Pump();
  EXPECT_TRUE(IsWindow(frame));
  EXPECT_EQ(Log({WM_SYSKEYDOWN, WM_KEYDOWN, WM_SYSCOMMAND, WM_CLOSE}), Lines{});
}

}  // namespace
