/*
 * Checks that a window region limits where a window is hit: points outside the region fall through
 * to the window below, and an empty region removes the whole hit area while the window stays
 * visible. The fixture makes a 300 by 200 popup with a child at 10, 10 to 110, 110, then pumps and
 * clears the log so that setup messages are not compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/GdiObjects.h"
#include "platform/win32/Input.h"
#include "platform/win32/WindowRegion.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

using Lines = std::vector<std::string>;

class WindowRegionTest : public qv::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    parent = MakeWindow("P", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
    child = MakeWindow("C", WS_CHILD | WS_VISIBLE, parent, 1, {10, 10, 110, 110});
    Pump();
    ClearLog();
  }

  HWND parent = nullptr;
  HWND child = nullptr;
};

TEST_F(WindowRegionTest, TheRegionCutsTheHitAreaAndAnEmptyOneHidesItWhole) {
  const HRGN corner = CreateRectRgn(0, 0, 50, 50);
  EXPECT_EQ(GetObjectType(corner), OBJ_REGION);
  EXPECT_TRUE(SetWindowRgn(child, corner, TRUE));
  // Once SetWindowRgn succeeds, the caller's handle no longer names a region object.
  EXPECT_EQ(GetObjectType(corner), 0u);  // the window owns it now
  // The region is relative to the window, so 0 to 50 covers screen 10 to 60: the point 20, 20 is
  // inside it and 80, 80 is not.
  EXPECT_EQ(WindowFromPoint({20, 20}), child);
  EXPECT_EQ(WindowFromPoint({80, 80}), parent);
  qv::input::Click(parent, {80, 80});
  Pump();
  EXPECT_EQ(Log({WM_LBUTTONDOWN}), (Lines{"P LBUTTONDOWN"}));

  SetWindowRgn(child, CreateRectRgn(0, 0, 0, 0), TRUE);
  EXPECT_EQ(WindowFromPoint({20, 20}), parent);
  EXPECT_TRUE(IsWindowVisible(child));  // hidden by its region only

  // A null region gives back the full rectangle, so 80, 80 hits the child again.
  SetWindowRgn(child, nullptr, TRUE);
  EXPECT_EQ(WindowFromPoint({80, 80}), child);
}

TEST_F(WindowRegionTest, ATopLevelWindowWithAnEmptyRegionLeavesThePointToTheWindowBelow) {
  const HWND above = MakeWindow("A", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
  EXPECT_EQ(WindowFromPoint({200, 150}), above);
  // An empty region on the upper top-level window lets the point reach the popup beneath it.
  SetWindowRgn(above, CreateRectRgn(0, 0, 0, 0), FALSE);
  EXPECT_EQ(WindowFromPoint({200, 150}), parent);
}

}  // namespace
