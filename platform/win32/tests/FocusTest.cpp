/*
 * Checks the order and content of the focus, activation, enable, context menu and close messages
 * in the window kernel. SetUp builds a popup dialog D with children A and B, focuses A and clears
 * the log. A test may install onMessage to observe or change how messages are handled. Log filters
 * the recorded messages and indents a message that was sent from within the handling of another.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/tests/support/KernelTest.h"
#include "platform/win32/Input.h"

namespace {

using qv::test::KernelTest;
using Lines = std::vector<std::string>;

class FocusTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    dialog = MakeWindow("D", WS_POPUP | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
    a = MakeWindow("A", WS_CHILD | WS_VISIBLE, dialog, 101);
    b = MakeWindow("B", WS_CHILD | WS_VISIBLE, dialog, 102);
    SetFocus(a);
    Pump();
    ClearLog();
  }

  HWND dialog = nullptr;
  HWND a = nullptr;
  HWND b = nullptr;
};

TEST_F(FocusTest, KillFocusNamesTheNewWindowBeforeSetFocusNamesTheOld) {
  HWND focusDuringKill = nullptr;
  onMessage = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Reads the focus while A is losing it, to show it already points to B.
    if (message == WM_KILLFOCUS) focusDuringKill = GetFocus();
    return std::nullopt;
  };
  EXPECT_EQ(SetFocus(b), a);
  EXPECT_EQ(Log({WM_KILLFOCUS, WM_SETFOCUS}), (Lines{"A KILLFOCUS(B)", "B SETFOCUS(A)"}));
  EXPECT_EQ(focusDuringKill, b);
  ClearLog();
  SetFocus(b);  // already there: nothing
  EXPECT_TRUE(Log({WM_KILLFOCUS, WM_SETFOCUS}).empty());
}

TEST_F(FocusTest, AWindowThatPassesItsFocusOnNestsTheSecondChange) {
  const HWND combo = MakeWindow("C", WS_CHILD | WS_VISIBLE, dialog, 110);
  const HWND edit = MakeWindow("E", WS_CHILD | WS_VISIBLE, combo, 1001);
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Moving the focus from inside WM_SETFOCUS starts a second change nested in the first, which
    // shows as the indented lines.
    if (window == combo && message == WM_SETFOCUS) SetFocus(edit);
    return std::nullopt;
  };
  ClearLog();
  SetFocus(combo);
  EXPECT_EQ(Log({WM_KILLFOCUS, WM_SETFOCUS}),
            (Lines{"A KILLFOCUS(C)", "C SETFOCUS(A)", "  C KILLFOCUS(E)", "  E SETFOCUS(C)"}));
  EXPECT_EQ(GetFocus(), edit);
}

TEST_F(FocusTest, DisabledWindowsGetNeitherFocusNorActivation) {
  EnableWindow(b, FALSE);
  // A disabled window is refused: SetFocus returns nullptr and A keeps the focus.
  EXPECT_EQ(SetFocus(b), nullptr);
  EXPECT_EQ(GetFocus(), a);
  const HWND other = MakeWindow("O", WS_POPUP | WS_VISIBLE | WS_DISABLED, nullptr, 0, {0, 0, 50, 50});
  // The disabled popup is refused activation the same way, and D stays active.
  EXPECT_EQ(SetActiveWindow(other), nullptr);
  EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(FocusTest, DisablingCancelsModeSetsTheStyleTakesTheFocusThenSendsEnable) {
  SetCapture(a);
  UINT styleDuringEnable = 0;
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Reads the style during WM_ENABLE to show it is already set when the message arrives.
    if (window == a && message == WM_ENABLE) styleDuringEnable = static_cast<UINT>(GetWindowLong(a, GWL_STYLE));
    return std::nullopt;
  };
  // Returns FALSE because A was enabled before. The mode is cancelled first, which releases the
  // capture, and then the focus goes to no window.
  EXPECT_FALSE(EnableWindow(a, FALSE));
  EXPECT_EQ(Log({WM_CANCELMODE, WM_CAPTURECHANGED, WM_KILLFOCUS, WM_ENABLE}),
            (Lines{"A CANCELMODE", "  A CAPTURECHANGED", "A KILLFOCUS(0)", "A ENABLE"}));
  EXPECT_TRUE(styleDuringEnable & WS_DISABLED);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  // Enabling again returns TRUE, since A was disabled.
  EXPECT_TRUE(EnableWindow(a, TRUE));
}

TEST_F(FocusTest, ActivationDeactivatesTheOldWindowFirst) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {0, 0, 200, 200});
  // Creating a visible overlapped window activates it, and D is deactivated before F is activated.
  EXPECT_EQ(Log({WM_ACTIVATE}), (Lines{"D ACTIVATE(INACTIVE F)", "F ACTIVATE(ACTIVE D)"}));
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(GetFocus(), frame);  // the default of WM_ACTIVATE
  EXPECT_EQ(GetTopWindow(nullptr), frame);
}

TEST_F(FocusTest, ALostActiveWindowPassesActivationToItsOwner) {
  const HWND owned = MakeWindow("P", WS_POPUP | WS_VISIBLE, dialog, 0, {0, 0, 50, 50});
  EXPECT_EQ(GetActiveWindow(), owned);
  // Destroying the active owned popup hands activation back to its owner D.
  DestroyWindow(owned);
  EXPECT_EQ(GetActiveWindow(), dialog);
}

TEST_F(FocusTest, NoActivateFlagsNeverActivate) {
  const HWND other = MakeWindow("O", WS_POPUP, nullptr, 0, {0, 0, 50, 50});
  // Both SWP_NOACTIVATE and SW_SHOWNA show the popup without activating it or sending WM_ACTIVATE.
  SetWindowPos(other, dialog, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  ShowWindow(other, SW_SHOWNA);
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_TRUE(Log({WM_ACTIVATE}).empty());
  // A later SetWindowPos without SWP_NOACTIVATE activates it, even though it only moves the
  // window.
  SetWindowPos(other, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(GetActiveWindow(), other);
}

TEST_F(FocusTest, AClickInAnInactiveWindowAsksMouseActivateUpTheParents) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {400, 0, 600, 200});
  const HWND inner = MakeWindow("I", WS_CHILD | WS_VISIBLE, frame, 1, {0, 0, 50, 50});
  SetActiveWindow(dialog);
  Pump();
  ClearLog();
  qv::input::Click(inner, POINT{5, 5});
  Pump();
  // The child asks first and passes the question up to F. Activation with the click flag comes
  // before the button messages reach the child.
  EXPECT_EQ(Log({WM_MOUSEACTIVATE, WM_ACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
            (Lines{"I MOUSEACTIVATE", "  F MOUSEACTIVATE", "D ACTIVATE(INACTIVE F)", "F ACTIVATE(CLICKACTIVE D)",
                   "I LBUTTONDOWN", "I LBUTTONUP"}));
}

TEST_F(FocusTest, ActivateAndEatActivatesButDropsTheClick) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {400, 0, 600, 200});
  SetActiveWindow(dialog);
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // MA_ACTIVATEANDEAT activates F but discards the button-down, so only the button-up is
    // delivered.
    if (window == frame && message == WM_MOUSEACTIVATE) return MA_ACTIVATEANDEAT;
    return std::nullopt;
  };
  Pump();
  ClearLog();
  qv::input::Click(frame, POINT{5, 5});
  Pump();
  EXPECT_EQ(GetActiveWindow(), frame);
  EXPECT_EQ(Log({WM_LBUTTONDOWN, WM_LBUTTONUP}), (Lines{"F LBUTTONUP"}));
}

TEST_F(FocusTest, ContextMenuFromTheRightButtonOrShiftF10GoesUpToTheParent) {
  std::vector<LPARAM> points;
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
    if (window == dialog && message == WM_CONTEXTMENU) points.push_back(lParam);
    return std::nullopt;
  };
  // The right click on A and Shift+F10 each make A receive WM_CONTEXTMENU, which is passed up to
  // D.
  qv::input::Click(a, POINT{3, 4}, VK_RBUTTON);
  qv::input::PressKeyWith({VK_SHIFT}, VK_F10);
  Pump();
  EXPECT_EQ(Log({WM_RBUTTONUP, WM_SYSKEYDOWN, WM_CONTEXTMENU}),
            (Lines{"A RBUTTONUP", "  A CONTEXTMENU", "    D CONTEXTMENU", "A SYSKEYDOWN", "  A CONTEXTMENU",
                   "    D CONTEXTMENU"}));
  POINT screen{3, 4};
  ClientToScreen(a, &screen);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(GET_X_LPARAM(points[0]), screen.x);
  EXPECT_EQ(GET_Y_LPARAM(points[0]), screen.y);
  // A menu opened from the keyboard carries -1, -1 instead of a point.
  EXPECT_EQ(GET_X_LPARAM(points[1]), -1);
  EXPECT_EQ(GET_Y_LPARAM(points[1]), -1);
}

TEST_F(FocusTest, TheCloseCommandSendsCloseWhichDestroys) {
  // SC_CLOSE sends WM_CLOSE, and handling that destroys D.
  SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(Log({WM_SYSCOMMAND, WM_CLOSE}), (Lines{"D SYSCOMMAND", "  D CLOSE"}));
  EXPECT_FALSE(IsWindow(dialog));
}

TEST_F(FocusTest, AHandlerThrowingDuringAFocusOrActivationChangeLeavesTheChangeWhole) {
  const HWND one = MakeWindow("One", WS_OVERLAPPED | WS_VISIBLE);
  const HWND two = MakeWindow("Two", WS_OVERLAPPED | WS_VISIBLE);
  const HWND edit = MakeWindow("E", WS_CHILD | WS_VISIBLE, one);
  SetFocus(edit);
  bool throwing = true;
  onMessage = [&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (throwing && target == edit && message == WM_KILLFOCUS) throw std::runtime_error("kill focus");
    if (throwing && target == one && message == WM_ACTIVATE) throw std::runtime_error("activate");
    return std::nullopt;
  };
  // The throw from edit's WM_KILLFOCUS reaches the caller, yet the focus has already moved to one.
  EXPECT_THROW(SetFocus(one), std::runtime_error);
  EXPECT_EQ(GetFocus(), one);
  EXPECT_THROW(SetActiveWindow(two), std::runtime_error);
  // In the same way, the throw from one's WM_ACTIVATE still leaves two active.
  EXPECT_EQ(GetActiveWindow(), two);
  throwing = false;
  // Focusing edit again also activates its top window, one.
  SetFocus(edit);
  EXPECT_EQ(GetFocus(), edit);
  EXPECT_EQ(GetActiveWindow(), one);
}

TEST_F(FocusTest, DisablingADisabledWindowStillCancelsItsModes) {
  const HWND window = MakeWindow("W", WS_OVERLAPPED | WS_VISIBLE | WS_DISABLED);
  ClearLog();
  // Returns TRUE because the window was already disabled. Modes are still cancelled, but no
  // WM_ENABLE is sent.
  EXPECT_TRUE(EnableWindow(window, FALSE));
  EXPECT_EQ(Log({WM_CANCELMODE, WM_ENABLE}), (Lines{"W CANCELMODE"}));
}

}  // namespace
