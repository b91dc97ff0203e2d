/*
 * Exercises the scroll bars of plain windows and list boxes through queued mouse input and a test
 * clock. The fixture's onMessage turns every WM_VSCROLL and WM_HSCROLL into a line in scrolls,
 * adding the position for thumb codes, and records presses that reach the scrolled window's client
 * area. Drag presses, moves and releases at points relative to a window rectangle, pumping the
 * dialog after each step. The checks compare those lines and the parts from ScrollBarPartsOf with
 * a 117-pixel-wide window whose bar takes the last 17 pixels.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Input.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/tests/support/ControlTest.h"

namespace {

using Lines = std::vector<std::string>;

class ScrollBarTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    onMessage = [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (message == WM_VSCROLL || message == WM_HSCROLL) {
        // The names follow the SB_ codes from SB_LINEUP (0) to SB_ENDSCROLL (8), and any larger
        // code is shown as ENDSCROLL.
        const char* codes[] = {"LINEUP", "LINEDOWN", "PAGEUP", "PAGEDOWN", "THUMBPOSITION",
                               "THUMBTRACK", "TOP", "BOTTOM", "ENDSCROLL"};
        std::string line = message == WM_HSCROLL ? "H " : "";
        line += codes[std::min<WORD>(LOWORD(wParam), 8)];
        if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION)
          line += " " + std::to_string(HIWORD(wParam));
        scrolls.push_back(line);
      }
      if (message == WM_LBUTTONDOWN && window == scrolled) scrolls.push_back("client press");
      return std::nullopt;
    };
  }

  // Presses at a point of the window rectangle, moves through the others, releases at the last.
  void Drag(HWND window, std::initializer_list<POINT> points) {
    RECT rect;
    GetWindowRect(window, &rect);
    bool first = true;
    POINT last{};
    for (POINT point : points) {
      last = {rect.left + point.x, rect.top + point.y};
      qv::input::MoveMouse(last);
      // Only the first point presses the button; each later point is a move with the button held.
      if (first) qv::input::MouseButton(VK_LBUTTON, true, last);
      first = false;
      Pump(dialog);
    }
    qv::input::MouseButton(VK_LBUTTON, false, last);
    Pump(dialog);
  }

  HWND dialog = nullptr;
  HWND scrolled = nullptr;
  Lines scrolls;
};

TEST_F(ScrollBarTest, InfoClampsThePositionToTheLastFullPageAndShowScrollBarChangesTheClientArea) {
  scrolled = MakeWindow("W", WS_CHILD | WS_VISIBLE | WS_VSCROLL, dialog, 1, {0, 0, 117, 100});
  RECT client;
  GetClientRect(scrolled, &client);
  // The client width is 117 less the 17-pixel vertical bar.
  EXPECT_EQ(client.right, 100);
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
  info.nMax = 99;
  info.nPage = 10;
  info.nPos = 95;
  // The largest position is nMax - nPage + 1 = 99 - 10 + 1 = 90, so 95 is clamped and 90 is
  // returned.
  EXPECT_EQ(SetScrollInfo(scrolled, SB_VERT, &info, TRUE), 90);
  // SetScrollPos returns the previous position, 90, and clamps -4 to the minimum of 0.
  EXPECT_EQ(SetScrollPos(scrolled, SB_VERT, -4, TRUE), 90);
  EXPECT_EQ(GetScrollPos(scrolled, SB_VERT), 0);
  SCROLLINFO read;
  read.fMask = SIF_ALL;
  EXPECT_TRUE(GetScrollInfo(scrolled, SB_VERT, &read));
  EXPECT_EQ(read.nMax, 99);
  EXPECT_EQ(read.nPage, 10u);

  const qv::ScrollBarParts parts = qv::ScrollBarPartsOf(scrolled, SB_VERT);
  EXPECT_EQ(parts.bar.left, 100);
  EXPECT_EQ(parts.bar.right, 117);
  // Each arrow is 17 tall, which leaves a track from 17 to 83, 66 pixels long.
  EXPECT_EQ(parts.lessArrow.bottom, 17);
  EXPECT_EQ(parts.moreArrow.top, 83);
  EXPECT_EQ(parts.thumb.top, 17);
  EXPECT_EQ(parts.thumb.bottom - parts.thumb.top, 8);  // a tenth of 66, raised to the least

  ShowScrollBar(scrolled, SB_VERT, FALSE);
  GetClientRect(scrolled, &client);
  EXPECT_EQ(client.right, 117);
  // Once hidden, the bar gives an empty rectangle and the client takes the full width.
  EXPECT_EQ(qv::ScrollBarPartsOf(scrolled, SB_VERT).bar.right, 0);
}

TEST_F(ScrollBarTest, PressesOnArrowsTrackAndThumbSendTheirCodesToTheWindowNotItsClient) {
  scrolled = MakeWindow("W", WS_CHILD | WS_VISIBLE | WS_VSCROLL, dialog, 1, {0, 0, 117, 100});
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMax = 9;
  info.nPage = 5;  // the thumb is half the track
  // A range of 0 to 9 with a page of 5 allows positions 0 to 5 and makes a 33-pixel thumb from 17
  // to 50. So y 95 lies in the lower arrow and y 70 lies below the thumb.
  SetScrollInfo(scrolled, SB_VERT, &info, TRUE);
  Drag(scrolled, {{108, 95}});  // the lower arrow
  Drag(scrolled, {{108, 70}});  // the track below the thumb
  EXPECT_EQ(scrolls, (Lines{"LINEDOWN", "ENDSCROLL", "PAGEDOWN", "ENDSCROLL"}));
  scrolls.clear();
  // The press at 20 grabs the thumb. A 13-pixel move over 33 free pixels for 5 positions is about
  // 1.97 and is sent as 2. The move to 60 passes the end and gives 5, and the move to 90 sends
  // nothing because the position does not change.
  Drag(scrolled, {{108, 20}, {108, 33}, {108, 60}, {108, 90}});  // the thumb, to the bottom
  EXPECT_EQ(scrolls, (Lines{"THUMBTRACK 2", "THUMBTRACK 5", "THUMBPOSITION 5", "ENDSCROLL"}));
  EXPECT_EQ(GetScrollPos(scrolled, SB_VERT), 0);  // the window moves it itself
}

TEST_F(ScrollBarTest, AListBoxThumbDraggedScrollsTheTopItemWithIt) {
  const HWND box = Control("ListBox", "L", WS_CHILD | WS_VISIBLE | WS_VSCROLL, dialog, 5, {0, 0, 117, 100});
  for (int i = 0; i < 40; ++i) SendMessage(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_string(i).c_str()));
  Pump(dialog);
  SCROLLINFO info;
  info.fMask = SIF_ALL;
  GetScrollInfo(box, SB_VERT, &info);
  // The page is the number of whole rows that fit in the 100-pixel height.
  const int rows = static_cast<int>(info.nPage);
  EXPECT_EQ(info.nMax, 39);
  EXPECT_EQ(rows, 100 / static_cast<int>(SendMessage(box, LB_GETITEMHEIGHT, 0, 0)));

  const qv::ScrollBarParts parts = qv::ScrollBarPartsOf(box, SB_VERT);
  // Grabs the middle of the thumb and drags it 20 pixels down with the button still held.
  const int grab = (parts.thumb.top + parts.thumb.bottom) / 2;
  RECT rect;
  GetWindowRect(box, &rect);
  qv::input::MoveMouse({rect.left + 108, rect.top + grab});
  qv::input::MouseButton(VK_LBUTTON, true, {rect.left + 108, rect.top + grab});
  qv::input::MoveMouse({rect.left + 108, rect.top + grab + 20});
  Pump(dialog);
  ASSERT_FALSE(scrolls.empty());
  EXPECT_EQ(scrolls.back().rfind("THUMBTRACK", 0), 0u);
  // Skips THUMBTRACK and its space to read the position that was sent.
  const int tracked = std::stoi(scrolls.back().substr(11));
  EXPECT_GT(tracked, 0);
  EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), tracked);  // while the button is held
  qv::input::MouseButton(VK_LBUTTON, false, {rect.left + 108, rect.top + grab + 20});
  Pump(dialog);
  EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), tracked);
  EXPECT_EQ(GetScrollPos(box, SB_VERT), tracked);
  Drag(box, {{108, 5}});  // the upper arrow
  // The press on the upper arrow sends LINEUP, and the list box scrolls up one row.
  EXPECT_EQ(SendMessage(box, LB_GETTOPINDEX, 0, 0), tracked - 1);
  EXPECT_EQ(SendMessage(box, LB_GETCURSEL, 0, 0), LB_ERR);  // no press reached the items
}

TEST_F(ScrollBarTest, AHeldArrowRepeatsOnTheClockWhileThePointerStaysOnIt) {
  scrolled = MakeWindow("W", WS_CHILD | WS_VISIBLE | WS_VSCROLL, dialog, 1, {0, 0, 117, 100});
  RECT rect;
  GetWindowRect(scrolled, &rect);
  const POINT arrow{rect.left + 108, rect.top + 95};
  qv::input::MoveMouse(arrow);
  qv::input::MouseButton(VK_LBUTTON, true, arrow);
  Pump(dialog);
  // The press itself sends the first LINEDOWN, and the first repeat waits 400 ms, so at 399 there
  // is still only one.
  clock.Advance(399);
  Pump(dialog);
  EXPECT_EQ(scrolls, (Lines{"LINEDOWN"}));
  clock.Advance(1);
  Pump(dialog);
  // After the first repeat at 400, repeats follow every 100 ms.
  clock.Advance(100);
  Pump(dialog);
  EXPECT_EQ(scrolls, (Lines{"LINEDOWN", "LINEDOWN", "LINEDOWN"}));
  qv::input::MoveMouse({arrow.x, arrow.y - 40});  // off the arrow: held, but quiet
  Pump(dialog);
  clock.Advance(100);
  Pump(dialog);
  EXPECT_EQ(scrolls.size(), 3u);
  qv::input::MoveMouse(arrow);
  Pump(dialog);
  clock.Advance(100);
  Pump(dialog);
  qv::input::MouseButton(VK_LBUTTON, false, arrow);
  Pump(dialog);
  // After the release the repeats stop, so a long wait adds nothing beyond the ENDSCROLL sent on
  // release.
  clock.Advance(1000);
  Pump(dialog);
  EXPECT_EQ(scrolls, (Lines{"LINEDOWN", "LINEDOWN", "LINEDOWN", "LINEDOWN", "ENDSCROLL"}));
}

TEST_F(ScrollBarTest, AHeldTrackPagesUntilTheThumbReachesThePointer) {
  scrolled = MakeWindow("W", WS_CHILD | WS_VISIBLE | WS_VSCROLL, dialog, 1, {0, 0, 117, 100});
  SCROLLINFO info;
  info.fMask = SIF_RANGE | SIF_PAGE;
  info.nMax = 99;
  info.nPage = 10;
  SetScrollInfo(scrolled, SB_VERT, &info, TRUE);
  // The previous handler is copied because the new lambda captures by reference and would
  // otherwise call itself.
  const auto scrollsOnPage = onMessage;
  onMessage = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    // The window moves its own position by a page, since the bar only reports the press.
    if (window == scrolled && message == WM_VSCROLL && LOWORD(wParam) == SB_PAGEDOWN)
      SetScrollPos(scrolled, SB_VERT, GetScrollPos(scrolled, SB_VERT) + 10, TRUE);
    return scrollsOnPage(window, message, wParam, lParam);
  };
  RECT rect;
  GetWindowRect(scrolled, &rect);
  const POINT track{rect.left + 108, rect.top + 60};
  qv::input::MoveMouse(track);
  qv::input::MouseButton(VK_LBUTTON, true, track);
  Pump(dialog);
  // The ticks give the repeats ample time. Paging stops once the thumb covers y 60, near position
  // 60, where the 8-pixel thumb starts about 17 + 60 * 58 / 90, roughly 56, and ends near 64.
  for (int i = 0; i < 20; ++i) {
    clock.Advance(400);
    Pump(dialog);
  }
  const int position = GetScrollPos(scrolled, SB_VERT);
  EXPECT_GT(position, 20);
  EXPECT_LT(position, 90);
  const qv::ScrollBarParts parts = qv::ScrollBarPartsOf(scrolled, SB_VERT);
  EXPECT_LE(parts.thumb.top, 60);
  EXPECT_GE(parts.thumb.bottom, 60);
  qv::input::MouseButton(VK_LBUTTON, false, track);
  Pump(dialog);
  EXPECT_EQ(scrolls.back(), "ENDSCROLL");
}

}  // namespace
