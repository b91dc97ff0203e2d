// End to end in tarvo4's demo office: the grids as a clerk uses them. The advances a final
// invoice's print dialog offers, as its grid shows them on the screen; shares typed into the
// cost split with Down between them; hours typed into a double-clicked cell of the time
// billing, and the one message a bad entry gives. Return in a grid's cell is Down there: it
// never reaches a button after the grid, and what was typed stays and is billed. A cell's
// dropped bearer list opens on the bearer its row holds, so Return there keeps it.

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"
#include "platform/display/AutomationClient.h"

namespace grid_run_test {
namespace {

class GridRunTest : public ::testing::Test, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpOffice(600));
    ASSERT_NO_FATAL_FAILURE(AddSecondOpenAdvance());
    StartHost("tarvo4");
    program_ = Started();
    WaitForMainWindow("Bremen, Dezember 2018");
  }
  // The program ends as the clerk ends it; after a failure the driver ends it.
  void TearDown() override {
    if (!HasFailure()) {
      EXPECT_TRUE(Auto({"menu", program_.window, "&Datei/&Beenden"}));
    }
  }

  // One request to the program; its reply, or an empty object after a failure.
  QJsonObject Request(const std::string& request, const std::vector<std::string>& args) {
    const std::optional<std::string> reply = qv::display::CallEndpoint(
        qv::display::AutomationPath(std::stoi(program_.pid)), qv::display::RequestLine(request, args), kWaitMs);
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(reply.value_or(""))).object();
    return object.value("ok").toBool() ? object : QJsonObject{};
  }
  QJsonObject Window(const std::string& selector) {
    return Request("tree", {selector}).value("windows").toArray().at(0).toObject();
  }
  static std::string HandleOf(const QJsonObject& node) { return std::to_string(node.value("handle").toInteger()); }
  // The line of the calculation's display window that begins with the text, its blanks
  // folded ("HELF 2,00 h zu 38,00 EUR/h 76,00"); empty when there is none.
  std::string DisplayLine(const std::string& start) {
    std::istringstream lines(Tree());
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      std::string folded;
      for (std::string word; words >> word;) folded += (folded.empty() ? "" : " ") + word;
      if (folded.starts_with(start + " ")) return folded;
    }
    return {};
  }
  static QJsonArray RectOf(const QJsonObject& node) { return node.value("rect").toArray(); }
  // A click on the grid 140 in the middle of the cell the rows below the one whose control is
  // shown (the control lies inside its cell's lines, one pixel short of the row's height).
  static std::vector<std::string> ClickBelow(const QJsonObject& grid, const QJsonObject& shown, int rows,
                                             bool twice = false) {
    const QJsonArray cell = RectOf(shown);
    const int rowHeight = cell[3].toInt() - cell[1].toInt() + 1;
    const int x = (cell[0].toInt() + cell[2].toInt()) / 2 - RectOf(grid)[0].toInt();
    const int y = (cell[1].toInt() + cell[3].toInt()) / 2 + rows * rowHeight - RectOf(grid)[1].toInt();
    std::vector<std::string> click = {"click", "id=140", std::to_string(x), std::to_string(y)};
    if (twice) click.emplace_back("double");
    return click;
  }

  // The control with the id below the node.
  static std::optional<QJsonObject> Control(const QJsonObject& node, int id) {
    for (const QJsonValue& value : node.value("children").toArray()) {
      const QJsonObject child = value.toObject();
      if (child.value("id").toInt() == id) return child;
      if (std::optional<QJsonObject> found = Control(child, id)) return found;
    }
    return std::nullopt;
  }

  // The dark pixels (text) of each data row the grid draws, in the picture of its dialog:
  // from the first column on, inside the grid's edge. Grid lines are light and count not.
  std::vector<int> DarkPixelsPerRow(const QJsonObject& dialog, int rows) {
    const std::optional<QJsonObject> grid = Control(dialog, 140);
    EXPECT_TRUE(grid.has_value());
    if (!grid) return {};
    const QImage shot =
        QImage::fromData(QByteArray::fromBase64(Request("shot", {HandleOf(dialog)}).value("png").toString().toLatin1()),
                         "PNG")
            .convertToFormat(QImage::Format_RGB32);
    const int left = RectOf(*grid)[0].toInt() - RectOf(dialog)[0].toInt() + kEdge + kRowHeaderWidth;
    const int right = RectOf(*grid)[2].toInt() - RectOf(dialog)[0].toInt() - kEdge;
    const int top = RectOf(*grid)[1].toInt() - RectOf(dialog)[1].toInt() + kEdge;
    std::vector<int> dark;
    for (int row = 1; row <= rows; ++row) {
      int count = 0;
      for (int y = top + row * kRowHeight; y < top + (row + 1) * kRowHeight; ++y)
        for (int x = left; x < right; ++x) {
          const QRgb pixel = shot.pixel(x, y);
          count += qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 128 ? 1 : 0;
        }
      dark.push_back(count);
    }
    return dark;
  }


  Program program_;
  // The grid's rows and row headers as the form makes them.
  static constexpr int kRowHeight = 19;
  static constexpr int kRowHeaderWidth = 40;
  static constexpr int kEdge = 2;
};

// "Rechnung überschreiben" ticked and 2024005 chosen by the keys (a click opens the list,
// Down to the invoice, Return, Tab): the grid still draws 2024001 in its first row and
// nothing in the second, where 2024005 stood.
TEST_F(GridRunTest, TheInvoiceChosenToBeOverwrittenIsNoLongerDrawnAmongTheAdvances) {
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs([&] { return ActiveWindow().find("\"Schlussrechnung schreiben\"") != std::string::npos; });
  ASSERT_FALSE(HasFatalFailure());
  const std::vector<int> before = DarkPixelsPerRow(Window("active"), 2);
  ASSERT_EQ(before.size(), 2u);
  ASSERT_GT(before[0], 0);
  ASSERT_GT(before[1], 0) << "2024005 is offered before it is chosen";

  ASSERT_TRUE(Auto({"click", "id=106"}));
  ASSERT_TRUE(Auto({"click", "id=101"}));
  const QJsonArray invoices = Request("items", {"id=101"}).value("items").toArray();
  int wanted = -1;
  for (qsizetype i = 0; i < invoices.size(); ++i)
    if (invoices[i].toString() == "2024005") wanted = static_cast<int>(i);
  ASSERT_GE(wanted, 0) << QJsonDocument(invoices).toJson().toStdString();
  for (int step = 0; step <= invoices.size() && Request("items", {"id=101"}).value("selected").toInt() != wanted;
       ++step)
    ASSERT_TRUE(Auto({"key", "Down"}));
  ASSERT_TRUE(Auto({"key", "Return"}));
  ASSERT_TRUE(Auto({"key", "Tab"}));
  ASSERT_EQ(TextOf("id=101"), "2024005");

  const QJsonObject dialog = Window("active");
  const std::vector<int> after = DarkPixelsPerRow(dialog, 2);
  ASSERT_EQ(after.size(), 2u);
  EXPECT_GT(after[0], 0);
  EXPECT_EQ(after[1], 0) << "the second row still shows what was drawn there";

  ASSERT_TRUE(Auto({"answer", "Abbrechen"}));
}

// The shares of the demo order's three bearers typed as a hurried clerk types them: 3, Down,
// 2, Down, 2, then Return, Return. Each goes into its bearer's row, as the dialog shows when
// opened again; the Returns stay in the shares and never reach "Speichern".
TEST_F(GridRunTest, SharesTypedWithDownBetweenThemGoEachIntoItsBearersRow) {
  OpenDialog("40110", "Aufteilung");
  TabTo(101);
  ASSERT_TRUE(Auto({"key", "Down"}));
  ASSERT_EQ(TextOf("id=101"), "Anteile nach Eingabe");
  TabTo(142);
  for (const std::vector<std::string>& request : std::vector<std::vector<std::string>>{
           {"type", "3"}, {"key", "Down"}, {"type", "2"}, {"key", "Down"}, {"type", "2"}, {"key", "Return"},
           {"key", "Return"}})
    ASSERT_TRUE(Auto(request));
  EXPECT_TRUE(Focused(142)) << Focus();
  ASSERT_TRUE(Auto({"click", "id=201"}));
  ASSERT_TRUE(Auto({"wait", "any,text=Aufteilung", "gone", std::to_string(kWaitMs - 1000)}));
  EXPECT_EQ(AnswerBox(), "");

  OpenDialog("40110", "Aufteilung");
  TabTo(142);
  std::vector<std::string> shares = {TextOf("focus")};
  for (int row = 2; row <= 3; ++row) {
    ASSERT_TRUE(Auto({"key", "Down"}));
    shares.push_back(TextOf("focus"));
  }
  EXPECT_EQ(shares, (std::vector<std::string>{"3.00", "2.00", "2.00"}));
  ASSERT_TRUE(Auto({"click", "id=207"}));
}

// Hours typed into a cell entered by a double click are the number typed, not the cell's
// old text with it. A text that is no number gives one message, however the cell is left
// (Tab, Return, a click on OK), and the cell keeps it with the focus. Hours typed and left
// with Down, Return, Return stay in their row (the Returns never reach "Tagebücher", whose
// reading would replace them) and are billed.
TEST_F(GridRunTest, AnHoursCellEnteredByADoubleClickTakesTheNumberTypedEvenThroughReturnAndABadOneGivesOneMessage) {
  OpenDialog("Ab&rechnungspunkte/&Zeitabrechnung", "Zeitabrechnung [Block 1]");
  const QJsonObject dialog = Window("active");
  const std::optional<QJsonObject> grid = Control(dialog, 140);
  const std::optional<QJsonObject> hours = Control(dialog, 143);  // shown in the first group's row
  ASSERT_TRUE(grid && hours);
  // The second group's hours cell, below the first one's shown edit.
  ASSERT_TRUE(Auto(ClickBelow(*grid, *hours, 1, true)));
  ASSERT_TRUE(Focused(143)) << Focus();
  ASSERT_TRUE(Auto({"type", "1.25"}));
  ASSERT_TRUE(Auto({"key", "Tab"}));
  EXPECT_EQ(AnswerBox(), "");
  ASSERT_TRUE(Auto({"key", "Shift+Tab"}));
  EXPECT_EQ(QuotedText(Focus()), "1.25");

  for (const std::vector<std::string>& leave : std::vector<std::vector<std::string>>{
           {"key", "Tab"}, {"key", "Return"}, {"click", "id=201"}}) {
    SCOPED_TRACE(leave[1]);
    ASSERT_TRUE(Auto({"click", "id=143", "double"}));
    ASSERT_TRUE(Auto({"type", "1.2.5"}));
    ASSERT_TRUE(Auto(leave));
    EXPECT_EQ(AnswerBox(), "Stunden: Keine Festkommazahl");
    EXPECT_EQ(AnswerBox(), "") << "one message";
    ASSERT_TRUE(Focused(143)) << Focus();
    EXPECT_EQ(QuotedText(Focus()), "1.2.5");
  }
  ASSERT_TRUE(Auto({"click", "id=143", "double"}));
  ASSERT_TRUE(Auto({"type", "1.25"}));

  // The fourth group, HELF, has no hours yet.
  for (const std::vector<std::string>& request : std::vector<std::vector<std::string>>{
           ClickBelow(*grid, *hours, 3, true),
           {"type", "2"},
           {"key", "Down"},
           {"key", "Return"},
           {"key", "Return"}})
    ASSERT_TRUE(Auto(request));
  EXPECT_TRUE(Focused(143)) << Focus();
  EXPECT_EQ(AnswerBox(), "");
  ASSERT_TRUE(Auto({"click", "id=201"}));
  ASSERT_TRUE(Auto({"wait", "any,text=Zeitabrechnung [Block 1]", "gone", std::to_string(kWaitMs - 1000)}));
  EXPECT_EQ(DisplayLine("TECH"), "TECH 1,25 h zu 74,00 EUR/h 92,50");
  EXPECT_EQ(DisplayLine("HELF"), "HELF 2,00 h zu 38,00 EUR/h 76,00");
}

// The bearer list of the split's second row opens on WESERBAU, the bearer the row holds,
// whether a click on the cell's combo or Alt+Down drops it, and Return keeps it: OK stores no
// other bearer, as the dialog opened again shows.
TEST_F(GridRunTest, TheSplitsBearerListOpensOnTheBearerItsRowHoldsAndReturnKeepsIt) {
  OpenDialog("40110", "Aufteilung");
  const QJsonObject dialog = Window("active");
  const std::optional<QJsonObject> grid = Control(dialog, 140);
  const std::optional<QJsonObject> bearer = Control(dialog, 141);  // shown in the first row
  ASSERT_TRUE(grid && bearer);
  const auto highlighted = [&] {
    const QJsonObject list = Request("items", {"id=141"});
    return list.value("items").toArray().at(list.value("selected").toInt()).toString().toStdString();
  };
  ASSERT_TRUE(Auto(ClickBelow(*grid, *bearer, 1)));
  ASSERT_TRUE(Focused(141)) << Focus();
  ASSERT_NE(TextOf("id=141").find("WESERBAU"), std::string::npos) << TextOf("id=141");
  for (const std::vector<std::string>& drop :
       std::vector<std::vector<std::string>>{{"click", "id=141"}, {"key", "Alt+Down"}}) {
    SCOPED_TRACE(drop[0]);
    ASSERT_TRUE(Auto(drop));
    ASSERT_NE(Focus().find(",dropped"), std::string::npos) << Focus();
    EXPECT_NE(highlighted().find("WESERBAU"), std::string::npos) << highlighted();
    ASSERT_TRUE(Auto({"key", "Return"}));
    EXPECT_NE(TextOf("id=141").find("WESERBAU"), std::string::npos) << TextOf("id=141");
  }
  ASSERT_TRUE(Auto({"click", "id=201"}));
  WaitGone("Aufteilung");
  EXPECT_EQ(AnswerBox(), "");

  OpenDialog("40110", "Aufteilung");
  TabTo(141);
  ASSERT_TRUE(Auto({"key", "Down"}));
  EXPECT_NE(TextOf("focus").find("WESERBAU"), std::string::npos) << TextOf("focus");
  ASSERT_TRUE(Auto({"click", "id=207"}));
}

}  // namespace
}  // namespace grid_run_test
