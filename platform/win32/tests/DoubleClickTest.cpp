#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/win32/Input.h"
#include "platform/win32/tests/support/KernelTest.h"

namespace {

using qv::test::KernelTest;

constexpr DWORD kBusyMs = 900;  // the program over the first press

// A window that takes double clicks, and presses at one point of it.
class DoubleClickTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    window = MakeWindow("W", WS_OVERLAPPED | WS_VISIBLE, nullptr, 0, {0, 0, 200, 200});
    Pump();
  }

  void Press(std::optional<DWORD> stamped) {
    qv::input::MouseButton(VK_LBUTTON, true, kAt, stamped);
    qv::input::MouseButton(VK_LBUTTON, false, kAt, stamped);
  }
  // The next press read, and its message's time.
  struct Read {
    UINT message = 0;
    DWORD time = 0;
  };
  Read NextPress() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      DispatchMessage(&msg);
      if (msg.message == WM_LBUTTONDOWN || msg.message == WM_LBUTTONDBLCLK) return {msg.message, GetMessageTime()};
    }
    return {};
  }

  static constexpr POINT kAt{50, 50};
  HWND window = nullptr;
};

// The second press is read only once the program is done with the first, 0.9 s later: the
// presses' own times decide, as the window system stamped them (on its clock, far from the
// kernel's) or, for the kernel's own input, as they were made.
TEST_F(DoubleClickTest, TwoPressesAreADoubleClickByTheTimesTheyWereMadeNotRead) {
  struct Case {
    const char* name;
    bool stamped;
    DWORD apart;
    UINT second;
  };
  const Case cases[] = {
      {"stamped 0.12 s apart", true, 120, WM_LBUTTONDBLCLK},
      {"stamped 0.9 s apart", true, 900, WM_LBUTTONDOWN},
      {"made 0.12 s apart", false, 120, WM_LBUTTONDBLCLK},
      {"made 0.9 s apart", false, 900, WM_LBUTTONDOWN},
  };
  DWORD stamp = 0xFFFFFFC0;  // the window system's clock wraps between the presses
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clock.Advance(5000);  // no press before is near
    const auto stamped = [&](DWORD at) { return c.stamped ? std::optional<DWORD>(at) : std::nullopt; };
    Press(stamped(stamp));
    if (!c.stamped) {
      clock.Advance(c.apart);
      Press(std::nullopt);
    }
    const Read first = NextPress();
    clock.Advance(kBusyMs);
    if (c.stamped) Press(stamped(stamp + c.apart));
    const Read second = NextPress();
    EXPECT_EQ(first.message, static_cast<UINT>(WM_LBUTTONDOWN));
    EXPECT_EQ(second.message, c.second);
    EXPECT_EQ(second.time - first.time, c.apart);
    stamp += c.apart + 5000;
  }
}

}  // namespace
