// What a user sees on a real X server: the demo program runs on the private X server and
// the server's own pixels of each of its windows are compared with the picture the program
// drew for that window. Runs only there (QV_TEST_PLATFORM=xcb); offscreen it is skipped.

#include <gtest/gtest.h>

#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <chrono>
#include <filesystem>
#include <sstream>

#include "platform/display/tests/DemoDialog.h"
#include "platform/display/tests/DemoProcess.h"
#include "platform/display/tests/support/XServerScreen.h"
#include "platform/runtime/tests/TestSupport.h"

namespace qv::display::test {
namespace {

// The visible top-level windows with their screen rectangles.
std::vector<std::pair<QString, QRect>> VisibleWindows(const DemoProcess& demo) {
  std::vector<std::pair<QString, QRect>> windows;
  for (const QJsonValue& value : ReplyOf(demo.Call("tree", {})).value("windows").toArray()) {
    const QJsonObject window = value.toObject();
    const QJsonArray r = window.value("rect").toArray();
    const QRect rect(QPoint(r[0].toInt(), r[1].toInt()), QPoint(r[2].toInt() - 1, r[3].toInt() - 1));
    if (window.value("state").toArray().contains("visible") && !rect.isEmpty())
      windows.emplace_back(window.value("class").toString() + " \"" + window.value("text").toString() + "\"", rect);
  }
  return windows;
}

// The share of the area's pixels that differ between the two pictures.
double DifferingShare(const QImage& a, const QImage& b, const QRect& area) {
  int differing = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
  return static_cast<double>(differing) / (area.width() * area.height());
}

// The amount field's width (the calculator button lies inside its right edge).
int AmountWidth(const DemoProcess& demo) {
  const QJsonObject dialog = ReplyOf(demo.Call("tree", {"active"})).value("windows").toArray()[0].toObject();
  for (const QJsonValue& child : dialog.value("children").toArray())
    if (child.toObject().value("id").toInt() == kAmount) {
      const QJsonArray r = child.toObject().value("rect").toArray();
      return r[2].toInt() - r[0].toInt();
    }
  return 0;
}

// The visible windows (as many as expected) show on the X server as the program drew them. The program shows
// what it drew when it next waits, and the X server takes its pixels in its own time:
// each round trip to the program gives it that chance, up to a deadline.
void ExpectShownAsDrawn(const DemoProcess& demo, const XServerScreen& screen, size_t windowCount,
                        const std::string& when) {
  // A caret may blink between the two pictures; nothing else may differ.
  constexpr double kTolerated = 0.01;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::ostringstream failures;
  QImage drawn;
  QImage shown;
  do {
    failures.str("");
    const std::vector<std::pair<QString, QRect>> windows = VisibleWindows(demo);
    drawn = QImage::fromData(
        QByteArray::fromBase64(ReplyOf(demo.Call("shot", {"screen"})).value("png").toString().toLatin1()));
    ASSERT_FALSE(drawn.isNull()) << when;
    drawn = drawn.convertToFormat(QImage::Format_RGB32);
    shown = screen.Grab(drawn.rect());
    ASSERT_FALSE(shown.isNull()) << when << ": the X server's pixels could not be read";
    if (windows.size() != windowCount) failures << " " << windows.size() << " windows shown";
    for (const auto& [name, rect] : windows) {
      const double share = DifferingShare(drawn, shown, rect & drawn.rect());
      if (share > kTolerated) failures << " " << name.toStdString() << ": " << share * 100 << "% differ";
    }
  } while (!failures.str().empty() && std::chrono::steady_clock::now() < deadline);
  if (failures.str().empty()) return;
  std::filesystem::create_directories("display-shots");
  drawn.save(QString::fromStdString("display-shots/x-server-" + when + "-drawn.png"));
  shown.save(QString::fromStdString("display-shots/x-server-" + when + "-shown.png"));
  ADD_FAILURE() << when << ":" << failures.str();
}

TEST(XServerPixelsTest, TheDialogAMessageBoxAComboListAndTheCalculatorShowOnTheXServerAsDrawn) {
  if (qv::test::TestPlatform() != "xcb") GTEST_SKIP() << "runs on the private X server only";
  const XServerScreen screen;
  ASSERT_TRUE(screen.Connected());
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  ExpectShownAsDrawn(demo, screen, 1, "dialog");

  ASSERT_TRUE(Succeeded(demo.Call("click", {"id=104"})));
  ASSERT_TRUE(Succeeded(demo.Call("wait", {"text=Gespeichert."})));
  ExpectShownAsDrawn(demo, screen, 2, "message-box");
  ASSERT_TRUE(Succeeded(demo.Call("key", {"Return"})));
  ASSERT_TRUE(Succeeded(demo.Call("wait", {"text=Gespeichert.", "gone"})));

  ASSERT_TRUE(Succeeded(demo.Call("click", {"id=102"})));
  ASSERT_TRUE(Succeeded(demo.Call("key", {"Alt+Down"})));
  ExpectShownAsDrawn(demo, screen, 2, "combo-list");
  ASSERT_TRUE(Succeeded(demo.Call("key", {"Escape"})));

  const std::string calculatorButton = std::to_string(AmountWidth(demo) - 8);
  ASSERT_TRUE(Succeeded(demo.Call("click", {"id=105"})));
  ASSERT_TRUE(Succeeded(demo.Call("click", {"id=105", calculatorButton, "5"})));
  ExpectShownAsDrawn(demo, screen, 2, "calculator");
  ASSERT_TRUE(Succeeded(demo.Call("key", {"Escape"})));
  ExpectShownAsDrawn(demo, screen, 1, "dialog-again");
}

}  // namespace
}  // namespace qv::display::test
