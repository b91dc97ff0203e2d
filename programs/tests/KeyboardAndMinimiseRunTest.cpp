// End to end on an X server of its own (QV_TEST_PLATFORM xcb): tarvo4 worked with keys the
// keyboard presses there (the server's test extension) and with its main window's minimise
// box. Under openbox, Alt+Tab and Alt+F4, whose Tab, F4 and Alt's release openbox takes,
// leave no key held for the program: what is typed afterwards lands as typed, and Return
// answers every dialog of a document run. The minimise box minimises the main window through
// openbox, which lists it and, when a task bar activates it, gives it back with the preview;
// without a window manager the box leaves the main window shown. Minimised by openbox while a
// dialog is open, the main window takes the dialog with it, and activated again by a task bar
// or Alt+Tab, it brings the dialog back with the keyboard.

#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <algorithm>
#include <chrono>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/tests/support/WindowManager.h"
#include "platform/display/tests/support/XServerScreen.h"
#include "programs/tests/Tarvo4OnXServer.h"

namespace keyboard_and_minimise_run_test {
namespace {

using qv::display::test::WindowManager;
using qv::display::test::XServerScreen;
using qv::test::BoxCentre;
using qv::test::kLumpSum;
using qv::test::RectOf;

// Key symbols of the keyboard.
constexpr uint32_t kAlt = 0xffe9;
constexpr uint32_t kTab = 0xff09;
constexpr uint32_t kF4 = 0xffc1;
constexpr uint32_t kReturn = 0xff0d;

constexpr int kMinimiseBox = 2;  // counted from the right of the caption
constexpr size_t kBearers = 3;   // the demo order's cost bearers, one invoice each
constexpr char kPreview[] = "Rechnungsansatz";

class KeyboardAndMinimiseRunTest : public qv::test::Tarvo4OnXServer {
 protected:
  // Asks again, the program handling what the X server delivered meanwhile, until the
  // condition holds; false when it still does not after the longest step.
  bool Eventually(const std::function<bool()>& holds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (!holds()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      Pause(50);
    }
    return true;
  }

  // Keys of the keyboard going down (true) and up in turn, then openbox has handled them.
  void Keys(std::initializer_list<std::pair<uint32_t, bool>> keys) {
    for (const auto& [key, down] : keys) ASSERT_TRUE(screen_.HoldKey(key, down));
    ASSERT_TRUE(screen_.SyncWithWindowManager(kWaitMs)) << "openbox did not answer";
  }
  // Alt+Tab twice, there and back, as a hand presses it: Alt comes up only once openbox,
  // which took the Tab, holds the keyboard, so openbox takes Alt's release too.
  void AltTabTwice() {
    for (int round = 0; round < 2; ++round) {
      ASSERT_NO_FATAL_FAILURE(Keys({{kAlt, true}, {kTab, true}, {kTab, false}}));
      ASSERT_NO_FATAL_FAILURE(Keys({{kAlt, false}}));
    }
  }

  // The selector of the preview, the top-level window beside the main window.
  std::string Preview() {
    for (const QJsonValue window : Request("tree", {}).value("windows").toArray())
      if (window.toObject().value("text").toString() == kPreview)
        return std::to_string(window.toObject().value("handle").toInteger());
    return {};
  }
  bool ManagedByTheWindowManager(const char* title) { return ManagedWindow(title) != 0; }
};

// The lump-sum dialog holds P9 and 50.00, its text field the focus: after Alt+Tab twice and
// Alt+F4 on the main window, a text typed on the keyboard lands in the field as typed (no
// letter lost or taken as Alt+letter), and OK stores the lump sum. In the advance invoice's
// run that follows, Return after Alt+Tab twice answers each dialog, and every bearer's
// invoice is booked.
TEST_F(KeyboardAndMinimiseRunTest, UnderAWindowManagerKeysAfterAltTabAndAltF4LandAsTypedAndReturnAnswersTheDocumentRun) {
  WindowManager manager;
  if (!manager.Found()) GTEST_SKIP() << "openbox is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(manager.Started());
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(TypeALumpSum());
  ASSERT_NO_FATAL_FAILURE(ClickInto(104));

  ASSERT_NO_FATAL_FAILURE(AltTabTwice());
  xcb_window_t main = 0;
  ASSERT_TRUE(Eventually([&] { return (main = ManagedMainWindow()) != 0; })) << "openbox does not manage the main window";
  screen_.ActivateThroughWindowManager(main);
  ASSERT_TRUE(Eventually([&] { return screen_.FocusWindow() == main; })) << "openbox did not focus the main window";
  // Alt comes up while F4 is down: openbox, which took F4, takes Alt's release too.
  ASSERT_NO_FATAL_FAILURE(Keys({{kAlt, true}, {kF4, true}, {kAlt, false}, {kF4, false}}));
  const std::string typed = "Grenze Bd 12";
  ASSERT_TRUE(screen_.TypeOnKeyboard(typed));
  EXPECT_TRUE(Eventually([&] { return TextOf("id=104") == typed; })) << "the text field holds \"" << TextOf("id=104") << "\"";
  ASSERT_NO_FATAL_FAILURE(TheLumpSumIsKeptAndStored());

  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/A&bschlagsrechnung"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * kWaitMs);
  while (HostLines(" recorded as invoice ") < kBearers || !MainWindowIsActive()) {
    ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "active: " << ActiveWindow();
    const std::string dialog = ActiveWindow();
    if (dialog.empty() || dialog.starts_with(main_ + " ")) {
      Pause(50);  // the program is busy with the document
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(AltTabTwice());
    ASSERT_TRUE(screen_.PressKeys({kReturn}));
    ASSERT_TRUE(Auto({"wait", dialog.substr(0, dialog.find(' ')), "gone", std::to_string(kWaitMs - 1000)}))
        << "Return left " << dialog << "; active: " << ActiveWindow();
  }
  EXPECT_EQ(HostLines(" recorded as invoice "), kBearers);
  EXPECT_EQ(HostEvents("error"), std::vector<std::string>{});
}

// The minimise box minimises the main window through openbox, which lists it as minimised,
// and the preview goes with it; activated as a task bar does, the main window comes back,
// active, and the preview with it.
TEST_F(KeyboardAndMinimiseRunTest, UnderAWindowManagerTheMinimiseBoxMinimisesAndActivatingBringsBackThePreviewToo) {
  WindowManager manager;
  if (!manager.Found()) GTEST_SKIP() << "openbox is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(manager.Started());
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string preview = Preview();
  ASSERT_NE(preview, "") << Tree();
  xcb_window_t main = 0;
  ASSERT_TRUE(Eventually([&] { return (main = ManagedMainWindow()) != 0 && ManagedByTheWindowManager(kPreview); }))
      << "openbox does not manage the main window and the preview";

  ASSERT_TRUE(screen_.Click(BoxCentre(Window(main_), kMinimiseBox)));
  EXPECT_TRUE(Eventually([&] {
    return screen_.ListedAsMinimised(main) && HasState(main_, "minimised") && !HasState(preview, "visible");
  })) << "on the X server minimised: " << screen_.ListedAsMinimised(main) << "; " << Tree(main_) << Tree(preview);
  EXPECT_EQ(ManagedMainWindow(), main) << "openbox no longer lists the main window";

  screen_.ActivateThroughWindowManager(main);
  EXPECT_TRUE(Eventually([&] {
    return !screen_.ListedAsMinimised(main) && !HasState(main_, "minimised") && MainWindowIsActive() &&
           HasState(preview, "visible") && ManagedByTheWindowManager(kPreview);
  })) << "on the X server minimised: " << screen_.ListedAsMinimised(main) << "; " << Tree(main_) << Tree(preview);
}

// The lump-sum dialog open, its text field taking the typing: openbox minimises the main
// window (as its window menu, a task bar or `xdotool windowminimize` ask), twice, then the
// dialog. Each time the program's windows go with it: openbox lists the main window alone,
// minimised, the dialog and the preview hidden. Activated as a task bar does, then twice by
// Alt+Tab, the main window comes back with the preview and the dialog, the dialog active,
// and what the keyboard types at once, before the program has shown anything, lands in the
// field. The dialog's lump sum is stored and the preview shows it.
TEST_F(KeyboardAndMinimiseRunTest, UnderAWindowManagerAMainWindowMinimisedUnderADialogComesBackWithTheDialogTakingTheKeys) {
  WindowManager manager;
  if (!manager.Found()) GTEST_SKIP() << "openbox is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(manager.Started());
  ASSERT_NO_FATAL_FAILURE(Start());
  const std::string preview = Preview();
  ASSERT_NE(preview, "") << Tree();
  ASSERT_NO_FATAL_FAILURE(TypeALumpSum());
  ASSERT_NO_FATAL_FAILURE(ClickInto(104));
  xcb_window_t main = 0;
  ASSERT_TRUE(Eventually([&] { return (main = ManagedMainWindow()) != 0 && ManagedByTheWindowManager(kLumpSum); }))
      << "openbox does not manage the main window and the dialog";

  struct Round {
    const char* name;
    std::function<xcb_window_t()> minimised;
    std::function<void()> activate;
    std::string typed;
  };
  const auto altTab = [&] {
    ASSERT_NO_FATAL_FAILURE(Keys({{kAlt, true}, {kTab, true}, {kTab, false}}));
    ASSERT_NO_FATAL_FAILURE(Keys({{kAlt, false}}));
  };
  const Round rounds[] = {
      {"the main window minimised, activated as a task bar does", [&] { return main; },
       [&] { screen_.ActivateThroughWindowManager(main); }, "Grenze"},
      {"the main window minimised, Alt+Tab", [&] { return main; }, altTab, " Nord"},
      {"the dialog minimised, Alt+Tab", [&] { return ManagedWindow(kLumpSum); }, altTab, " Bd 12"},
  };
  std::string expected;
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.name);
    const xcb_window_t minimised = round.minimised();
    ASSERT_NE(minimised, 0u);
    screen_.MinimiseThroughWindowManager(minimised);
    ASSERT_TRUE(Eventually([&] {
      return screen_.ListedAsMinimised(main) && HasState(main_, "minimised") && !ManagedByTheWindowManager(kLumpSum) &&
             !HasState(preview, "visible");
    })) << "on the X server minimised: " << screen_.ListedAsMinimised(main) << "; managed: "
        << ManagedByTheWindowManager(kLumpSum) << "; " << Tree(main_);

    ASSERT_NO_FATAL_FAILURE(round.activate());
    ASSERT_TRUE(screen_.SyncWithWindowManager(kWaitMs)) << "openbox did not answer";
    ASSERT_TRUE(screen_.TypeOnKeyboard(round.typed));
    expected += round.typed;
    EXPECT_TRUE(Eventually([&] { return TextOf("id=104") == expected; }))
        << "the text field holds \"" << TextOf("id=104") << "\"; active: " << ActiveWindow();
    EXPECT_NE(ActiveWindow().find(std::string("\"") + kLumpSum + "\""), std::string::npos) << ActiveWindow();
    EXPECT_FALSE(screen_.ListedAsMinimised(main));
    EXPECT_TRUE(ManagedByTheWindowManager(kLumpSum));
    EXPECT_TRUE(HasState(preview, "visible"));
  }
  ASSERT_NO_FATAL_FAILURE(TheLumpSumIsKeptAndStored());
}

// Without a window manager nothing would give a minimised window back: the minimise box
// leaves the main window shown where it was, and the program goes on taking clicks.
TEST_F(KeyboardAndMinimiseRunTest, WithoutAWindowManagerTheMinimiseBoxLeavesTheMainWindowShown) {
  ASSERT_NO_FATAL_FAILURE(Start());
  const QRect before = RectOf(Window(main_));
  ASSERT_TRUE(screen_.Click(BoxCentre(Window(main_), kMinimiseBox)));
  ASSERT_NO_FATAL_FAILURE(ClickInto(103));
  EXPECT_FALSE(HasState(main_, "minimised"));
  const std::vector<XServerScreen::TopWindow> shown = screen_.TopWindows();
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& window) { return window.rect == before; }))
      << "the X server no longer shows the main window";
}

}  // namespace
}  // namespace keyboard_and_minimise_run_test
