/*
 * Tests the status bar's panes through SB_ messages: their texts, drawing types, edges and
 * rectangles, and what gets painted. The bar is created with the text "Bereit" along the bottom of
 * a 400-pixel-wide frame, and pane 0 mirrors the window text in both directions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/comctl/CommonControlRegistration.h"
#include "platform/win32/tests/support/ControlTest.h"
#include "platform/win32/CommonControls.h"
#include "platform/win32/DrawingRecorder.h"

namespace {

using Lines = std::vector<std::string>;

class StatusBarControlTest : public qv::test::ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    qv::RegisterCommonControls();
    frame = MakeWindow("F", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    bar = CreateWindowEx(0, STATUSCLASSNAME, "Bereit", WS_CHILD | WS_VISIBLE, 0, 280, 400, 20, frame,
                         reinterpret_cast<HMENU>(static_cast<intptr_t>(59393)), nullptr, nullptr);
  }

  std::string PaneText(WPARAM pane) {
    // The low word of SB_GETTEXTLENGTH is the length and the high word is the drawing type. One
    // extra char leaves room for the terminator, and the resize trims to the length SB_GETTEXT
    // copied.
    std::string text(LOWORD(SendMessage(bar, SB_GETTEXTLENGTH, pane, 0)) + 1, '\0');
    text.resize(LOWORD(SendMessage(bar, SB_GETTEXT, pane, reinterpret_cast<LPARAM>(text.data()))));
    return text;
  }

  HWND frame = nullptr;
  HWND bar = nullptr;
};

TEST_F(StatusBarControlTest, PaneZeroIsTheWindowText) {
  EXPECT_EQ(PaneText(0), "Bereit");
  SetWindowText(bar, "Satz gesperrt");
  EXPECT_EQ(PaneText(0), "Satz gesperrt");
  // The drawing type is ORed into the pane index and is returned in the high word of
  // SB_GETTEXTLENGTH.
  EXPECT_TRUE(SendMessage(bar, SB_SETTEXT, 0 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("Speichern")));
  EXPECT_EQ(qv::GetWindowTextString(bar), "Speichern");
  EXPECT_EQ(HIWORD(SendMessage(bar, SB_GETTEXTLENGTH, 0, 0)), SBT_NOBORDERS);
}

TEST_F(StatusBarControlTest, PanesHaveTheirOwnTexts) {
  EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 1 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("x")));  // one pane yet
  const int edges[] = {100, 250, -1};
  // The -1 edge stretches the last pane to the bar's right edge, so pane 2 spans 250 to 400.
  EXPECT_TRUE(SendMessage(bar, SB_SETPARTS, 3, reinterpret_cast<LPARAM>(edges)));
  EXPECT_TRUE(SendMessage(bar, WM_USER + 1, 1 | 0x100, reinterpret_cast<LPARAM>("Seite 2")));  // SB_SETTEXT
  EXPECT_EQ(PaneText(1), "Seite 2");
  // 7 is the length of "Seite 2".
  EXPECT_EQ(SendMessage(bar, SB_GETTEXTLENGTH, 1, 0), MAKELRESULT(7, SBT_NOBORDERS));
  int back[3] = {};
  EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 3, reinterpret_cast<LPARAM>(back)), 3);
  EXPECT_EQ(back[1], 250);
  RECT pane;
  SendMessage(bar, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&pane));
  EXPECT_EQ(pane.left, 250);
  EXPECT_EQ(pane.right, 400);
  EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 2 | SBT_OWNERDRAW, 42));  // owner-drawn panes are not built
  UpdateWindow(bar);
  // Pane 2 has no text because the owner-draw call failed, so only two texts are drawn.
  EXPECT_EQ(qv::WindowRecording(bar).Texts(), (Lines{"Bereit", "Seite 2"}));
}

}  // namespace
