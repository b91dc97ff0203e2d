// End to end: a document bills what the main form shows. A hurried clerk in a fresh demo
// office, driven through the automation endpoint, changes a field of the main form and
// writes a document at once, the focus still in the field: a bearer picked in the list of
// the split demo order (tarvo4), another last section after trips (tarvo3); a VAT choice
// the form refuses (tarvo2) stops the command, and the next bills the choice in force.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"
#include "platform/runtime/tests/TestSupport.h"

namespace form_and_document_run_test {
namespace {


using qv::test::SpawnedProcess;

// The demo order's cost bearers: a document each while the split stands.
constexpr size_t kDemoBearers = 3;

class FormAndDocumentRunTest : public ::testing::Test, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpOffice(300)); }

  void StartProgram(const std::string& program, std::string_view title) {
    StartHost(program);
    window_ = Started().window;
    WaitForMainWindow(title);
  }

  // Replaces the text of the focused field, then leaves it with Tab or not.
  void Retype(int id, const std::string& text, bool leave) {
    std::vector<std::string> keys = {"key", "End"};
    keys.insert(keys.end(), TextOf("id=" + std::to_string(id)).size() + 1, "BackSpace");
    ASSERT_TRUE(Auto(keys));
    ASSERT_TRUE(Auto({"type", text}));
    if (leave) {
      ASSERT_TRUE(Auto({"key", "Tab"}));
    }
  }

  // The invoices the host recorded for order 1001, as its report lists them.
  std::vector<std::string> RecordedInvoices() {
    SpawnedProcess report({QV_QUOVEL_PROGRAM, "report", "--data", DataFolder(), "--order", "1001"});
    EXPECT_EQ(report.Wait(kWaitMs), 0);
    std::vector<std::string> invoices;
    for (const std::string& line : report.Lines(SpawnedProcess::Out))
      if (line.starts_with("invoice ")) invoices.push_back(line.substr(line.find(", sum ") + 2));
    return invoices;
  }

  // A document command answered as the clerk does, until `documents` are recorded: the
  // split question, the VAT rate question and the question after invoices written before
  // with "Ja" (the new rate), each print dialog with OK. What came up, in order: "split
  // question", "rate question" and "print dialog <its share in %>"; `atFirstDialog` runs
  // when the first of them is up.
  std::vector<std::string> WriteDocuments(const std::string& menuPath, size_t documents,
                                          const std::function<void()>& atFirstDialog = nullptr) {
    std::vector<std::string> seen;
    EXPECT_TRUE(Auto({"menu", "active", menuPath}));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(3 * kWaitMs);
    bool first = true;
    while (!(HostLines(" recorded as invoice ") == documents && MainWindowIsActive())) {
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "active: " << ActiveWindow();
        break;
      }
      std::string tree;
      if (!Auto({"tree", "active"}, &tree)) continue;
      const std::string line = tree.substr(0, tree.find('\n'));
      if (line.starts_with(window_ + " ")) {
        Pause(50);  // the program is busy with the document
        continue;
      }
      if (std::exchange(first, false) && atFirstDialog) atFirstDialog();
      if (line.find("\"Umsatzsteuer\"") != std::string::npos) {
        seen.emplace_back("rate question");
        EXPECT_TRUE(Auto({"click", "id=101"}));
        EXPECT_TRUE(Auto({"click", "id=1"}));
      } else if (line.find(" schreiben\"") != std::string::npos) {
        seen.push_back("print dialog " + TextOf("id=105"));
        EXPECT_TRUE(Auto({"click", "id=1"}));
      } else if (tree.find("Aufteilungsart wird auf") != std::string::npos) {
        seen.emplace_back("split question");
        EXPECT_TRUE(Auto({"answer", "Ja"}));
      } else if (tree.find("bereits Rechnungen geschrieben") != std::string::npos) {
        EXPECT_TRUE(Auto({"answer", "Ja"}));
      } else {
        ADD_FAILURE() << "unexpected window: " << tree;
        break;
      }
    }
    WaitForTheBookingWaitToEnd();
    return seen;
  }

 private:
  std::string window_;
};

// The demo order's new calculation is split among its three bearers, 100 each. The clerk
// picks "1 MEYER" in the bearer list (F4, Down, Return) and writes a final invoice at once,
// the focus still in the list. The question giving up the split comes before the document
// run, and the run bills bearer 1 the whole amount: the print dialog's 100 % and the
// document's "1 von 1" agree. Without positions the order bills its incidental costs and
// disbursements in full:
//   incidental costs  Lichtpausen 27.50 + Kopien 12.00          =  39.50 (with VAT)
//   disbursements     Katasterunterlagen 36.00 + Gebühr 45.00   =  81.00 (without VAT)
//   net                                                            120.50
//   VAT 19 % of 39.50 = 7.505                                        7.51
//   invoice                                                        128.01
// (A third, as was billed when the split was given up inside the run: 40.17 net, 19 % of
// 13.17 = 2.50, 42.67.)
TEST_F(FormAndDocumentRunTest, ABearerPickedInTheListOfASplitOrderIsBilledTheWholeAmount) {
  StartProgram("tarvo4", "Bremen, Dezember 2018");
  TabTo(105);
  ASSERT_TRUE(Auto({"key", "F4"}));
  ASSERT_TRUE(Auto({"key", "Down"}));
  ASSERT_TRUE(Auto({"key", "Return"}));
  ASSERT_TRUE(TextOf("id=105").starts_with("1\tMEYER")) << TextOf("id=105");
  ASSERT_TRUE(Focused(105));

  EXPECT_EQ(WriteDocuments("&Datei/Dokument &erzeugen/&Schlussrechnung", 1),
            (std::vector<std::string>{"split question", "rate question", "print dialog 100.00"}));
  const std::vector<std::string> documents = Documents();
  ASSERT_EQ(documents.size(), 1u);
  for (const char* line : {"\"\",\"Anteil des Kostentr\xE4gers: 1 von 1\",\"\",\"\",\"\",\"120,50\",",
                           "\"\",\"Umsatzsteuer nach \xA7 12 UStG\",\"19,00 von 39,50\",\"\",\"\",\"7,51\",",
                           "\"\",\"\",\"Rechnungsbetrag\",\"\",\"\",\"128,01\","})
    EXPECT_NE(documents[0].find(line), std::string::npos) << line << "\n" << documents[0];
  const std::vector<std::string> invoices = RecordedInvoices();
  ASSERT_FALSE(invoices.empty());
  EXPECT_EQ(invoices.back(), "sum 128.01");
}

// tarvo3: 3 trips give 162.00 of kilometre costs (the order's 27 km at 2.00 each). Another
// last section picked by keyboard resets the trips: the form shows them reset at once, the
// focus still in the list, and the secondary invoices written then bill no travel, as the
// form shows.
TEST_F(FormAndDocumentRunTest, ASectionChangeShowsTheResetTripsAtOnceAndTheDocumentsAgree) {
  StartProgram("tarvo3", "Bremen, Dezember 2014");
  ASSERT_TRUE(Auto({"click", "id=110"}));
  Retype(110, "3", true);
  ASSERT_EQ(TextOf("id=112"), "162.00");
  TabTo(107);
  ASSERT_TRUE(Auto({"key", "Up"}));
  ASSERT_EQ(TextOf("id=107"), "1. Lageplan");
  EXPECT_TRUE(Focused(107));
  EXPECT_EQ(TextOf("id=110"), "0");
  EXPECT_EQ(TextOf("id=112"), "0.00");

  WriteDocuments("&Datei/Dokument &erzeugen/&Nebenrechnung", kDemoBearers);
  const std::vector<std::string> documents = Documents();
  ASSERT_EQ(documents.size(), kDemoBearers);
  for (const std::string& document : documents) EXPECT_EQ(document.find("Reisekosten"), std::string::npos) << document;
  EXPECT_EQ(TextOf("id=110"), "0");
}

// tarvo2: the VAT choice 5, typed over the choice 1 in force, is refused when the clerk
// asks for secondary invoices at once. The command stops there: the field shows 1 again with
// the focus, the status bar says why, and no question, print dialog or document follows (the
// main window is enabled: no modal loop runs). Asked again, the documents bill the current
// rate of choice 1, 19 %.
TEST_F(FormAndDocumentRunTest, ARefusedVatChoiceStopsTheDocumentCommandAndTheNextBillsTheChoiceInForce) {
  StartProgram("tarvo2", "Bremen, Mai 2011");
  ASSERT_EQ(TextOf("id=119"), "1");
  ASSERT_TRUE(Auto({"click", "id=119"}));
  Retype(119, "5", false);

  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Nebenrechnung"}));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (TextOf("any,id=59393") != "Falsche Angabe" && std::chrono::steady_clock::now() < deadline) Pause(50);
  ASSERT_EQ(TextOf("any,id=59393"), "Falsche Angabe");
  const std::string active = ActiveWindow();
  EXPECT_TRUE(MainWindowIsActive()) << active;
  EXPECT_NE(active.substr(active.rfind(' ') + 1).find("enabled"), std::string::npos) << active;
  EXPECT_EQ(TextOf("id=119"), "1");
  EXPECT_TRUE(Focused(119));
  EXPECT_EQ(HostLines(" recorded as invoice "), 0u);

  WriteDocuments("&Datei/Dokument &erzeugen/&Nebenrechnung", kDemoBearers);
  EXPECT_EQ(TextOf("id=119"), "1");
  const std::vector<std::string> documents = Documents();
  ASSERT_EQ(documents.size(), kDemoBearers);
  for (const std::string& document : documents)
    EXPECT_NE(document.find("\"\",\"Umsatzsteuersatz\",\"19,00 Prozent\","), std::string::npos) << document;
}

}  // namespace
}  // namespace form_and_document_run_test
