/*
 * Tests FilterKeyboardMessage in two ways. First it is called directly on hand-built MSG values,
 * checking whether each is dropped and how the message, key and lParam are rewritten. Then it runs
 * inside a modal form whose application calls the filter before CWinApp's own pre-translation. The
 * enter-as-tab setting is chosen per case and reset in TearDown, so the next test starts with it
 * off.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "controls/KeyboardFilter.h"
#include "controls/tests/EditFormTest.h"
#include "platform/mfc/WinApp.h"

namespace {

using qv::test::EditFormTest;

// Win32 keystroke lParam bits: bit 24 marks an extended key such as the keypad's Enter, bit 29 is
// the Alt context code, and bit 30 the previous key state, set on repeats.
constexpr LPARAM kExtended = 1 << 24;
constexpr LPARAM kAlt = 1 << 29;
constexpr LPARAM kRepeat = 1 << 30;

class KeyboardFilterTest : public EditFormTest {
 protected:
  void TearDown() override {
    SetEnterActsAsTab(0);
    EditFormTest::TearDown();
  }
  // Presses and holds the modifier for the input handled next.
  void Hold(UINT modifier, bool down) {
    if (down)
      qv::input::KeyDown(modifier);
    else
      qv::input::KeyUp(modifier);
    Pump();
  }
};

TEST_F(KeyboardFilterTest, KeypadEnterAltDelAndAPlainFirstF1) {
  struct Key {
    UINT message;
    WPARAM key;
    LPARAM lParam;
  };
  struct Case {
    bool enterAsTab;
    Key in;
    Key out;
    bool dropped;
  };
  // Keypad Enter becomes Tab only with enter-as-tab on, and the main Enter never does. Alt+Del
  // becomes VK_CLEAR with lParam reduced to the count 1, turning the key-down into a WM_KEYDOWN.
  // Del without the Alt bit passes unchanged. A first plain F1 is dropped; a repeated one passes.
  const Case cases[] = {
      {true, {WM_KEYDOWN, VK_RETURN, kExtended | 1}, {WM_KEYDOWN, VK_TAB, kExtended | 1}, false},
      {true, {WM_KEYDOWN, VK_RETURN, 1}, {WM_KEYDOWN, VK_RETURN, 1}, false},
      {false, {WM_KEYDOWN, VK_RETURN, kExtended | 1}, {WM_KEYDOWN, VK_RETURN, kExtended | 1}, false},
      {false, {WM_SYSKEYDOWN, VK_DELETE, kAlt | 1}, {WM_KEYDOWN, VK_CLEAR, 1}, false},
      {false, {WM_SYSKEYUP, VK_DELETE, kAlt | 1}, {WM_SYSKEYUP, VK_CLEAR, 1}, false},
      {false, {WM_SYSKEYDOWN, VK_DELETE, 1}, {WM_SYSKEYDOWN, VK_DELETE, 1}, false},
      {false, {WM_KEYDOWN, VK_F1, 1}, {WM_KEYDOWN, VK_F1, 1}, true},
      {false, {WM_KEYDOWN, VK_F1, kRepeat | 1}, {WM_KEYDOWN, VK_F1, kRepeat | 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.in.message << " " << c.in.key << " " << c.in.lParam);
    SetEnterActsAsTab(c.enterAsTab);
    MSG msg{};
    msg.message = c.in.message;
    msg.wParam = c.in.key;
    msg.lParam = c.in.lParam;
    // True means the filter consumed the message; the MSG is still compared afterwards, since it
    // may have been rewritten.
    EXPECT_EQ(FilterKeyboardMessage(&msg), c.dropped);
    EXPECT_EQ(msg.message, c.out.message);
    EXPECT_EQ(msg.wParam, c.out.key);
    EXPECT_EQ(msg.lParam, c.out.lParam);
  }
  // With Shift, Ctrl or Alt held, even a first F1 is not dropped.
  for (UINT modifier : {VK_SHIFT, VK_CONTROL, VK_MENU}) {
    SCOPED_TRACE(modifier);
    Hold(modifier, true);
    MSG f1{};
    f1.message = WM_KEYDOWN;
    f1.wParam = VK_F1;
    f1.lParam = 1;
    EXPECT_FALSE(FilterKeyboardMessage(&f1));
    Hold(modifier, false);
  }
}

// The program's pre-translation: the filter first.
class FilterApp : public CWinApp {
 public:
  FilterApp() : CWinApp("test") {}
  // A message the filter consumes is reported handled, so it is never translated or dispatched.
  BOOL PreTranslateMessage(MSG* msg) override {
    return FilterKeyboardMessage(msg) ? TRUE : CWinApp::PreTranslateMessage(msg);
  }
};

class KeysDialog : public CUIDialog {
 public:
  void PostWindowProc(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result, bool handled) override {
    CUIDialog::PostWindowProc(message, wParam, lParam, result, handled);
    // std::exchange clears the callback before calling it, so the queued input is sent only on the
    // first show.
    if (message == WM_SHOWWINDOW && wParam && whenShown) std::exchange(whenShown, nullptr)();
  }
  // Reads the focus and field 102 before the base class closes the form and its controls go.
  void OnCancel() override {
    focusedId = ::GetDlgCtrlID(::GetFocus());
    second = qv::GetWindowTextString(::GetDlgItem(m_hWnd, 102));
    CUIDialog::OnCancel();
  }
  std::function<void()> whenShown;
  int focusedId = 0;
  std::string second;
};

TEST_F(KeyboardFilterTest, InAModalFormKeypadEnterMovesLikeTabAndAltDelEmptiesTheField) {
  FilterApp app;
  SetEnterActsAsTab(1);
  KeysDialog keys;
  // Queued before the modal loop handles them: "7" into field 101, keypad Enter moves focus on to
  // 102, "abc" is typed there, Alt+Del empties it, and Escape cancels.
  keys.whenShown = [&keys] {
    ::SetFocus(::GetDlgItem(keys.m_hWnd, 101));
    qv::input::TypeText("7");
    qv::input::PressKey(VK_RETURN, true);  // the keypad's Enter
    qv::input::TypeText("abc");
    qv::input::PressKeyWith({VK_MENU}, VK_DELETE);
    qv::input::PressKey(VK_ESCAPE);
  };
  // Escape ends the form with IDCANCEL, which is 2.
  EXPECT_EQ(keys.RunFormModal("Keys", nullptr), 2);
  EXPECT_EQ(keys.focusedId, 102);
  EXPECT_EQ(keys.second, "");
}

}  // namespace
