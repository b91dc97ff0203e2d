#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <QImage>
#include <cstdlib>
#include <functional>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "platform/display/tests/DemoDialog.h"
#include "platform/display/tests/DemoProcess.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/win32/GdiObjects.h"

namespace qv::display::test {
namespace {

using ::testing::ElementsAreArray;

QJsonObject Parsed(const std::optional<std::string>& reply) {
  return reply ? QJsonDocument::fromJson(QByteArray::fromStdString(*reply)).object() : QJsonObject{};
}

bool Ok(const std::optional<std::string>& reply) { return Parsed(reply).value("ok").toBool(); }

TEST(AutomationRunTest, TypedNameAndOkGiveIdokWithTheBytesAndEveryNotification) {
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  EXPECT_TRUE(Ok(demo.Call("type", {"Grüße, 12,50"})));
  EXPECT_TRUE(Ok(demo.Call("click", {"id=1"})));
  const std::vector<std::string> output = demo.LinesThrough("result=");
  EXPECT_TRUE(Ok(demo.Call("wait", {"text=Auftrag", "gone"})));
  std::vector<std::string> expected;
  for (int i = 0; i < 12; ++i) expected.insert(expected.end(), {"EN_UPDATE 101", "EN_CHANGE 101"});
  expected.push_back("BN_CLICKED 1");
  expected.push_back("result=1 bytes=47 72 FC DF 65 2C 20 31 32 2C 35 30 ");
  EXPECT_THAT(output, ElementsAreArray(expected));
}

TEST(AutomationRunTest, EscapeGivesIdcancel) {
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  EXPECT_TRUE(Ok(demo.Call("key", {"Escape"})));
  const std::vector<std::string> output = demo.LinesThrough("result=");
  ASSERT_FALSE(output.empty());
  EXPECT_EQ(output.back(), "result=2 bytes=");
}

// The screen rectangle of a window of the tree by id, relative to the dialog.
QRect RectOfId(const QJsonObject& dialog, int id) {
  const QJsonArray at = dialog.value("rect").toArray();
  for (const QJsonValue& child : dialog.value("children").toArray()) {
    const QJsonObject node = child.toObject();
    if (node.value("id").toInt() != id) continue;
    const QJsonArray r = node.value("rect").toArray();
    return QRect(QPoint(r[0].toInt() - at[0].toInt(), r[1].toInt() - at[1].toInt()),
                 QPoint(r[2].toInt() - at[0].toInt() - 1, r[3].toInt() - at[1].toInt() - 1));
  }
  return {};
}

QRgb Rgb(COLORREF colour) { return qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)); }

int CountIn(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& wanted) {
  int count = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) count += wanted(image.pixel(x, y)) ? 1 : 0;
  return count;
}

// The active window with its descendants, as the tree request gives it.
QJsonObject ActiveWindow(DemoProcess& demo) {
  return Parsed(demo.Call("tree", {"active"})).value("windows").toArray()[0].toObject();
}

// The node of the tree with the id (depth first), empty when there is none.
QJsonObject NodeOfId(const QJsonObject& node, int id) {
  if (node.value("id").toInt() == id) return node;
  for (const QJsonValue& child : node.value("children").toArray())
    if (QJsonObject found = NodeOfId(child.toObject(), id); !found.isEmpty()) return found;
  return {};
}

bool HasState(const QJsonObject& node, const char* state) { return node.value("state").toArray().contains(state); }

// The active window as qvauto shoots it.
QImage ShotOfActive(DemoProcess& demo, const qv::test::TempDir& folder, const std::string& name) {
  const std::string file = folder.Path(name + ".png");
  const std::string command =
      std::string(QV_QVAUTO) + " --socket " + demo.Endpoint() + " shot active " + file + " > /dev/null";
  if (std::system(command.c_str()) != 0) return {};
  return QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32);
}

TEST(AutomationRunTest, QvautoShotShowsCaptionFocusBorderBannerCaretDefaultFrameAndCheckMark) {
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  const QJsonObject dialog = ActiveWindow(demo);
  const QJsonArray rect = dialog.value("rect").toArray();
  const QImage shot = ShotOfActive(demo, folder, "dialog");
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.width(), rect[2].toInt() - rect[0].toInt());
  EXPECT_EQ(shot.height(), rect[3].toInt() - rect[1].toInt());

  // The caption, right of the title and left of the close box.
  EXPECT_EQ(shot.pixel(shot.width() - 40, 5), Rgb(GetSysColor(COLOR_ACTIVECAPTION)));
  // The focused name edit: highlight border, grey banner, the caret at its left.
  const QRect name = RectOfId(dialog, 101);
  EXPECT_EQ(shot.pixel(name.left(), name.center().y()), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_EQ(shot.pixel(name.center().x(), name.top()), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  const QRect inside = name.adjusted(1, 1, -1, -1);
  EXPECT_GT(CountIn(shot, inside, [](QRgb p) { return p == Rgb(GetSysColor(COLOR_GRAYTEXT)); }), 5);
  EXPECT_GE(CountIn(shot, QRect(inside.left(), inside.top(), 4, inside.height()),
                    [](QRgb p) { return p == qRgb(0, 0, 0); }),
            10);
  // OK carries the two-pixel highlight frame one pixel inside its rectangle, Cancel none.
  const QRect ok = RectOfId(dialog, 1);
  const QRect cancel = RectOfId(dialog, 2);
  for (int inset : {1, 2}) {
    EXPECT_EQ(shot.pixel(ok.left() + inset, ok.center().y()), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
    EXPECT_NE(shot.pixel(cancel.left() + inset, cancel.center().y()), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  }
  // The check box's tick inside its 13-pixel box.
  const QRect check = RectOfId(dialog, 103);
  const QRect box(check.left() + 2, check.center().y() - 4, 9, 9);
  EXPECT_GT(CountIn(shot, box, [](QRgb p) { return p == qRgb(0, 0, 0); }), 8);
}

// With its list dropped a combo box keeps the focus and its dialog stays active: Down
// and Return choose, Escape brings back the row it had; Alt+Down and F4 open the list.
TEST(AutomationRunTest, AnOpenListLeavesFocusAndActivationToItsComboWhichTakesTheKeys) {
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  const auto expectComboFocusedInActiveDialog = [&](bool dropped, const char* text, const char* when) {
    const QJsonObject dialog = ActiveWindow(demo);
    EXPECT_EQ(dialog.value("text").toString(), "Auftrag") << when;
    const QJsonObject combo = NodeOfId(dialog, kCombo);
    EXPECT_EQ(HasState(combo, "dropped"), dropped) << when;
    EXPECT_EQ(combo.value("text").toString(), text) << when;
    EXPECT_TRUE(HasState(combo.value("children").toArray()[0].toObject(), "focused")) << when;
  };
  ASSERT_TRUE(Ok(demo.Call("click", {"id=102"})));
  ASSERT_TRUE(Ok(demo.Call("key", {"Alt+Down"})));
  expectComboFocusedInActiveDialog(true, "", "dropped with Alt+Down");
  for (const char* key : {"Down", "Down", "Return"}) ASSERT_TRUE(Ok(demo.Call("key", {key})));
  expectComboFocusedInActiveDialog(false, "Hamburg", "Down, Down, Return");
  for (const char* key : {"F4", "Up"}) ASSERT_TRUE(Ok(demo.Call("key", {key})));
  expectComboFocusedInActiveDialog(true, "Bremen", "F4, Up");
  ASSERT_TRUE(Ok(demo.Call("key", {"Escape"})));
  expectComboFocusedInActiveDialog(false, "Hamburg", "Escape");
  EXPECT_TRUE(Ok(demo.Call("click", {"id=1"})));
  EXPECT_THAT(demo.LinesThrough("result="),
              ElementsAreArray({"CBN_SELCHANGE 102", "CBN_SELCHANGE 102", "CBN_SELENDOK 102", "CBN_SELCHANGE 102",
                                "CBN_SELCHANGE 102", "CBN_SELENDCANCEL 102", "CBN_SELENDCANCEL 102", "BN_CLICKED 1",
                                "result=1 bytes="}));
}

// The popup calculator of the amount field leaves the focus in the field and its dialog
// active while it takes the field's keys; Return puts its result into the field.
TEST(AutomationRunTest, TheCalculatorLeavesFocusAndActivationToItsFieldWhichHandsItTheKeys) {
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  const QRect amount = RectOfId(ActiveWindow(demo), kAmount);
  ASSERT_TRUE(Ok(demo.Call("click", {"id=105"})));
  // The calculator button lies inside the field's right edge.
  ASSERT_TRUE(Ok(demo.Call("click", {"id=105", std::to_string(amount.width() - 8), "5"})));
  const auto calculatorShown = [&] {
    for (const QJsonValue& window : Parsed(demo.Call("tree", {})).value("windows").toArray())
      if (window.toObject().value("class").toString().startsWith("Afx:") && HasState(window.toObject(), "visible"))
        return true;
    return false;
  };
  EXPECT_TRUE(calculatorShown());
  QJsonObject dialog = ActiveWindow(demo);
  EXPECT_EQ(dialog.value("text").toString(), "Auftrag");
  EXPECT_TRUE(HasState(NodeOfId(dialog, kAmount), "focused"));
  ASSERT_TRUE(Ok(demo.Call("type", {"2*3"})));
  ASSERT_TRUE(Ok(demo.Call("key", {"Return"})));
  EXPECT_FALSE(calculatorShown());
  dialog = ActiveWindow(demo);
  EXPECT_EQ(NodeOfId(dialog, kAmount).value("text").toString(), "6,00");
  EXPECT_TRUE(HasState(NodeOfId(dialog, kAmount), "focused"));
}

// The dialog's controls are still in its picture after another window held the input:
// a message box, the popup calculator, the combo box's list.
TEST(AutomationRunTest, TheDialogIsDrawnWholeAgainAfterAMessageBoxTheCalculatorAndAComboList) {
  qv::test::TempDir folder;
  DemoProcess demo(folder.Path());
  ASSERT_FALSE(demo.Endpoint().empty());
  const QJsonObject dialog = ActiveWindow(demo);
  const auto expectDrawn = [&](const std::string& after) {
    const QImage shot = ShotOfActive(demo, folder, after);
    ASSERT_FALSE(shot.isNull()) << after;
    EXPECT_EQ(shot.pixel(shot.width() - 40, 5), Rgb(GetSysColor(COLOR_ACTIVECAPTION))) << after;
    // The face between the controls, the default button's frame and the check box's tick.
    const QRect ok = RectOfId(dialog, IDOK);
    EXPECT_EQ(shot.pixel(ok.left() - 4, ok.center().y()), Rgb(GetSysColor(COLOR_3DFACE))) << after;
    EXPECT_EQ(shot.pixel(ok.left() + 1, ok.center().y()), Rgb(GetSysColor(COLOR_HIGHLIGHT))) << after;
    const QRect check = RectOfId(dialog, kCheck);
    EXPECT_GT(CountIn(shot, QRect(check.left() + 2, check.center().y() - 4, 9, 9),
                      [](QRgb p) { return p == qRgb(0, 0, 0); }),
              8)
        << after;
  };
  expectDrawn("first");
  ASSERT_TRUE(Ok(demo.Call("click", {"id=104"})));
  ASSERT_TRUE(Ok(demo.Call("wait", {"text=Gespeichert."})));
  ASSERT_TRUE(Ok(demo.Call("key", {"Return"})));
  ASSERT_TRUE(Ok(demo.Call("wait", {"text=Gespeichert.", "gone"})));
  expectDrawn("after-message-box");
  const QRect amount = RectOfId(dialog, kAmount);
  ASSERT_TRUE(Ok(demo.Call("click", {"id=105"})));
  ASSERT_TRUE(Ok(demo.Call("click", {"id=105", std::to_string(amount.width() - 8), "5"})));
  ASSERT_TRUE(Ok(demo.Call("key", {"Escape"})));
  expectDrawn("after-calculator");
  ASSERT_TRUE(Ok(demo.Call("click", {"id=102"})));
  for (const char* key : {"Alt+Down", "Down", "Escape"}) ASSERT_TRUE(Ok(demo.Call("key", {key})));
  expectDrawn("after-combo-list");
}

}  // namespace
}  // namespace qv::display::test
