// End to end in tarvo4: "Symbolleisten anpassen" worked with the mouse, as its picture shows.
// A click on a bar's box ticks it off; after switching to "Kommandos" and back, OK,
// "Abbrechen" and "Übernehmen" are drawn on the sheet's picture, and a click reaches them.

#include <QImage>
#include <QString>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"

namespace tool_bar_dialog_run_test {
namespace {

constexpr const char* kSheetTitle = "Symbolleisten anpassen";
const std::vector<std::string> kButtons{"OK", "Abbrechen", "\xC3\x9C" "bernehmen"};  // as the tree writes them

class ToolBarDialogRunTest : public ::testing::Test, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpOffice(300)); }

  // The sheet's buttons that show, their captions drawn on its picture (dark pixels inside
  // them), as the tree names them.
  std::vector<std::string> ButtonsDrawn() {
    const std::string tree = Tree("active");
    EXPECT_EQ(QuotedText(tree.substr(0, tree.find('\n'))), kSheetTitle);
    const std::string picture = TempPath("sheet.png");
    EXPECT_TRUE(Auto({"shot", "active", picture}));
    const QImage shot = QImage(QString::fromStdString(picture)).convertToFormat(QImage::Format_RGB32);
    // "<handle> <class> id=<id> "<text>" (left,top,right,bottom) <states>"
    const std::regex window(R"re( id=(\d+) "([^"]*)" \((-?\d+),(-?\d+),(-?\d+),(-?\d+)\) (\S*))re");
    std::istringstream lines(tree);
    std::string line;
    std::getline(lines, line);
    std::smatch sheet;
    EXPECT_TRUE(std::regex_search(line, sheet, window));
    const int originX = std::stoi(sheet[3]);
    const int originY = std::stoi(sheet[4]);
    std::vector<std::string> drawn;
    while (std::getline(lines, line)) {
      std::smatch button;
      if (!std::regex_search(line, button, window)) continue;
      const int id = std::stoi(button[1]);
      if (id != 1 && id != 2 && id != 0x3021) continue;
      int dark = 0;
      for (int y = std::stoi(button[4]) + 3; y < std::stoi(button[6]) - 3; ++y)
        for (int x = std::stoi(button[3]) + 3; x < std::stoi(button[5]) - 3; ++x) {
          const QRgb pixel = shot.pixel(x - originX, y - originY);
          dark += qRed(pixel) + qGreen(pixel) + qBlue(pixel) < 3 * 100 ? 1 : 0;
        }
      if (button[7].str().find("visible") != std::string::npos && dark > 0) drawn.push_back(button[2]);
    }
    return drawn;
  }
};

TEST_F(ToolBarDialogRunTest, ABoxTicksByAClickAndTheButtonsStayDrawnOnBothPages) {
  StartHost("tarvo4");
  const std::string mainWindow = Started().window;
  WaitForMainWindow("Bremen, Dezember 2018");
  ASSERT_TRUE(Auto({"menu", "active", "&Ansicht/&Symbolleisten anpassen"}));
  ASSERT_TRUE(Auto({"wait", std::string("text=") + kSheetTitle, std::to_string(kWaitMs - 1000)}));
  // "click" refuses a point another window would get, as a page's box under the tab control.
  ASSERT_TRUE(Auto({"click", "text=Abrechnungspunkte"}));
  EXPECT_EQ(Tree("text=Abrechnungspunkte").find("checked"), std::string::npos);
  EXPECT_EQ(ButtonsDrawn(), kButtons);

  ASSERT_TRUE(Auto({"click", "id=12320", "140", "10"}));  // the tab "Kommandos"
  ASSERT_TRUE(Auto({"click", "id=1001", "40", "25"}));    // its group "Abrechnungspunkte"
  EXPECT_NE(Tree("focus").find("ListBox id=1001"), std::string::npos);
  EXPECT_EQ(ButtonsDrawn(), kButtons);

  ASSERT_TRUE(Auto({"click", "id=12320", "40", "10"}));  // the tab "Symbolleisten"
  EXPECT_EQ(Tree("text=Abrechnungspunkte").find("checked"), std::string::npos);
  EXPECT_EQ(ButtonsDrawn(), kButtons);

  ASSERT_TRUE(Auto({"click", "id=2"}));
  ASSERT_TRUE(Auto({"wait", std::string("any,text=") + kSheetTitle, "gone", std::to_string(kWaitMs - 1000)}));
  EXPECT_TRUE(Auto({"menu", mainWindow, "&Datei/&Beenden"}));
}

}  // namespace
}  // namespace tool_bar_dialog_run_test
