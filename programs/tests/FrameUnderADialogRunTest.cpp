// End to end on an X server of its own (QV_TEST_PLATFORM xcb): while a modal dialog of
// tarvo4 is open, presses the X server delivers to the close, maximise and minimise boxes
// the program draws on its main window, and openbox's close of that window, leave the
// program running, the typing in the dialog as it was and a document run going on.

#include <QRect>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/tests/support/WindowManager.h"
#include "platform/display/tests/support/XServerScreen.h"
#include "programs/tests/Tarvo4OnXServer.h"

namespace frame_under_a_dialog_run_test {
namespace {

using qv::display::test::WindowManager;
using qv::display::test::XServerScreen;
using qv::test::BoxCentre;
using qv::test::kLumpSum;
using qv::test::Place;
using qv::test::RectOf;

constexpr size_t kBearers = 3;  // the demo order's cost bearers, one document each

// A box of the caption, counted from the right.
struct Box {
  const char* name;
  int fromRight;
};
// The close box last: pressed while it still ends the program, it leaves no window to press.
constexpr Box kBoxes[] = {{"maximise box", 1}, {"minimise box", 2}, {"close box", 0}};

class FrameUnderADialogRunTest : public qv::test::Tarvo4OnXServer {
 protected:
  // Each box of the main window pressed on the X server, the dialog open over it: the main
  // window keeps its place and size and stays shown, the program runs on, and the dialog
  // stays the active window. The fields, clicked by turns, tell when the press was handled.
  void PressTheMainWindowsBoxes(const std::string& dialog, std::array<int, 2> fields) {
    const QRect before = RectOf(Window(main_));
    int turn = 0;
    for (const Box& box : kBoxes) {
      SCOPED_TRACE(box.name);
      ASSERT_TRUE(screen_.Click(BoxCentre(Window(main_), box.fromRight)));
      ASSERT_NO_FATAL_FAILURE(ClickInto(fields[turn++ % 2]));
      EXPECT_EQ(Place(RectOf(Window(main_))), Place(before));
      const std::vector<XServerScreen::TopWindow> shown = screen_.TopWindows();
      EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const auto& window) { return window.rect == before; }))
          << "the X server no longer shows the main window";
      EXPECT_NE(ActiveWindow().find("\"" + dialog + "\""), std::string::npos) << ActiveWindow();
    }
  }
};

// "P9" and 50.00 typed into the lump-sum dialog: the boxes of the main window change nothing,
// and OK then stores the lump sum.
TEST_F(FrameUnderADialogRunTest, TheMainWindowsBoxesLeaveTheLumpSumDialogWithItsTyping) {
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(TypeALumpSum());
  ASSERT_NO_FATAL_FAILURE(PressTheMainWindowsBoxes(kLumpSum, {104, 101}));
  TheLumpSumIsKeptAndStored();
}

// In an advance invoice's run, at the first bearer's print dialog: the boxes of the main
// window change nothing, and every bearer's invoice is then booked.
TEST_F(FrameUnderADialogRunTest, TheMainWindowsBoxesLeaveADocumentRunGoingAndItsInvoicesAreBooked) {
  ASSERT_NO_FATAL_FAILURE(Start());
  EnterPosition("Ab&rechnungspunkte/Grenzfestste&llung (12.2)", "12.2 Grenzfeststellung");
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/A&bschlagsrechnung"}));
  AnswerDocumentDialogs(
      [&] { return HostLines(" recorded as invoice ") >= kBearers && MainWindowIsActive(); },
      [&](size_t printDialog) {
        if (printDialog == 0) PressTheMainWindowsBoxes("Abschlagsrechnung schreiben", {102, 105});
      });
  EXPECT_EQ(HostLines(" recorded as invoice "), kBearers);
  EXPECT_EQ(HostEvents("error"), std::vector<std::string>{});
}

// Under openbox, its close of the main window (as its close button, Alt+F4 or a task bar
// asks) while the lump-sum dialog holds typing: the program runs on and OK stores it.
TEST_F(FrameUnderADialogRunTest, UnderAWindowManagerItsCloseOfTheMainWindowLeavesTheLumpSumDialog) {
  WindowManager manager;
  if (!manager.Found()) GTEST_SKIP() << "openbox is not installed (scripts/deps.sh installs it)";
  ASSERT_TRUE(manager.Started());
  ASSERT_NO_FATAL_FAILURE(Start());
  ASSERT_NO_FATAL_FAILURE(TypeALumpSum());
  const xcb_window_t main = ManagedMainWindow();
  ASSERT_NE(main, 0u) << "openbox does not manage the main window";
  screen_.CloseThroughWindowManager(main);
  ASSERT_TRUE(screen_.SyncWithWindowManager(kWaitMs)) << "openbox did not answer";
  ASSERT_NO_FATAL_FAILURE(ClickInto(104));
  TheLumpSumIsKeptAndStored();
}

}  // namespace
}  // namespace frame_under_a_dialog_run_test
