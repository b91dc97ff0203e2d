/*
 * Checks the order of the messages sent while windows are created, shown, hidden and destroyed,
 * including creation that fails, the CBT creation hook, focus and capture handed back during
 * destruction, and owned windows going first. Each test compares the KernelTest log, filtered to
 * the messages it names, with lines of the form "Name MESSAGE(args)". ClearLog drops earlier lines
 * so that only the step under test is compared.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/win32/tests/support/KernelTest.h"

namespace {

using qv::test::KernelTest;
using Lines = std::vector<std::string>;

class WindowCreationTest : public KernelTest {};

// WS_VISIBLE makes creation end in WM_SHOWWINDOW with a wParam of 1, after the size and move
// messages.
TEST_F(WindowCreationTest, CreationSendsNcCreateCreateSizeMoveInThatOrder) {
  const HWND window = MakeWindow("W", WS_OVERLAPPED | WS_VISIBLE);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(Log({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}),
            (Lines{"W NCCREATE", "W CREATE", "W SIZE", "W MOVE", "W SHOWWINDOW(1)"}));
}

// Literal pieces, joined by the compiler (g++ 12 warns wrongly about joining std::strings at -O2).
#define SHOWN_FLAGS "(SHOWWINDOW NOACTIVATE NOSIZE NOMOVE NOZORDER)"
#define HIDDEN_FLAGS "(HIDEWINDOW NOACTIVATE NOSIZE NOMOVE NOZORDER)"

TEST_F(WindowCreationTest, ShowThenHideOfAChildSendsShowWindowThenThePositionPair) {
  const HWND parent = MakeWindow("P", WS_OVERLAPPED | WS_VISIBLE);
  const HWND child = MakeWindow("C", WS_CHILD, parent);
  ClearLog();
  ShowWindow(child, SW_SHOW);
  ShowWindow(child, SW_HIDE);
  // WM_MOVE and WM_SIZE are in the filter but absent from the expected lines, so showing or hiding
  // alone sends neither of them.
  EXPECT_EQ(Log({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE, WM_SIZE}),
            (Lines{"C SHOWWINDOW(1)", "C WINDOWPOSCHANGING" SHOWN_FLAGS,
                   "C WINDOWPOSCHANGED" SHOWN_FLAGS, "C SHOWWINDOW(0)",
                   "C WINDOWPOSCHANGING" HIDDEN_FLAGS, "C WINDOWPOSCHANGED" HIDDEN_FLAGS}));
  ClearLog();
  // ShowWindow answers the earlier visibility, which is FALSE here, and a hide with no change
  // sends nothing.
  EXPECT_FALSE(ShowWindow(child, SW_HIDE));  // hidden already: nothing is sent
  EXPECT_TRUE(Log({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}).empty());
}

TEST_F(WindowCreationTest, AVisibleChildIsShownAfterCreateAndHiddenBeforeDestroy) {
  const HWND parent = MakeWindow("P", WS_OVERLAPPED | WS_VISIBLE);
  ClearLog();
  const HWND child = MakeWindow("C", WS_CHILD | WS_VISIBLE, parent);
  const std::initializer_list<UINT> sequence = {WM_CREATE,  WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                                                WM_WINDOWPOSCHANGED, WM_DESTROY, WM_NCDESTROY};
  // The same filter serves both halves: creating a visible child shows it right after WM_CREATE,
  // and destroying it hides it before WM_DESTROY.
  EXPECT_EQ(Log(sequence), (Lines{"C CREATE", "C SHOWWINDOW(1)", "C WINDOWPOSCHANGING" SHOWN_FLAGS,
                                  "C WINDOWPOSCHANGED" SHOWN_FLAGS}));
  ClearLog();
  DestroyWindow(child);
  EXPECT_EQ(Log(sequence), (Lines{"C SHOWWINDOW(0)", "C WINDOWPOSCHANGING" HIDDEN_FLAGS,
                                  "C WINDOWPOSCHANGED" HIDDEN_FLAGS, "C DESTROY", "C NCDESTROY"}));
}

// Windows hides the child, then moves the focus out of it, then destroys; also inside a
// hidden parent, where showing and hiding alone send no position messages.
TEST_F(WindowCreationTest, DestroyingAChildWhoseChildHasTheFocusHidesItMovesTheFocusThenDestroys) {
  // The same sequence is expected whether or not the parent is visible, so the position pair on
  // destroy does not depend on the parent being shown.
  for (const bool parentVisible : {true, false}) {
    const HWND parent = MakeWindow("P", WS_OVERLAPPED | (parentVisible ? WS_VISIBLE : 0));
    const HWND child = MakeWindow("C", WS_CHILD | WS_VISIBLE, parent);
    const HWND focused = MakeWindow("F", WS_CHILD | WS_VISIBLE, child);
    SetFocus(focused);
    ClearLog();
    DestroyWindow(child);
    EXPECT_EQ(Log({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_KILLFOCUS, WM_SETFOCUS, WM_DESTROY,
                   WM_NCDESTROY}),
              (Lines{"C SHOWWINDOW(0)", "C WINDOWPOSCHANGING" HIDDEN_FLAGS, "C WINDOWPOSCHANGED" HIDDEN_FLAGS,
                     "F KILLFOCUS(P)", "P SETFOCUS(F)", "C DESTROY", "F DESTROY", "F NCDESTROY", "C NCDESTROY"}))
        << (parentVisible ? "visible parent" : "hidden parent");
    EXPECT_EQ(GetFocus(), parent);
    // Destroys this pass's parent so that the next pass starts with fresh windows under the same
    // names.
    DestroyWindow(parent);
  }
}

TEST_F(WindowCreationTest, AChildOfAHiddenParentGetsOnlyShowWindow) {
  const HWND parent = MakeWindow("P", WS_OVERLAPPED);
  ClearLog();
  const HWND child = MakeWindow("C", WS_CHILD | WS_VISIBLE, parent);
  ShowWindow(child, SW_HIDE);
  // With a hidden parent, the child gets WM_SHOWWINDOW for both showing and hiding but never the
  // position pair, while its WS_VISIBLE bit still follows.
  EXPECT_EQ(Log({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}),
            (Lines{"C SHOWWINDOW(1)", "C SHOWWINDOW(0)"}));
  EXPECT_FALSE(GetWindowLong(child, GWL_STYLE) & WS_VISIBLE);
}

// When WM_CREATE answers -1, creation fails, and the window still gets exactly one WM_DESTROY and
// one WM_NCDESTROY.
TEST_F(WindowCreationTest, CreateAnsweringMinusOneGivesNullAndOneNcDestroy) {
  onMessage = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CREATE) return -1;
    return std::nullopt;
  };
  EXPECT_EQ(MakeWindow("W", WS_OVERLAPPED), nullptr);
  EXPECT_EQ(Log({WM_CREATE, WM_DESTROY, WM_NCDESTROY}), (Lines{"W CREATE", "W DESTROY", "W NCDESTROY"}));
}

// When WM_NCCREATE answers FALSE, creation stops before WM_CREATE, so the only later message is
// WM_NCDESTROY.
TEST_F(WindowCreationTest, NcCreateAnsweringFalseGivesNullAndOnlyNcDestroy) {
  onMessage = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_NCCREATE) return FALSE;
    return std::nullopt;
  };
  EXPECT_EQ(MakeWindow("W", WS_OVERLAPPED), nullptr);
  EXPECT_EQ(Log({WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}), (Lines{"W NCCREATE", "W NCDESTROY"}));
}

// These are globals because the hook procedure is a plain function with no context, and the
// capture-less handler lambda reads them too.
HHOOK watchingHook = nullptr;
HWND hookSaw = nullptr;
UINT firstMessageAfterHook = 0;

LRESULT WatchingHook(int code, WPARAM wParam, LPARAM lParam) {
  // For HCBT_CREATEWND, wParam holds the new window's handle; the hook passes the call on
  // unchanged.
  if (code == HCBT_CREATEWND) hookSaw = reinterpret_cast<HWND>(wParam);
  return CallNextHookEx(watchingHook, code, wParam, lParam);
}

TEST_F(WindowCreationTest, TheCreationHookSeesTheHandleBeforeTheFirstMessage) {
  const HHOOK hook = watchingHook = SetWindowsHookEx(WH_CBT, WatchingHook, nullptr, 0);
  onMessage = [](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Records only the first message sent to the handle the hook saw. WM_NCCREATE proves that the
    // hook ran before any message reached the window.
    if (!firstMessageAfterHook && window == hookSaw) firstMessageAfterHook = message;
    return std::nullopt;
  };
  const HWND window = MakeWindow("W", WS_OVERLAPPED);
  UnhookWindowsHookEx(hook);
  EXPECT_EQ(hookSaw, window);
  EXPECT_EQ(firstMessageAfterHook, WM_NCCREATE);
}

TEST_F(WindowCreationTest, DestroySendsDestroyInPreOrderThenNcDestroyChildrenFirst) {
  const HWND dialog = MakeWindow("D", WS_POPUP);
  const HWND first = MakeWindow("C1", WS_CHILD, dialog);
  const HWND grandchild = MakeWindow("G", WS_CHILD, first);
  MakeWindow("C2", WS_CHILD, dialog);
  bool allAliveAtDestroy = true;
  onMessage = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // At the root's WM_DESTROY, every descendant must still exist.
    if (message == WM_DESTROY && window == dialog) allAliveAtDestroy = IsWindow(first) && IsWindow(grandchild);
    return std::nullopt;
  };
  ClearLog();
  DestroyWindow(dialog);
  EXPECT_TRUE(allAliveAtDestroy);
  // WM_DESTROY goes depth-first, parent before children (D, C1, G, C2), and WM_NCDESTROY goes
  // children before parent (G, C1, C2, D).
  EXPECT_EQ(Log({WM_DESTROY, WM_NCDESTROY}), (Lines{"D DESTROY", "C1 DESTROY", "G DESTROY", "C2 DESTROY",
                                                      "G NCDESTROY", "C1 NCDESTROY", "C2 NCDESTROY", "D NCDESTROY"}));
  EXPECT_FALSE(IsWindow(grandchild));
}

TEST_F(WindowCreationTest, AWindowWhoseDestroyHandlerThrowsIsGoneAfterTheException) {
  const HWND window = MakeWindow("W", WS_OVERLAPPED | WS_VISIBLE);
  const HWND child = MakeWindow("C", WS_CHILD | WS_VISIBLE, window);
  SetFocus(child);
  onMessage = [&](HWND target, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (target == window && message == WM_DESTROY) throw std::runtime_error("destroy");
    return std::nullopt;
  };
  // The exception passes out of DestroyWindow, yet both windows are gone, the focus is cleared, no
  // top-level window is left, and a second destroy fails.
  EXPECT_THROW(DestroyWindow(window), std::runtime_error);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_EQ(GetTopWindow(nullptr), nullptr);
  EXPECT_FALSE(DestroyWindow(window));
}

TEST_F(WindowCreationTest, DestroyingTheCaptureHolderEndsTheCaptureBetweenDestroyAndNcDestroy) {
  const HWND popup = MakeWindow("P", WS_POPUP | WS_VISIBLE);
  SetCapture(popup);
  ClearLog();
  DestroyWindow(popup);
  // The visible popup is hidden first, keeping the capture.
  EXPECT_EQ(Log({WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_DESTROY, WM_CAPTURECHANGED, WM_NCDESTROY}),
            (Lines{"P WINDOWPOSCHANGED" HIDDEN_FLAGS, "P DESTROY", "P CAPTURECHANGED", "P NCDESTROY"}));
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(WindowCreationTest, WindowsOwnedByTheWindowOrItsChildrenAreDestroyedFirst) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPED);
  const HWND combo = MakeWindow("Combo", WS_CHILD, frame);
  MakeWindow("Owned", WS_POPUP, frame);
  const HWND list = MakeWindow("List", WS_POPUP, frame);
  // For a popup, GWLP_HWNDPARENT sets the owner, so List becomes owned by the child Combo.
  SetWindowLongPtr(list, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(combo));
  EXPECT_EQ(GetWindow(list, GW_OWNER), combo);
  ClearLog();
  DestroyWindow(frame);
  // Windows owned by F, or by F's child Combo, get WM_DESTROY before F does, in creation order,
  // and only then does F's own child go.
  EXPECT_EQ(Log({WM_DESTROY}), (Lines{"Owned DESTROY", "List DESTROY", "F DESTROY", "Combo DESTROY"}));
}

TEST_F(WindowCreationTest, ChildrenMadeInCreateAreLoggedInsideIt) {
  onMessage = [this](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message == WM_CREATE && qv::GetWindowTextString(window) == "P") MakeWindow("K", WS_CHILD, window);
    return std::nullopt;
  };
  MakeWindow("P", WS_OVERLAPPED);
  // The child made inside P's WM_CREATE is logged nested within it, indented by two spaces.
  EXPECT_EQ(Log({WM_NCCREATE, WM_CREATE}), (Lines{"P NCCREATE", "P CREATE", "  K NCCREATE", "  K CREATE"}));
}

}  // namespace
