// The demo program on a real X server of its own (QV_TEST_PLATFORM=xcb), as a user works
// it there: a question it asks takes the keyboard, a modifier released while another
// window held the keyboard is up when it comes back, and its caption moves the dialog only
// while it is dragged, without a window manager and under openbox (skipped without it).

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/tests/DemoDialog.h"
#include "platform/display/tests/DemoProcess.h"
#include "platform/display/tests/support/WindowManager.h"
#include "platform/display/tests/support/XServerScreen.h"
#include "platform/runtime/tests/TestSupport.h"

namespace window_system_test {
namespace {

using qv::display::test::DemoProcess;
using qv::display::test::ReplyOf;
using qv::display::test::Succeeded;
using qv::display::test::WindowManager;
using qv::display::test::XServerScreen;

constexpr uint32_t kReturn = 0xff0d;  // the key symbol
constexpr int kCaption = 23;          // the caption's height (SM_CYCAPTION)
constexpr char kQuestion[] = "class=#32770,text=Frage";  // not its owner's button "Frage"

// The rectangle of the program's window with the selector, from its tree.
QRect RectOf(const DemoProcess& demo, const std::string& selector) {
  const QJsonArray r = ReplyOf(demo.Call("tree", {selector})).value("windows").toArray()[0].toObject().value("rect").toArray();
  return r.isEmpty() ? QRect() : QRect(QPoint(r[0].toInt(), r[1].toInt()), QPoint(r[2].toInt() - 1, r[3].toInt() - 1));
}

// Waits, letting the program run, until the condition holds; false at the deadline.
bool Eventually(const DemoProcess& demo, const std::function<bool()>& holds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!holds()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    demo.Call("tree", {});  // the program maps what it shows, and takes its input, when it next waits
  }
  return true;
}

// A rectangle as a reader takes it in: "x,y wxh".
std::string Place(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
         std::to_string(rect.height());
}

// The X server's window shown over the rectangle without a window manager.
xcb_window_t XWindowAt(const XServerScreen& screen, const QRect& rect) {
  for (const XServerScreen::TopWindow& window : screen.TopWindows())
    if (window.rect == rect) return window.id;
  return 0;
}

// The middle of the dialog's caption, left of its title's end.
QPoint CaptionOf(const QRect& dialog) { return {dialog.left() + 40, dialog.top() + kCaption / 2}; }

class WindowSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (qv::test::TestPlatform() != "xcb") GTEST_SKIP() << "runs on an X server of its own only";
    ASSERT_TRUE(screen_.Connected());
  }
  // The demo with its dialog shown, once the program has taken its input up to now.
  void Start() {
    demo_.emplace(folder_.Path());
    ASSERT_FALSE(demo_->Endpoint().empty());
    ASSERT_TRUE(Succeeded(demo_->Call("wait", {"text=Auftrag"})));
  }
  // The program has handled every X event sent before: the focus, sent there by a click
  // the X server delivers, is in the dialog's name field.
  void Settled() {
    const QJsonArray r =
        ReplyOf(demo_->Call("tree", {"id=" + std::to_string(qv::display::test::kNameEdit)})).value("windows").toArray()[0]
            .toObject()
            .value("client")
            .toArray();
    ASSERT_FALSE(r.isEmpty());
    ASSERT_TRUE(screen_.Click({r[0].toInt() + 5, (r[1].toInt() + r[3].toInt()) / 2}));
    ASSERT_TRUE(Eventually(*demo_, [&] {
      return ReplyOf(demo_->Call("tree", {"focus"})).value("windows").toArray()[0].toObject().value("id").toInt() ==
             qv::display::test::kNameEdit;
    })) << "the click did not reach the name field";
  }

  XServerScreen screen_;
  qv::test::TempDir folder_;
  std::optional<DemoProcess> demo_;
};

// Without a window manager a question made active while still hidden, as the forms make
// theirs, gets the X server's keyboard focus each of twenty times, and a Return the server
// delivers there answers it.
TEST_F(WindowSystemTest, WithoutAWindowManagerAQuestionTakesTheKeyboardEveryTime) {
  ASSERT_NO_FATAL_FAILURE(Start());
  for (int round = 1; round <= 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(Succeeded(demo_->Call("click", {"id=" + std::to_string(qv::display::test::kQuestionButton)})));
    ASSERT_TRUE(Succeeded(demo_->Call("wait", {kQuestion})));
    const QRect question = RectOf(*demo_, kQuestion);
    xcb_window_t shown = 0;
    ASSERT_TRUE(Eventually(*demo_, [&] { return (shown = XWindowAt(screen_, question)) && screen_.FocusWindow() == shown; }))
        << "the focus is on " << screen_.FocusWindow() << ", the question's window is " << shown;
    ASSERT_TRUE(screen_.PressKey(kReturn));
    ASSERT_TRUE(Succeeded(demo_->Call("wait", {kQuestion, "gone"})));
    EXPECT_EQ(demo_->LinesThrough("answer="), (std::vector<std::string>{"BN_CLICKED 106", "answer=6"}));
  }
}

// Without a window manager a modifier pressed in the dialog and released while another
// program's window holds the keyboard is up once the keyboard comes back: the next key
// typed on the keyboard lands in the name field as typed, neither a capital, nor a Ctrl
// command, nor an Alt key the dialog has no menu for.
TEST_F(WindowSystemTest, WithoutAWindowManagerAModifierReleasedElsewhereIsUpWhenTheKeyboardComesBack) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(Settled());
  const xcb_window_t dialog = XWindowAt(screen_, RectOf(*demo_, "text=Auftrag"));
  ASSERT_TRUE(Eventually(*demo_, [&] { return dialog != 0 && screen_.FocusWindow() == dialog; }));
  const xcb_window_t other = screen_.ShowOwnWindow(QRect(900, 700, 200, 150));
  const auto name = [&] {
    return ReplyOf(demo_->Call("tree", {"id=" + std::to_string(qv::display::test::kNameEdit)}))
        .value("windows")
        .toArray()[0]
        .toObject()
        .value("text")
        .toString()
        .toStdString();
  };
  struct Modifier {
    const char* name;
    uint32_t keySymbol;
  };
  const Modifier modifiers[] = {{"Shift", 0xffe1}, {"Ctrl", 0xffe3}, {"Alt", 0xffe9}};
  std::string typed;
  for (const Modifier& modifier : modifiers) {
    SCOPED_TRACE(modifier.name);
    ASSERT_TRUE(screen_.HoldKey(modifier.keySymbol, true));
    screen_.GiveFocusTo(other);
    ASSERT_TRUE(screen_.HoldKey(modifier.keySymbol, false));
    screen_.GiveFocusTo(dialog);
    ASSERT_TRUE(screen_.TypeOnKeyboard("x"));
    typed += "x";
    EXPECT_TRUE(Eventually(*demo_, [&] { return name() == typed; })) << "the name field holds \"" << name() << "\"";
    typed = name();
  }
}

// Without a window manager the dialog follows a drag of its caption, and a click on the
// caption leaves it where it is.
TEST_F(WindowSystemTest, WithoutAWindowManagerTheCaptionMovesTheDialogOnlyWhileDragged) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const QRect before = RectOf(*demo_, "text=Auftrag");
  const xcb_window_t dialog = XWindowAt(screen_, before);
  ASSERT_NE(dialog, 0u);
  ASSERT_TRUE(screen_.Click(CaptionOf(before)));
  ASSERT_NO_FATAL_FAILURE(Settled());
  EXPECT_EQ(Place(RectOf(*demo_, "text=Auftrag")), Place(before));

  const QPoint by(120, 80);
  ASSERT_TRUE(screen_.Drag(CaptionOf(before), CaptionOf(before) + by));
  EXPECT_TRUE(Eventually(*demo_, [&] {
    return RectOf(*demo_, "text=Auftrag") == before.translated(by) && screen_.ScreenRectOf(dialog) == before.translated(by);
  })) << "the dialog lies at " << Place(RectOf(*demo_, "text=Auftrag")) << ", on the X server at "
       << Place(screen_.ScreenRectOf(dialog));
}

// Under openbox a click on the caption starts no move: the pointer moved afterwards, with
// no button held, leaves the dialog where it is.
TEST_F(WindowSystemTest, UnderAWindowManagerAShortClickOnTheCaptionMovesNothing) {
  WindowManager manager;
  if (!manager.Found()) GTEST_SKIP() << "openbox is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(manager.Started());
  ASSERT_NO_FATAL_FAILURE(Start());
  xcb_window_t dialog = 0;
  ASSERT_TRUE(Eventually(*demo_, [&] {
    for (xcb_window_t window : screen_.ManagedStacking())
      if (screen_.TitleOf(window) == "Auftrag") dialog = window;
    return dialog != 0 && screen_.SyncWithWindowManager(5000);
  })) << "openbox did not take the dialog over";
  ASSERT_TRUE(Eventually(*demo_, [&] { return screen_.ScreenRectOf(dialog) == RectOf(*demo_, "text=Auftrag"); }));
  const QRect before = screen_.ScreenRectOf(dialog);

  ASSERT_TRUE(screen_.Click(CaptionOf(before)));
  ASSERT_NO_FATAL_FAILURE(Settled());
  for (const QPoint to : {QPoint(700, 600), QPoint(60, 50)}) {
    screen_.MovePointer(to);
    ASSERT_TRUE(screen_.SyncWithWindowManager(5000));
  }
  EXPECT_EQ(Place(screen_.ScreenRectOf(dialog)), Place(before));
  ASSERT_NO_FATAL_FAILURE(Settled());
  EXPECT_EQ(Place(RectOf(*demo_, "text=Auftrag")), Place(before));
}

}  // namespace
}  // namespace window_system_test
