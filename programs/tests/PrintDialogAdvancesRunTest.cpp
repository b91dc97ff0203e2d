// End to end: the advances a final invoice's print dialog offers, as its grid shows them on
// the screen. The demo office's first bearer has two open partial invoices, 2024001 and one
// the test adds; the invoice chosen to be overwritten is no advance of the document that
// replaces it, and the grid shows no row of it, not even as a picture left behind.

#include <QByteArray>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"
#include "platform/db/SqliteSession.h"
#include "platform/display/AutomationClient.h"

namespace print_dialog_advances_test {
namespace {

class PrintDialogAdvancesRunTest : public ::testing::Test, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpOffice(600));
    // A second open partial invoice of the first bearer, beside the demo office's 2024001.
    std::vector<qv::DbError> errors;
    const auto db = qv::SqliteSession::Open(DataFolder() + "/office.db", errors);
    ASSERT_TRUE(db);
    for (const char* sql :
         {"INSERT INTO QVVorgang (ID, \"#Auftrag\", \"#Vorgangsart\", Datum, Korrespondenznr, \"#Adresse\", Bemerkung) "
          "VALUES (5, 1, 3, '2024-05-15', 2024005, 1, 'Abschlagsrechnung')",
          "INSERT INTO QVRechnung (ID, Nummer, \"#Vorgang\", \"#Auftrag\", Rechnungsansatz) VALUES (3, 2024005, 5, 1, 1)",
          "INSERT INTO QVBuchung (\"#Rechnung\", \"#Buchungsart\", Betrag, buchen) VALUES (3, 1, 1000.00, 1)"})
      ASSERT_TRUE(db->Execute(sql)) << sql;
  }

  // One request to the program; its reply, or an empty object after a failure.
  QJsonObject Request(const std::string& request, const std::vector<std::string>& args) {
    const std::optional<std::string> reply = qv::display::CallEndpoint(
        qv::display::AutomationPath(std::stoi(pid_)), qv::display::RequestLine(request, args), kWaitMs);
    const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(reply.value_or(""))).object();
    return object.value("ok").toBool() ? object : QJsonObject{};
  }
  QJsonObject Window(const std::string& selector) {
    return Request("tree", {selector}).value("windows").toArray().at(0).toObject();
  }
  static std::string HandleOf(const QJsonObject& node) { return std::to_string(node.value("handle").toInteger()); }
  static QJsonArray RectOf(const QJsonObject& node) { return node.value("rect").toArray(); }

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

  std::string pid_;
  // The grid's rows and row headers as the form makes them.
  static constexpr int kRowHeight = 19;
  static constexpr int kRowHeaderWidth = 40;
  static constexpr int kEdge = 2;
};

// "Rechnung überschreiben" ticked and 2024005 chosen by the keys (a click opens the list,
// Down to the invoice, Return, Tab): the grid still draws 2024001 in its first row and
// nothing in the second, where 2024005 stood.
TEST_F(PrintDialogAdvancesRunTest, TheInvoiceChosenToBeOverwrittenIsNoLongerDrawnAmongTheAdvances) {
  StartHost("tarvo4");
  const Program program = Started();
  pid_ = program.pid;
  WaitForMainWindow("Bremen, Dezember 2018");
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
  ASSERT_TRUE(Auto({"menu", program.window, "&Datei/&Beenden"}));
}

}  // namespace
}  // namespace print_dialog_advances_test
