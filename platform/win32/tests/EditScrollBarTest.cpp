/*
 * Drives a multiline edit control with both scroll bars through simulated mouse input and checks
 * the scroll ranges, the first visible line and the caret. SetUp builds a 117 by 117 edit in a
 * popup, fills it with 30 lines whose fourth is widened by 60 characters, focuses it and pumps
 * messages. Info reads a bar's full SCROLLINFO, and PressAt clicks at an offset from the edit's
 * window corner, then pumps so the control has handled the click before any check runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/Input.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/StandardControls.h"
#include "platform/win32/tests/support/ControlTest.h"

namespace {

class EditScrollBarTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 300});
    edit = Control(WC_EDIT, "E", WS_CHILD | WS_VISIBLE | ES_MULTILINE | WS_VSCROLL | WS_HSCROLL, dialog, 1,
                   {0, 0, 117, 117});
    std::string text;
    for (int i = 0; i < 30; ++i) text += "Zeile " + std::to_string(i) + (i == 3 ? std::string(60, 'x') : "") + "\r\n";
    SetWindowText(edit, text.c_str());
    SetFocus(edit);
    Pump(dialog);
  }

  SCROLLINFO Info(int bar) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(edit, bar, &info);
    return info;
  }

  // Presses and releases at a point of the edit's window rectangle.
  void PressAt(POINT at) {
    RECT rect;
    GetWindowRect(edit, &rect);
    const POINT screen{rect.left + at.x, rect.top + at.y};
    qv::input::MoveMouse(screen);
    qv::input::MouseButton(VK_LBUTTON, true, screen);
    qv::input::MouseButton(VK_LBUTTON, false, screen);
    Pump(dialog);
  }

  HWND dialog = nullptr;
  HWND edit = nullptr;
};

TEST_F(EditScrollBarTest, TheBarsShowTheLinesAndTheWidestLine) {
  // This takes a client height of 100 pixels, the 117-pixel window less the horizontal bar, so
  // dividing by the page size in lines gives the line height.
  const int lineHeight = 100 / static_cast<int>(Info(SB_VERT).nPage);
  EXPECT_EQ(Info(SB_VERT).nMax, 30);  // the empty line after the last break counts
  EXPECT_GE(lineHeight, 10);
  EXPECT_EQ(Info(SB_VERT).nPos, 0);
  EXPECT_EQ(Info(SB_HORZ).nPage, 100u);
  EXPECT_GT(Info(SB_HORZ).nMax, 100);
}

TEST_F(EditScrollBarTest, ArrowsTrackAndThumbScrollTheViewButNotTheCaret) {
  const int page = static_cast<int>(Info(SB_VERT).nPage);
  PressAt({108, 95});  // the lower arrow
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1);
  EXPECT_EQ(Info(SB_VERT).nPos, 1);
  PressAt({108, 75});  // the track below the thumb
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 1 + page);
  PressAt({108, 5});  // the upper arrow
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), page);
  // start is seeded with 1 so the check sees EM_GETSEL overwrite it; scrolling the view leaves the
  // caret at 0.
  DWORD start = 1;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
  EXPECT_EQ(start, 0u);

  PressAt({95, 110});  // the right arrow of the horizontal bar
  EXPECT_GT(Info(SB_HORZ).nPos, 0);
  qv::input::TypeText("a");  // typing brings the caret back into view
  Pump(dialog);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
}

TEST_F(EditScrollBarTest, TheThumbDraggedToTheEndShowsTheLastPage) {
  const SCROLLINFO before = Info(SB_VERT);
  const qv::ScrollBarParts parts = qv::ScrollBarPartsOf(edit, SB_VERT);
  RECT rect;
  GetWindowRect(edit, &rect);
  // x 108 lies in the vertical bar, and y is the middle of the thumb taken from the bar's part
  // layout.
  const POINT grab{rect.left + 108, rect.top + (parts.thumb.top + parts.thumb.bottom) / 2};
  qv::input::MoveMouse(grab);
  qv::input::MouseButton(VK_LBUTTON, true, grab);
  qv::input::MoveMouse({grab.x, rect.top + 99});
  qv::input::MouseButton(VK_LBUTTON, false, {grab.x, rect.top + 99});
  Pump(dialog);
  EXPECT_EQ(SendMessage(edit, EM_GETFIRSTVISIBLELINE, 0, 0), before.nMax - static_cast<int>(before.nPage) + 1);
}

}  // namespace
