#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <utility>
#include <vector>

#include "platform/display/DisplayWindow.h"
#include "platform/display/tests/DisplayTestSupport.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Keyboard.h"

namespace qv::display::test {
namespace {

constexpr LPARAM kExtended = 1 << 24;
constexpr LPARAM kAltDown = 1 << 29;
constexpr LPARAM kWasDown = 1 << 30;

struct KeyMessage {
  UINT message;
  WPARAM code;
  LPARAM data;
};

struct QtKey {
  int key;
  Qt::KeyboardModifiers modifiers;
  QString text;
  bool autoRepeat = false;
  bool release = false;
};

class KeysTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    window_ = MakeWindow("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 0, {10, 10, 300, 200});
    SetFocus(window_);
    onMessage = [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
      if (message == WM_KEYDOWN || message == WM_SYSKEYDOWN || message == WM_CHAR || message == WM_SYSCHAR ||
          message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK)
        seen_.push_back({message, wParam, lParam});
      return std::nullopt;
    };
    Pump();
  }

  std::vector<KeyMessage> Send(const std::vector<QtKey>& keys) {
    QWindow* qtWindow = display().WindowOf(window_);
    EXPECT_TRUE(qtWindow);
    for (const QtKey& key : keys) {
      QKeyEvent event(key.release ? QEvent::KeyRelease : QEvent::KeyPress, key.key, key.modifiers, key.text,
                      key.autoRepeat);
      QCoreApplication::sendEvent(qtWindow, &event);
    }
    seen_.clear();
    Pump();
    return seen_;
  }

  // A press and release of the left button in the client area, with the modifiers the
  // window system says are held and the time it made them at (0: none).
  std::vector<KeyMessage> Click(Qt::KeyboardModifiers modifiers, ulong stamp = 0) {
    QWindow* qtWindow = display().WindowOf(window_);
    EXPECT_TRUE(qtWindow);
    const QPointF at(150, 150);
    for (const auto& [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                        std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons()}}) {
      QMouseEvent event(type, at, qtWindow->mapToGlobal(at), Qt::LeftButton, buttons, modifiers);
      event.setTimestamp(stamp);
      QCoreApplication::sendEvent(qtWindow, &event);
    }
    seen_.clear();
    Pump();
    return seen_;
  }

  HWND window_ = nullptr;
  std::vector<KeyMessage> seen_;
};

// The messages and the character codes alone.
std::vector<std::pair<UINT, WPARAM>> Codes(const std::vector<KeyMessage>& messages) {
  std::vector<std::pair<UINT, WPARAM>> codes;
  for (const KeyMessage& m : messages) codes.emplace_back(m.message, m.code);
  return codes;
}

TEST_F(KeysTest, QtKeysReachTheFocusAsVirtualKeysWithTheirFlagsAndCharacters) {
  // Return: no extended bit, then its character.
  auto seen = Send({{Qt::Key_Return, {}, "\r"}, {Qt::Key_Return, {}, "\r", false, true}});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].message, WM_KEYDOWN);
  EXPECT_EQ(seen[0].code, VK_RETURN);
  EXPECT_EQ(seen[0].data & kExtended, 0);
  EXPECT_EQ(seen[1].message, WM_CHAR);
  EXPECT_EQ(seen[1].code, 0x0Du);

  // The keypad's Enter is the extended Return.
  seen = Send({{Qt::Key_Enter, Qt::KeypadModifier, "\r"}, {Qt::Key_Enter, Qt::KeypadModifier, "\r", false, true}});
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen[0].message, WM_KEYDOWN);
  EXPECT_EQ(seen[0].code, VK_RETURN);
  EXPECT_NE(seen[0].data & kExtended, 0);

  // Alt+Delete is a system key with the Alt bit.
  seen = Send({{Qt::Key_Alt, Qt::AltModifier, ""},
               {Qt::Key_Delete, Qt::AltModifier, ""},
               {Qt::Key_Delete, Qt::AltModifier, "", false, true},
               {Qt::Key_Alt, {}, "", false, true}});
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[1].message, WM_SYSKEYDOWN);
  EXPECT_EQ(seen[1].code, VK_DELETE);
  EXPECT_NE(seen[1].data & kAltDown, 0);

  // A held F1 repeats with the key-was-down bit.
  seen = Send({{Qt::Key_F1, {}, ""}, {Qt::Key_F1, {}, "", true}, {Qt::Key_F1, {}, "", true, true},
               {Qt::Key_F1, {}, "", true}, {Qt::Key_F1, {}, "", false, true}});
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].code, VK_F1);
  EXPECT_EQ(seen[0].data & kWasDown, 0);
  EXPECT_EQ(seen[1].code, VK_F1);
  EXPECT_NE(seen[1].data & kWasDown, 0);
  EXPECT_NE(seen[2].data & kWasDown, 0);

  // An umlaut comes as its 1252 character.
  seen = Send({{Qt::Key_Adiaeresis, {}, QString::fromUtf8("ä")}, {Qt::Key_Adiaeresis, {}, QString::fromUtf8("ä"), false, true}});
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().message, WM_CHAR);
  EXPECT_EQ(seen.back().code, 0xE4u);

  // AltGr is Ctrl+Alt: E stays a plain key down and types the euro sign.
  seen = Send({{Qt::Key_AltGr, {}, ""},
               {Qt::Key_E, Qt::GroupSwitchModifier, QString::fromUtf8("€")},
               {Qt::Key_E, Qt::GroupSwitchModifier, QString::fromUtf8("€"), false, true},
               {Qt::Key_AltGr, {}, "", false, true}});
  std::vector<KeyMessage> forE;
  for (const KeyMessage& m : seen)
    if (m.code == 'E' || m.message == WM_CHAR) forE.push_back(m);
  ASSERT_EQ(forE.size(), 2u);
  EXPECT_EQ(forE[0].message, WM_KEYDOWN);
  EXPECT_EQ(forE[1].message, WM_CHAR);
  EXPECT_EQ(forE[1].code, 0x80u);
}

// A modifier whose release went to another window (the window manager took Alt+Tab, a
// click gave another program the keyboard) is up for the next key or click: each event
// says which modifiers the keyboard holds. One pressed elsewhere and held since is down.
TEST_F(KeysTest, TheNextKeyOrClickFindsTheModifiersTheKeyboardHolds) {
  const QtKey d{Qt::Key_D, {}, "d"};
  struct Case {
    const char* name;
    std::vector<QtKey> before;
    QtKey key;
    WPARAM typed;
  };
  const Case cases[] = {
      {"Alt released elsewhere", {{Qt::Key_Alt, Qt::AltModifier, ""}}, d, 'd'},
      {"Shift released elsewhere", {{Qt::Key_Shift, Qt::ShiftModifier, ""}}, d, 'd'},
      {"Ctrl released elsewhere", {{Qt::Key_Control, Qt::ControlModifier, ""}}, d, 'd'},
      {"Shift pressed elsewhere", {}, {Qt::Key_D, Qt::ShiftModifier, "D"}, 'D'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Send(c.before);
    QtKey release = c.key;
    release.release = true;
    EXPECT_EQ(Codes(Send({c.key, release})), (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'D'}, {WM_CHAR, c.typed}}));
    input::SyncModifiers({});
    Pump();
  }

  Send({{Qt::Key_Control, Qt::ControlModifier, ""}});
  const std::vector<KeyMessage> click = Click({});
  ASSERT_EQ(click.size(), 1u);
  EXPECT_EQ(click[0].message, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(click[0].code, MK_LBUTTON) << "the click carries the Ctrl released elsewhere";
}

// Two clicks the window system made 0.12 s apart are a double click though the program
// reads the second only after 0.9 s over the first; 0.9 s apart they are two clicks.
TEST_F(KeysTest, TwoClicksAreADoubleClickByTheTimesTheWindowSystemMadeThem) {
  const std::pair<ulong, UINT> cases[] = {{120, WM_LBUTTONDBLCLK}, {900, WM_LBUTTONDOWN}};
  ulong stamp = 50000;
  for (const auto& [apart, second] : cases) {
    SCOPED_TRACE(apart);
    clock.Advance(5000);
    ASSERT_EQ(Click({}, stamp).size(), 1u);
    clock.Advance(900);
    const std::vector<KeyMessage> read = Click({}, stamp + apart);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].message, second);
    stamp += 10000;
  }
}

}  // namespace
}  // namespace qv::display::test
