/*
 * Checks that restoring a top-level window through SetWindowPlacement keeps its rectangle on the
 * 0, 0, 1280, 984 work area. A rectangle that sticks out is slid back with its size kept, and it
 * is cut to the work area only when it is larger. A child window's rectangle is left as given.
 */
#include <gtest/gtest.h>

#include "platform/win32/WindowPosition.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

using WindowPlacementTest = qv::test::KernelTest;

// Applies a placement with SW_SHOWNORMAL and the given normal rectangle, then reads back the
// screen rectangle that results.
RECT Restored(HWND window, RECT normal) {
  WINDOWPLACEMENT placement;
  placement.showCmd = SW_SHOWNORMAL;
  placement.rcNormalPosition = normal;
  SetWindowPlacement(window, &placement);
  RECT rect;
  GetWindowRect(window, &rect);
  return rect;
}

TEST_F(WindowPlacementTest, APlacementKeepsTopLevelWindowsOnTheWorkArea) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPEDWINDOW, nullptr, 0, {10, 10, 410, 310});
  struct Case {
    RECT normal;
    RECT expected;  // in the work area 0, 0, 1280, 984
  };
  // The second case is 400 wide and slides left until its right edge is 1280, giving a left of
  // 880. The last case is wider and taller than the work area, so it becomes the work area itself.
  for (const Case& each : {Case{{20, 30, 420, 330}, {20, 30, 420, 330}},
                           Case{{1500, 200, 1900, 500}, {880, 200, 1280, 500}},  // on a second screen once
                           Case{{-300, -50, 100, 250}, {0, 0, 400, 300}},
                           Case{{100, 900, 500, 1200}, {100, 684, 500, 984}},
                           Case{{-10, 10, 2000, 1100}, {0, 0, 1280, 984}}}) {
    const RECT rect = Restored(frame, each.normal);
    EXPECT_EQ(rect.left, each.expected.left);
    EXPECT_EQ(rect.top, each.expected.top);
    EXPECT_EQ(rect.right, each.expected.right);
    EXPECT_EQ(rect.bottom, each.expected.bottom);
  }
  WINDOWPLACEMENT back;
  GetWindowPlacement(frame, &back);
  // The stored normal rectangle is the adjusted one, so after the last case its right edge is
  // 1280.
  EXPECT_EQ(back.rcNormalPosition.right, 1280);

  const HWND child = MakeWindow("C", WS_CHILD, frame, 1, {0, 0, 10, 10});
  const RECT rect = Restored(child, {1500, 10, 1600, 20});  // a child is its parent's business
  RECT parent;
  GetWindowRect(frame, &parent);
  // The child keeps its left of 1500, outside the parent, with no adjustment.
  EXPECT_GT(rect.left, parent.right);
}

}  // namespace
