// End to end on an X server of its own (QV_TEST_PLATFORM xcb): while a modal dialog of
// tarvo4 is open, presses the X server delivers to the close, maximise and minimise boxes
// the program draws on its main window, and openbox's close of that window, leave the
// program running, the typing in the dialog as it was and a document run going on.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"
#include "platform/display/AutomationClient.h"
#include "platform/display/tests/support/WindowManager.h"
#include "platform/display/tests/support/XServerScreen.h"
#include "platform/runtime/tests/TestSupport.h"

namespace frame_under_a_dialog_run_test {
namespace {

using qv::display::test::WindowManager;
using qv::display::test::XServerScreen;

constexpr std::string_view kTitle = "Bremen, Dezember 2018";
constexpr size_t kBearers = 3;  // the demo order's cost bearers, one document each
constexpr char kLumpSum[] = "Pauschalrechnung [Block 1]";
constexpr int kCaption = 23;  // SM_CYCAPTION: the caption's height, its boxes 2 less

// A box of the caption, counted from the right.
struct Box {
  const char* name;
  int fromRight;
};
// The close box last: pressed while it still ends the program, it leaves no window to press.
constexpr Box kBoxes[] = {{"maximise box", 1}, {"minimise box", 2}, {"close box", 0}};

QRect RectOf(const QJsonObject& node, const char* which = "rect") {
  const QJsonArray r = node.value(which).toArray();
  return r.size() == 4 ? QRect(QPoint(r[0].toInt(), r[1].toInt()), QPoint(r[2].toInt() - 1, r[3].toInt() - 1)) : QRect();
}

// A rectangle as a reader takes it in: "x,y wxh".
std::string Place(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
         std::to_string(rect.height());
}

// The middle of a box of the window's caption, counted from the right (0 the close box):
// the caption lies inside the border, which is as wide as the client area's inset.
QPoint BoxCentre(const QJsonObject& window, int fromRight) {
  const QRect rect = RectOf(window);
  const int border = RectOf(window, "client").left() - rect.left();
  const int box = kCaption - 2;
  return {rect.right() - border - box / 2 - fromRight * (box + 1), rect.top() + border + 1 + box / 2};
}

class FrameUnderADialogRunTest : public ::testing::Test, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override {
    if (qv::test::TestPlatform() != "xcb") GTEST_SKIP() << "runs on an X server of its own only";
    ASSERT_TRUE(screen_.Connected());
    ASSERT_NO_FATAL_FAILURE(SetUpOffice(300));
  }

  void Start() {
    StartHost("tarvo4");
    const Program& program = Started();
    pid_ = program.pid;
    main_ = program.window;
    ASSERT_NE(main_, "");
    WaitForMainWindow(kTitle);
  }

  QJsonObject Request(const std::string& request, const std::vector<std::string>& args) {
    const std::optional<std::string> reply = qv::display::CallEndpoint(
        qv::display::AutomationPath(std::stoi(pid_)), qv::display::RequestLine(request, args), kWaitMs);
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply.value_or(""))).object();
  }
  QJsonObject Window(const std::string& selector) {
    return Request("tree", {selector}).value("windows").toArray().at(0).toObject();
  }

  // A click the X server delivers into the control of the active dialog; once the focus is
  // there the program has handled every X event sent before.
  void ClickInto(int id) {
    const QRect client = RectOf(Window("id=" + std::to_string(id)), "client");
    ASSERT_FALSE(client.isEmpty()) << "no control " << id;
    ASSERT_TRUE(screen_.Click(client.center()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
    while (Window("focus").value("id").toInt() != id)
      ASSERT_LT(std::chrono::steady_clock::now(), deadline)
          << "the click did not reach control " << id << "; the focus: " << Tree("focus") << "; active: " << Tree("active");
  }

  // The typing of the lump-sum dialog: the code P9 and 50.00.
  void TypeALumpSum() {
    ASSERT_TRUE(Auto({"menu", "active", "Ab&rechnungspunkte/&Pauschalrechnung"}));
    ASSERT_TRUE(Auto({"wait", std::string("text=") + kLumpSum, std::to_string(kWaitMs - 1000)}));
    ASSERT_NO_FATAL_FAILURE(ClickInto(101));
    ASSERT_TRUE(Auto({"type", "P9"}));
    ASSERT_NO_FATAL_FAILURE(ClickInto(102));
    ASSERT_TRUE(Auto({"key", "Ctrl+A"}));  // over what the field shows
    ASSERT_TRUE(Auto({"type", "50.00"}));
  }

  // The lump-sum dialog still holds the typing, and OK stores it.
  void TheLumpSumIsKeptAndStored() {
    EXPECT_NE(ActiveWindow().find(std::string("\"") + kLumpSum + "\""), std::string::npos) << ActiveWindow();
    EXPECT_EQ(TextOf("id=101"), "P9");
    EXPECT_EQ(TextOf("id=102"), "50.00");
    ASSERT_TRUE(Auto({"click", "id=201"}));
    ASSERT_TRUE(Auto({"wait", std::string("any,text=") + kLumpSum, "gone", std::to_string(kWaitMs - 1000)}));
    EXPECT_TRUE(MainWindowIsActive()) << ActiveWindow();
    EXPECT_NE(Tree().find("P9"), std::string::npos) << "the calculation shows no P9";
  }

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

  XServerScreen screen_;
  std::string pid_;
  std::string main_;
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
  xcb_window_t main = 0;
  for (const xcb_window_t window : screen_.ManagedStacking())
    if (screen_.TitleOf(window) == kTitle) main = window;
  ASSERT_NE(main, 0u) << "openbox does not manage the main window";
  screen_.CloseThroughWindowManager(main);
  ASSERT_TRUE(screen_.SyncWithWindowManager(kWaitMs)) << "openbox did not answer";
  ASSERT_NO_FATAL_FAILURE(ClickInto(104));
  TheLumpSumIsKeptAndStored();
}

}  // namespace
}  // namespace frame_under_a_dialog_run_test
