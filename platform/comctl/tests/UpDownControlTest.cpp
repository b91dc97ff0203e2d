/*
 * Drives the up-down control through simulated clicks, key presses and a stepped clock, next to an
 * Edit buddy that starts as "5" inside a popup parent. The fixture's hook on the parent logs each
 * scroll message as its code and signed position, and each UDN_DELTAPOS as position and delta,
 * into `scrolls`. It answers that notification with `veto`, so a test can cancel a step. Each test
 * creates the control with MakeUpDown, which attaches the buddy, then clicks the middle of an
 * arrow half and pumps the parent so that every notification has arrived before the assertions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/comctl/UpDownControl.h"
#include "platform/win32/Input.h"
#include "platform/win32/tests/support/ControlTest.h"

namespace {

using Lines = std::vector<std::string>;

class UpDownControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    qv::RegisterCommonControls();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    buddy = Control("Edit", "E", WS_CHILD | WS_VISIBLE | WS_TABSTOP, dialog, 101, {10, 10, 90, 30}, "5");
    onMessage = [this](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      // Only messages to the parent are logged; nullopt leaves a message to its normal handling.
      if (window != dialog) return std::nullopt;
      if (message == WM_VSCROLL || message == WM_HSCROLL) {
        // HIWORD is cast to short so that a position below zero logs as negative: 0xFFFF gives -1.
        scrolls.push_back(std::to_string(LOWORD(wParam)) + " " + std::to_string(static_cast<short>(HIWORD(wParam))));
      }
      // The header's code is checked before the cast because other WM_NOTIFY messages reach the
      // parent too.
      if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == UDN_DELTAPOS) {
        const auto* note = reinterpret_cast<const NMUPDOWN*>(lParam);
        scrolls.push_back("DELTAPOS " + std::to_string(note->iPos) + " " + std::to_string(note->iDelta));
        // A nonzero answer to UDN_DELTAPOS cancels the step, so with `veto` set the position and
        // the buddy's text stay as they were.
        return veto ? 1 : 0;
      }
      return std::nullopt;
    };
  }

  HWND MakeUpDown(DWORD style) {
    // The control sits at x 90 to 106, right where the buddy's rectangle ends, 16 wide and as tall
    // as the buddy.
    const HWND upDown = Control(UPDOWN_CLASS, "U", WS_CHILD | WS_VISIBLE | style, dialog, 102, {90, 10, 106, 30});
    SendMessage(upDown, UDM_SETBUDDY, reinterpret_cast<WPARAM>(buddy), 0);
    return upDown;
  }
  std::string BuddyText() {
    char text[32] = {};
    GetWindowText(buddy, text, sizeof text);
    return text;
  }
  // The middle of the up (upper) or down (lower) half.
  static POINT ArrowPoint(HWND upDown, bool up) {
    RECT rect;
    GetClientRect(upDown, &rect);
    // A quarter and three quarters of the height fall inside the upper and lower halves: a client
    // 16 wide and 20 high gives (8, 5) and (8, 15).
    return {rect.right / 2, up ? rect.bottom / 4 : rect.bottom * 3 / 4};
  }
  void ClickArrow(HWND upDown, bool up) {
    qv::input::Click(upDown, ArrowPoint(upDown, up));
    // Pumping handles the click and the notifications it causes before the test reads anything.
    Pump(dialog);
  }

  HWND dialog = nullptr;
  HWND buddy = nullptr;
  bool veto = false;
  Lines scrolls;
};

TEST_F(UpDownControlTest, ANewControlRunsFrom100DownTo0SoItsUpArrowLowersThePosition) {
  const HWND upDown = MakeUpDown(0);
  // Low word 0 is the upper end and high word 100 the lower, so the up arrow moves toward 0.
  EXPECT_EQ(SendMessage(upDown, UDM_GETRANGE, 0, 0), MAKELONG(0, 100));
  SendMessage(upDown, UDM_SETPOS, 0, 50);
  ClickArrow(upDown, true);
  EXPECT_EQ(SendMessage(upDown, UDM_GETPOS, 0, 0), 49);
  EXPECT_EQ(scrolls, (Lines{"DELTAPOS 50 -1", "4 49", "8 49"}));  // SB_THUMBPOSITION, then SB_ENDSCROLL
  SendMessage(upDown, UDM_SETPOS, 0, 500);
  EXPECT_EQ(SendMessage(upDown, UDM_GETPOS, 0, 0), 100);  // clamped
  EXPECT_EQ(BuddyText(), "5");  // without UDS_SETBUDDYINT the buddy is left alone
}

TEST_F(UpDownControlTest, UpArrowOfAOneToTwelveUpDownWritesBuddyPlusOneWhichTheEditReports) {
  const HWND upDown = MakeUpDown(UDS_SETBUDDYINT);
  SendMessage(upDown, UDM_SETRANGE, 0, MAKELONG(12, 1));  // low word upper, high word lower
  // Clearing the log keeps only the edit notifications the click causes.
  ClearLog();
  ClickArrow(upDown, true);
  EXPECT_EQ(BuddyText(), "6");  // read from the buddy's "5" before the step
  EXPECT_EQ(CodesTo("D"), (Lines{"EN_UPDATE", "EN_CHANGE"}));

  SetWindowText(buddy, "12");
  ClickArrow(upDown, true);
  EXPECT_EQ(BuddyText(), "12");  // the top holds without UDS_WRAP
  // The last position known is 12, so the down arrow writes 11.
  SetWindowText(buddy, "x");  // unreadable text keeps the position last known
  ClickArrow(upDown, false);
  EXPECT_EQ(BuddyText(), "11");
}

TEST_F(UpDownControlTest, WrapTheParentsVetoAndTheBuddysArrowKeys) {
  const HWND upDown = MakeUpDown(UDS_SETBUDDYINT | UDS_WRAP | UDS_ARROWKEYS);
  // Here wParam is the lower end and lParam the upper, so 1 to 12 counts up; with UDS_WRAP, up
  // from 12 gives 1 and down from 1 gives 12.
  SendMessage(upDown, UDM_SETRANGE32, 1, 12);
  SetWindowText(buddy, "12");
  ClickArrow(upDown, true);
  EXPECT_EQ(BuddyText(), "1");
  ClickArrow(upDown, false);
  EXPECT_EQ(BuddyText(), "12");

  // UDS_ARROWKEYS makes the buddy's own arrow keys step the control while the buddy has the focus.
  SetFocus(buddy);
  qv::input::PressKey(VK_DOWN);
  Pump(dialog);
  EXPECT_EQ(BuddyText(), "11");
  scrolls.clear();
  veto = true;
  qv::input::PressKey(VK_UP);
  Pump(dialog);
  EXPECT_EQ(BuddyText(), "11");
  // The vetoed step logs its DELTAPOS (11 by +1) and no scroll messages follow it.
  EXPECT_EQ(scrolls, (Lines{"DELTAPOS 11 1"}));
}

TEST_F(UpDownControlTest, AHeldArrowRepeatsOnTheTimerWhileThePointerStaysOnIt) {
  const HWND upDown = MakeUpDown(UDS_SETBUDDYINT);
  // The upper end is 100, so the up arrow counts from 5 upward.
  SendMessage(upDown, UDM_SETRANGE, 0, MAKELONG(100, 0));
  POINT point = ArrowPoint(upDown, true);
  ClientToScreen(upDown, &point);
  qv::input::MoveMouse(point);
  qv::input::MouseButton(VK_LBUTTON, true, point);
  Pump(dialog);
  EXPECT_EQ(BuddyText(), "6");
  clock.Advance(400);
  Pump(dialog);
  clock.Advance(100);
  Pump(dialog);
  // The press gives 6, and the advances of 400 and 100 ms bring the buddy to 8.
  EXPECT_EQ(BuddyText(), "8");
  RECT rect;
  GetWindowRect(upDown, &rect);
  qv::input::MoveMouse({rect.right + 20, rect.top});  // off the arrow: no steps
  clock.Advance(100);
  Pump(dialog);
  EXPECT_EQ(BuddyText(), "8");
  qv::input::MouseButton(VK_LBUTTON, false, {rect.right + 20, rect.top});
  clock.Advance(1000);
  Pump(dialog);
  // After the release the timer steps no more, even after another 1000 ms.
  EXPECT_EQ(BuddyText(), "8");
}

TEST_F(UpDownControlTest, AlignRightTakesItsPlaceAtTheBuddysRightEdge) {
  const HWND upDown = MakeUpDown(UDS_ALIGNRIGHT);
  RECT own, edit;
  GetWindowRect(upDown, &own);
  GetWindowRect(buddy, &edit);
  // The control keeps its width of 16 and moves so that its right edge is where the buddy ended
  // (90); the buddy narrows to end at 74.
  EXPECT_EQ(own.right - own.left, 16);
  EXPECT_EQ(own.left, edit.right);
  EXPECT_EQ(own.right, 90);  // where the buddy ended
  EXPECT_EQ(own.bottom - own.top, edit.bottom - edit.top);
  EXPECT_EQ(SendMessage(upDown, UDM_GETBUDDY, 0, 0), reinterpret_cast<LRESULT>(buddy));
}

}  // namespace
