/*
 * Checks how a wheel turn is routed. It goes first to the child under the pointer, and because
 * that child leaves it to DefWindowProc, it is passed up to the parent, which handles it and ends
 * the chain. The parent must receive the same delta, key state and screen position that the input
 * carried.
 */
#include <gtest/gtest.h>

#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"
#include "platform/win32/tests/support/KernelTest.h"
#include "platform/win32/WindowPosition.h"

namespace {

using qv::test::KernelTest;

TEST_F(KernelTest, TheWheelGoesToTheWindowUnderThePointerAndUpToTheParentThatUsesIt) {
  const HWND frame = MakeWindow("F", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {0, 0, 300, 200});
  const HWND inner = MakeWindow("I", WS_CHILD | WS_VISIBLE, frame, 1, {10, 10, 110, 60});
  struct Seen {
    HWND window = nullptr;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
  };
  std::vector<Seen> seen;
  onMessage = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
    if (message != WM_MOUSEWHEEL) return std::nullopt;
    seen.push_back({window, wParam, lParam});
    if (window == frame) return 0;  // the frame uses it; the inner window leaves it to DefWindowProc
    return std::nullopt;
  };
  POINT at{20, 30};
  ClientToScreen(inner, &at);
  qv::input::KeyDown(VK_CONTROL);
  // -2 * WHEEL_DELTA is -240, which is read back as the signed high word. Control held during the
  // turn shows as MK_CONTROL in the low word.
  qv::input::MouseWheel(-2 * WHEEL_DELTA, at);
  qv::input::KeyUp(VK_CONTROL);
  Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].window, inner);
  EXPECT_EQ(seen[1].window, frame);
  EXPECT_EQ(static_cast<short>(HIWORD(seen[1].wParam)), -240);
  EXPECT_EQ(LOWORD(seen[1].wParam), MK_CONTROL);
  EXPECT_EQ(seen[1].lParam, MAKELPARAM(at.x, at.y));
}

}  // namespace
