/*
 * Tests the trackbar's range, tics, position, keyboard and mouse handling, and buddy placement.
 * Make creates trackbar id 50 in the fixture dialog with the given style. The dialog's handler
 * logs each WM_HSCROLL or WM_VSCROLL as the code name, then the position from the high word when
 * it is non-zero, then "@" and the position TBM_GETPOS reports at that moment. Press, MoveTo and
 * Release take points in the trackbar's client coordinates, convert them to the screen and pump
 * the dialog after each step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/comctl/TrackbarControl.h"
#include "platform/win32/Input.h"
#include "platform/win32/tests/support/ControlTest.h"

namespace {

using Lines = std::vector<std::string>;

class TrackbarControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    qv::RegisterCommonControls();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    onMessage = [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (window == dialog && (message == WM_HSCROLL || message == WM_VSCROLL)) {
        const char* codes[] = {"LINEUP", "LINEDOWN", "PAGEUP", "PAGEDOWN", "THUMBPOSITION",
                               "THUMBTRACK", "TOP", "BOTTOM", "ENDTRACK"};
        std::string line = message == WM_VSCROLL ? "V " : "";
        // The codes table is indexed by the low word and ends at TB_ENDTRACK, which is 8; larger
        // codes log "?".
        line += LOWORD(wParam) <= TB_ENDTRACK ? codes[LOWORD(wParam)] : "?";
        // A zero in the high word is left out, so a thumb message at position 0 would show no
        // number.
        if (HIWORD(wParam)) line += " " + std::to_string(HIWORD(wParam));
        scrolls.push_back(line + " @" + std::to_string(SendMessage(trackbar, TBM_GETPOS, 0, 0)));
      }
      return std::nullopt;
    };
  }

  void Make(DWORD style, RECT rect = {10, 10, 230, 40}) {
    trackbar = Control(TRACKBAR_CLASS, "T", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, dialog, 50, rect);
  }
  RECT Thumb() {
    RECT rect;
    SendMessage(trackbar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&rect));
    return rect;
  }
  // The pointer is moved to the point before the button goes down, so the press lands there.
  void Press(POINT client) {
    POINT screen = client;
    ClientToScreen(trackbar, &screen);
    qv::input::MoveMouse(screen);
    qv::input::MouseButton(VK_LBUTTON, true, screen);
    Pump(dialog);
  }
  void MoveTo(POINT client) {
    ClientToScreen(trackbar, &client);
    qv::input::MoveMouse(client);
    Pump(dialog);
  }
  void Release(POINT client) {
    ClientToScreen(trackbar, &client);
    qv::input::MouseButton(VK_LBUTTON, false, client);
    Pump(dialog);
  }
  void Press(UINT key) {
    qv::input::PressKey(key);
    Pump(dialog);
  }

  HWND dialog = nullptr;
  HWND trackbar = nullptr;
  Lines scrolls;
};

TEST_F(TrackbarControlTest, RangeTicsAndPositionsSetByMessageClampAndNeverNotify) {
  Make(TBS_AUTOTICKS);
  // The default range is 0 to 100 with a page of 20.
  EXPECT_EQ(SendMessage(trackbar, TBM_GETRANGEMAX, 0, 0), 100);
  EXPECT_EQ(SendMessage(trackbar, TBM_GETPAGESIZE, 0, 0), 20);
  SendMessage(trackbar, TBM_SETRANGE, FALSE, MAKELONG(0, 5));
  SendMessage(trackbar, TBM_SETRANGEMAX, FALSE, 5000);
  SendMessage(trackbar, TBM_SETRANGEMIN, FALSE, -10);
  EXPECT_EQ(SendMessage(trackbar, TBM_GETRANGEMIN, 0, 0), -10);
  SendMessage(trackbar, TBM_SETPOS, TRUE, 9999);
  // 9999 is clamped to the range maximum of 5000.
  EXPECT_EQ(SendMessage(trackbar, TBM_GETPOS, 0, 0), 5000);
  SendMessage(trackbar, TBM_SETRANGEMAX, TRUE, 2500);
  EXPECT_EQ(SendMessage(trackbar, TBM_GETPOS, 0, 0), 2500);  // the range pulls the position in

  SendMessage(trackbar, TBM_SETRANGE, FALSE, MAKELONG(0, 10));
  SendMessage(trackbar, TBM_SETTICFREQ, 5, 0);
  // With a frequency of 5 on 0 to 10, the tics are 0, 5 and 10, counting both ends.
  EXPECT_EQ(SendMessage(trackbar, TBM_GETNUMTICS, 0, 0), 3);  // 0, 5, 10
  // -1 means there is no tic at index 0, since the end tics are not indexed.
  EXPECT_EQ(SendMessage(trackbar, TBM_GETTIC, 0, 0), -1);
  EXPECT_TRUE(SendMessage(trackbar, TBM_SETTIC, 0, 0));
  // 11 lies outside the range 0 to 10 and is refused.
  EXPECT_FALSE(SendMessage(trackbar, TBM_SETTIC, 0, 11));
  EXPECT_EQ(SendMessage(trackbar, TBM_GETTIC, 0, 0), 0);
  EXPECT_TRUE(scrolls.empty());
}

TEST_F(TrackbarControlTest, KeysMoveTheThumbAndReportTheirCodesThenEndTrackOnRelease) {
  Make(0);
  SendMessage(trackbar, TBM_SETPOS, TRUE, 50);
  SetFocus(trackbar);
  for (UINT key : {VK_RIGHT, VK_UP, VK_NEXT, VK_PRIOR, VK_END, VK_HOME}) Press(key);
  // From 50: Right adds one and Up takes one away on a horizontal bar. Page Down adds the page of
  // 20 (70), Page Up takes it off (50), End goes to 100 and Home to 0. Each key release adds
  // ENDTRACK.
  EXPECT_EQ(scrolls, (Lines{"LINEDOWN @51", "ENDTRACK @51", "LINEUP @50", "ENDTRACK @50", "PAGEDOWN @70",
                            "ENDTRACK @70", "PAGEUP @50", "ENDTRACK @50", "BOTTOM @100", "ENDTRACK @100",
                            "TOP @0", "ENDTRACK @0"}));
  EXPECT_EQ(GetFocus(), trackbar);  // the dialog manager left the arrows to it
}

TEST_F(TrackbarControlTest, AClickOnTheChannelRightOfTheThumbPagesDownAndHeldRepeats) {
  Make(0);
  const RECT thumb = Thumb();
  // 120 pixels right of the thumb is on the channel beyond it.
  const POINT right{thumb.right + 120, (thumb.top + thumb.bottom) / 2};
  Press(right);
  EXPECT_EQ(scrolls, (Lines{"PAGEDOWN @20"}));
  // 400 ms of holding the button repeats one more page, from 20 to 40.
  clock.Advance(400);
  Pump(dialog);
  EXPECT_EQ(scrolls.back(), "PAGEDOWN @40");
  Release(right);
  EXPECT_EQ(scrolls.back(), "ENDTRACK @40");
  EXPECT_EQ(GetFocus(), trackbar);
}

TEST_F(TrackbarControlTest, DraggingTheThumbTracksThenReportsItsPositionAndEndTrack) {
  Make(0, {10, 10, 226, 40});  // 200 pixels of channel for 0 to 100
  const RECT thumb = Thumb();
  const POINT grip{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
  Press(grip);
  // With 200 pixels for 100 units, 2 pixels move one unit, so 100 pixels move the position from 0
  // to 50.
  MoveTo({grip.x + 100, grip.y});
  MoveTo({grip.x + 100, grip.y + 30});  // across the channel the position stays
  // 500 pixels would pass 250, so the position stops at the maximum of 100.
  MoveTo({grip.x + 500, grip.y});
  Release({grip.x + 500, grip.y});
  // Release sends THUMBPOSITION with the final position, then ENDTRACK.
  EXPECT_EQ(scrolls, (Lines{"THUMBTRACK 50 @50", "THUMBTRACK 100 @100", "THUMBPOSITION 100 @100", "ENDTRACK @100"}));
}

TEST_F(TrackbarControlTest, AVerticalTrackbarSendsVerticalScrollMessages) {
  Make(TBS_VERT, {10, 10, 40, 230});
  SetFocus(trackbar);
  // On a vertical bar Down is a line down, reported through WM_VSCROLL and logged with a "V".
  Press(VK_DOWN);
  EXPECT_EQ(scrolls, (Lines{"V LINEDOWN @1", "V ENDTRACK @1"}));
}

TEST_F(TrackbarControlTest, ABuddyIsPlacedAtTheRightEndOrTheLeft) {
  Make(0);
  const HWND right = Control("Edit", "E", WS_CHILD | WS_VISIBLE, dialog, 621, {0, 0, 40, 20});
  const HWND left = Control("Static", "S", WS_CHILD | WS_VISIBLE, dialog, 622, {0, 0, 30, 10});
  // FALSE sets the right-hand buddy; the return is the previous one, which is none.
  EXPECT_EQ(SendMessage(trackbar, TBM_SETBUDDY, FALSE, reinterpret_cast<LPARAM>(right)), 0);
  SendMessage(trackbar, TBM_SETBUDDY, TRUE, reinterpret_cast<LPARAM>(left));
  RECT rect;
  GetWindowRect(right, &rect);
  // The dialog sits at the origin, so screen coordinates equal the dialog's, and 230 is the
  // trackbar's right edge.
  EXPECT_EQ(rect.left, 230);
  // The trackbar spans 10 to 40 and the edit is 20 high, so its top is 10 + (30 - 20) / 2 = 15.
  EXPECT_EQ(rect.top, 15);  // centred on the trackbar's height
  GetWindowRect(left, &rect);
  // The left buddy ends at the trackbar's left edge, 10.
  EXPECT_EQ(rect.right, 10);
  EXPECT_EQ(SendMessage(trackbar, TBM_GETBUDDY, FALSE, 0), reinterpret_cast<LRESULT>(right));
}

}  // namespace
