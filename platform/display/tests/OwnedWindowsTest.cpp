// Owned windows on a real X server: each names its owner to the window system, so that a
// window manager keeps it above the window it belongs to. Runs only on an X server of its
// own (QV_TEST_PLATFORM=xcb); the second test starts openbox there, and is skipped without it.

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <chrono>
#include <map>

#include "platform/display/tests/DemoDialog.h"
#include "platform/display/tests/DemoProcess.h"
#include "platform/display/tests/support/WindowManager.h"
#include "platform/display/tests/support/XServerScreen.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::display::test {
namespace {

// The program's visible top-level windows by title (class for an untitled one), with their rectangles.
std::map<std::string, QRect> ShownWindows(const DemoProcess& demo) {
  std::map<std::string, QRect> windows;
  for (const QJsonValue& value : ReplyOf(demo.Call("tree", {})).value("windows").toArray()) {
    const QJsonObject window = value.toObject();
    const QJsonArray r = window.value("rect").toArray();
    if (!window.value("state").toArray().contains("visible")) continue;
    const QString text = window.value("text").toString();
    windows[(text.isEmpty() ? window.value("class").toString() : text).toStdString()] =
        QRect(QPoint(r[0].toInt(), r[1].toInt()), QPoint(r[2].toInt() - 1, r[3].toInt() - 1));
  }
  return windows;
}

// Where the amount field's calculator button lies (inside its right edge), in the field.
std::string CalculatorButton(const DemoProcess& demo) {
  const QJsonObject dialog = ReplyOf(demo.Call("tree", {"active"})).value("windows").toArray()[0].toObject();
  for (const QJsonValue& child : dialog.value("children").toArray())
    if (child.toObject().value("id").toInt() == kAmount) {
      const QJsonArray r = child.toObject().value("rect").toArray();
      return std::to_string(r[2].toInt() - r[0].toInt() - 8);
    }
  return "0";
}

// The X server's window over the rectangle (without a window manager each lies exactly there).
std::optional<XServerScreen::TopWindow> XWindowAt(const XServerScreen& screen, const QRect& rect) {
  for (const XServerScreen::TopWindow& window : screen.TopWindows())
    if (window.rect == rect) return window;
  return std::nullopt;
}

// The message box, the combo box's list and the calculator, each open in its turn over the
// demo's dialog: the X server's window of each names the dialog's window as its owner
// (WM_TRANSIENT_FOR, set before it was mapped); the dialog, owned by nobody, names none.
TEST(OwnedWindowsTest, EveryOwnedWindowNamesItsOwnersXWindowAsTransientFor) {
  if (qv::test::TestPlatform() != "xcb") GTEST_SKIP() << "runs on an X server of its own only";
  const XServerScreen screen;
  ASSERT_TRUE(screen.Connected());
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  ASSERT_TRUE(Succeeded(demo.Call("wait", {"text=Auftrag"})));
  const auto dialog = XWindowAt(screen, ShownWindows(demo).at("Auftrag"));
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->transientFor, 0u);

  struct Case {
    const char* name;
    std::vector<std::vector<std::string>> open;
    const char* close;
  };
  const Case cases[] = {
      {"the message box", {{"click", "id=104"}, {"wait", "text=Gespeichert."}}, "Return"},
      {"the combo box's list", {{"click", "id=102"}, {"key", "Alt+Down"}}, "Escape"},
      {"the calculator", {{"click", "id=105"}, {"click", "id=105", CalculatorButton(demo), "5"}}, "Escape"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    for (const std::vector<std::string>& request : each.open)
      ASSERT_TRUE(Succeeded(demo.Call(request[0], {request.begin() + 1, request.end()})));
    std::map<std::string, QRect> shown = ShownWindows(demo);
    shown.erase("Auftrag");
    ASSERT_EQ(shown.size(), 1u) << "not open";
    std::optional<XServerScreen::TopWindow> window;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!(window = XWindowAt(screen, shown.begin()->second)) && std::chrono::steady_clock::now() < deadline)
      demo.Call("tree", {});  // the program maps what it shows when it next waits
    ASSERT_TRUE(window) << "not mapped";
    EXPECT_EQ(window->transientFor, dialog->id);
    ASSERT_TRUE(Succeeded(demo.Call("key", {each.close})));
  }
}

// The X window the window manager manages under the title.
xcb_window_t ManagedWindowTitled(const XServerScreen& screen, const std::string& title) {
  for (xcb_window_t window : screen.ManagedStacking())
    if (screen.TitleOf(window) == title) return window;
  return 0;
}

// Under a window manager that stacks and focuses as it likes (openbox), a question opened
// from the main window twenty times over lies above it each time, with the focus.
TEST(OwnedWindowsTest, UnderAWindowManagerAQuestionOpensAboveItsOwnerEveryTime) {
  if (qv::test::TestPlatform() != "xcb") GTEST_SKIP() << "runs on an X server of its own only";
  WindowManager manager;
  if (!manager.Found()) GTEST_SKIP() << "openbox is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(manager.Started());
  const XServerScreen screen;
  ASSERT_TRUE(screen.Connected());
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  ASSERT_TRUE(Succeeded(demo.Call("wait", {"text=Auftrag"})));
  // The manager has taken the dialog over once it lists it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!ManagedWindowTitled(screen, "Auftrag") && std::chrono::steady_clock::now() < deadline)
    demo.Call("tree", {});
  const xcb_window_t dialog = ManagedWindowTitled(screen, "Auftrag");
  ASSERT_NE(dialog, 0u) << "openbox did not take the dialog over";

  for (int round = 1; round <= 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    ASSERT_TRUE(Succeeded(demo.Call("click", {"id=104"})));
    ASSERT_TRUE(Succeeded(demo.Call("wait", {"text=Gespeichert."})));
    xcb_window_t box = 0;
    std::vector<xcb_window_t> stacking;
    bool settled = false;
    const auto shown = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
      demo.Call("tree", {});  // the program maps what it shows when it next waits
      stacking = screen.ManagedStacking();
      box = ManagedWindowTitled(screen, "Hinweis");
      const auto boxAt = std::find(stacking.begin(), stacking.end(), box);
      const auto dialogAt = std::find(stacking.begin(), stacking.end(), dialog);
      settled = box && boxAt != stacking.end() && dialogAt != stacking.end() && boxAt > dialogAt &&
                screen.ActiveWindow() == box;
    } while (!settled && std::chrono::steady_clock::now() < shown);
    ASSERT_NE(box, 0u) << "the box was not mapped";
    const auto boxAt = std::find(stacking.begin(), stacking.end(), box);
    const auto dialogAt = std::find(stacking.begin(), stacking.end(), dialog);
    EXPECT_GT(boxAt - stacking.begin(), dialogAt - stacking.begin()) << "the box lies beneath its owner";
    EXPECT_EQ(screen.ActiveWindow(), box) << "the box has not the focus";
    ASSERT_TRUE(Succeeded(demo.Call("key", {"Return"})));
    ASSERT_TRUE(Succeeded(demo.Call("wait", {"text=Gespeichert.", "gone"})));
  }
}

}  // namespace
}  // namespace qv::display::test
