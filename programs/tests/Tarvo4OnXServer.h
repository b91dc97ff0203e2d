#pragma once
// tarvo4 started by the host on an X server of its own (QV_TEST_PLATFORM xcb), for the
// end-to-end tests that press what the program draws on its main window, or keys of the
// keyboard, on that server, and read what the server and a window manager make of the
// program's windows. Skipped offscreen.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRect>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"
#include "platform/display/AutomationClient.h"
#include "platform/display/tests/support/XServerScreen.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::test {

inline constexpr std::string_view kTarvo4Title = "Bremen, Dezember 2018";
inline constexpr char kLumpSum[] = "Pauschalrechnung [Block 1]";
inline constexpr int kCaption = 23;  // SM_CYCAPTION: the caption's height, its boxes 2 less

// A rectangle of a window in the program's tree ("rect" or "client").
inline QRect RectOf(const QJsonObject& node, const char* which = "rect") {
  const QJsonArray r = node.value(which).toArray();
  return r.size() == 4 ? QRect(QPoint(r[0].toInt(), r[1].toInt()), QPoint(r[2].toInt() - 1, r[3].toInt() - 1)) : QRect();
}

// A rectangle as a reader takes it in: "x,y wxh".
inline std::string Place(const QRect& rect) {
  return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " + std::to_string(rect.width()) + "x" +
         std::to_string(rect.height());
}

// The middle of a box of the window's caption, counted from the right (0 the close box):
// the caption lies inside the border, which is as wide as the client area's inset.
inline QPoint BoxCentre(const QJsonObject& window, int fromRight) {
  const QRect rect = RectOf(window);
  const int border = RectOf(window, "client").left() - rect.left();
  const int box = kCaption - 2;
  return {rect.right() - border - box / 2 - fromRight * (box + 1), rect.top() + border + 1 + box / 2};
}

class Tarvo4OnXServer : public ::testing::Test, protected ProgramDriver {
 protected:
  void SetUp() override {
    if (TestPlatform() != "xcb") GTEST_SKIP() << "runs on an X server of its own only";
    ASSERT_TRUE(screen_.Connected());
    ASSERT_NO_FATAL_FAILURE(SetUpOffice(300));
  }

  void Start() {
    StartHost("tarvo4");
    const Program& program = Started();
    pid_ = program.pid;
    main_ = program.window;
    ASSERT_NE(main_, "");
    WaitForMainWindow(kTarvo4Title);
  }

  QJsonObject Request(const std::string& request, const std::vector<std::string>& args) {
    const std::optional<std::string> reply = qv::display::CallEndpoint(
        qv::display::AutomationPath(std::stoi(pid_)), qv::display::RequestLine(request, args), kWaitMs);
    return QJsonDocument::fromJson(QByteArray::fromStdString(reply.value_or(""))).object();
  }
  // The first window the selector names, from the program's tree.
  QJsonObject Window(const std::string& selector) {
    return Request("tree", {selector}).value("windows").toArray().at(0).toObject();
  }
  bool HasState(const std::string& selector, const char* state) {
    return Window(selector).value("state").toArray().contains(state);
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

  // The lump-sum dialog opened from the menu, with the code P9 and 50.00 typed.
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

  // The X server's window of the title that a window manager manages; 0 for none.
  xcb_window_t ManagedWindow(std::string_view title) const {
    for (const xcb_window_t window : screen_.ManagedStacking())
      if (screen_.TitleOf(window) == title) return window;
    return 0;
  }
  xcb_window_t ManagedMainWindow() const { return ManagedWindow(kTarvo4Title); }

  qv::display::test::XServerScreen screen_;
  std::string pid_;
  std::string main_;
};

}  // namespace qv::test
