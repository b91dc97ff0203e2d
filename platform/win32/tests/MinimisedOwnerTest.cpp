#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/Input.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

using qv::test::KernelTest;
using Lines = std::vector<std::string>;

// A main frame with what it owns: its preview, which it hides itself as it is minimised,
// a window the preview owns, a window it owns that is hidden, and another program's window.
class MinimisedOwnerTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    frame = MakeWindow("F", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {0, 0, 400, 300});
    preview = MakeWindow("P", WS_POPUP | WS_CAPTION | WS_VISIBLE, frame, 0, {400, 0, 600, 200});
    previewsOwn = MakeWindow("Q", WS_POPUP | WS_VISIBLE, preview, 0, {400, 200, 450, 250});
    hidden = MakeWindow("H", WS_POPUP | WS_CAPTION, frame, 0, {0, 300, 100, 400});
    other = MakeWindow("O", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {600, 0, 700, 100});
    onMessage = [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
      if (window == frame && message == WM_SIZE && wParam == SIZE_MINIMIZED) ShowWindow(preview, SW_HIDE);
      return std::nullopt;
    };
    Pump();
  }

  std::vector<bool> Shown() const {
    return {IsWindowVisible(preview) != 0, IsWindowVisible(previewsOwn) != 0, IsWindowVisible(hidden) != 0,
            IsWindowVisible(other) != 0};
  }

  HWND frame = nullptr;
  HWND preview = nullptr;
  HWND previewsOwn = nullptr;
  HWND hidden = nullptr;
  HWND other = nullptr;
};

// As on Windows, what a window owns is hidden before the window hears it is minimised, and
// shown again, without being activated, once it is restored: also the preview the frame
// hid itself, which was hidden with it already.
TEST_F(MinimisedOwnerTest, WhatAMinimisedWindowOwnsIsHiddenWithItAndComesBackWithIt) {
  ClearLog();
  SendMessage(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(frame));
  EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false, true}));
  EXPECT_EQ(Log({WM_SHOWWINDOW, WM_SIZE}), (Lines{"  P SHOWWINDOW(0 PARENTCLOSING)", "    P SHOWWINDOW(0)",
                                                  "  Q SHOWWINDOW(0 PARENTCLOSING)", "    Q SHOWWINDOW(0)",
                                                  "  F SIZE"}));

  ClearLog();
  SendMessage(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(frame));
  EXPECT_EQ(Shown(), (std::vector<bool>{true, true, false, true}));
  EXPECT_EQ(Log({WM_SHOWWINDOW}), (Lines{"  P SHOWWINDOW(1 PARENTOPENING)", "    P SHOWWINDOW(1)",
                                         "  Q SHOWWINDOW(1 PARENTOPENING)", "    Q SHOWWINDOW(1)"}));
  EXPECT_EQ(GetActiveWindow(), frame);

  // Shown again, they are no longer taken for hidden with it.
  ShowWindow(preview, SW_HIDE);
  SendMessage(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessage(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false, true}));
}

// The window manager minimises the frame while the modal dialog it owns is open, and a task
// bar or Alt+Tab restores it: the dialog comes back active, the focus in the control it had,
// and the keys typed next reach that control. The preview comes back but stays inactive.
TEST_F(MinimisedOwnerTest, RestoredUnderAModalLoopTheFrameGivesTheKeysBackToTheDialogThatWasActive) {
  DestroyWindow(other);  // the program's windows alone: none outside them takes the activation
  const HWND dialog = MakeWindow("D", WS_POPUP | WS_CAPTION | WS_VISIBLE, frame, 0, {100, 100, 300, 200});
  const HWND field = MakeWindow("E", WS_CHILD | WS_VISIBLE, dialog, 1, {10, 10, 100, 30});
  EnableWindow(frame, FALSE);
  SetFocus(field);
  Pump();

  SendMessage(frame, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_EQ(GetActiveWindow(), nullptr);

  ClearLog();
  SendMessage(frame, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_TRUE(IsWindowVisible(preview));
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(GetFocus(), field);
  EXPECT_EQ(Log({WM_ACTIVATE}), (Lines{"  D ACTIVATE(CLICKACTIVE 0)"}));
  qv::input::PressKey('X');
  ClearLog();
  Pump();
  EXPECT_EQ(Log({WM_KEYDOWN, WM_KEYUP}), (Lines{"E KEYDOWN", "E KEYUP"}));
}

}  // namespace
