/*
 * Draws single frame control parts into a recorded window and checks the recorded calls. Draw
 * clears the window's recording, draws one part of the given kind and state into a 17 by 17
 * rectangle at (10, 10) through a window DC, and returns what was recorded. CountIn counts the
 * calls drawn in a given colour, which lets the marks of checked and inactive parts be told apart
 * by colour.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win32/DeviceContext.h"
#include "platform/win32/DrawingRecorder.h"
#include "platform/win32/FrameControl.h"
#include "platform/win32/GdiObjects.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

class FrameControlTest : public qv::test::KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    window = MakeWindow("W", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 200, 200});
  }

  // The calls one part draws into (10, 10, 27, 27).
  std::vector<qv::DrawCall> Draw(UINT kind, UINT state) {
    qv::WindowRecording(window).Clear();
    const HDC dc = GetDC(window);
    RECT rect{10, 10, 27, 27};
    EXPECT_TRUE(DrawFrameControl(dc, &rect, kind, state));
    ReleaseDC(window, dc);
    return qv::WindowRecording(window).Calls();
  }
  static int CountIn(const std::vector<qv::DrawCall>& calls, COLORREF colour) {
    int count = 0;
    // A call counts if its colour matches, or, for any call other than a fill, if its background
    // matches.
    for (const auto& call : calls) count += call.colour == colour || (call.kind != qv::DrawCall::Kind::Fill && call.background == colour);
    return count;
  }

  HWND window = nullptr;
};

TEST_F(FrameControlTest, EveryPartStaysInsideItsRectangle) {
  const std::vector<std::pair<UINT, UINT>> parts{
      {DFC_CAPTION, DFCS_CAPTIONCLOSE}, {DFC_CAPTION, DFCS_CAPTIONMIN}, {DFC_CAPTION, DFCS_CAPTIONMAX},
      {DFC_CAPTION, DFCS_CAPTIONRESTORE}, {DFC_SCROLL, DFCS_SCROLLUP}, {DFC_SCROLL, DFCS_SCROLLRIGHT | DFCS_PUSHED},
      {DFC_SCROLL, DFCS_SCROLLCOMBOBOX}, {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
      {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED}, {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT},
      {DFC_MENU, DFCS_MENUCHECK}, {DFC_MENU, DFCS_MENUARROW}, {DFC_MENU, DFCS_MENUBULLET}};
  for (auto [kind, state] : parts) {
    const auto calls = Draw(kind, state);
    EXPECT_FALSE(calls.empty()) << kind << " " << state;
    for (const auto& call : calls) {
      const bool line = call.kind == qv::DrawCall::Kind::Line;
      // A line's box is spanned by its two end points; every other call carries its own rectangle.
      const RECT box = line ? RECT{std::min(call.from.x, call.to.x), std::min(call.from.y, call.to.y),
                                   std::max(call.from.x, call.to.x), std::max(call.from.y, call.to.y)}
                            : call.rect;
      EXPECT_GE(box.left, 10) << kind << " " << state << ": " << call.Describe();
      EXPECT_GE(box.top, 10) << kind << " " << state << ": " << call.Describe();
      EXPECT_LE(box.right, 27) << kind << " " << state << ": " << call.Describe();
      EXPECT_LE(box.bottom, 27) << kind << " " << state << ": " << call.Describe();
    }
  }
  RECT rect{};
  // The unknown kind 99 is refused with FALSE.
  EXPECT_FALSE(DrawFrameControl(GetDC(window), &rect, 99, 0));
}

TEST_F(FrameControlTest, MarksFollowTheCheckedAndInactiveStates) {
  const COLORREF text = GetSysColor(COLOR_BTNTEXT);
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  // An unchecked box draws no mark in the text colour, and checking it adds one.
  EXPECT_EQ(CountIn(Draw(DFC_BUTTON, DFCS_BUTTONCHECK), text), 0);
  EXPECT_GT(CountIn(Draw(DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED), text), 0);
  EXPECT_GT(CountIn(Draw(DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED), text), 0);
  const auto inactive = Draw(DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE);
  EXPECT_EQ(CountIn(inactive, text), 0);
  // An inactive scroll arrow is drawn in grey and never in the text colour.
  EXPECT_GT(CountIn(inactive, grey), 0);
}

}  // namespace
