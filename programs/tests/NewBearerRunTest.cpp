// End to end, in the newest and the first edition's program: a bearer linked to the order
// after its split "gleiche Anteile" was stored is billed as the split shows him. A first run
// stores the new calculation of order 1001, split equally among its three bearers, at its
// end; the office then links a fourth bearer to the order (as its address form does); in the
// program started again the split shows four bearers at 1.00 each, and a final invoice bills
// each of them a quarter, "1 von 4".

#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/ProgramDriver.h"
#include "platform/db/SqliteSession.h"

namespace new_bearer_run_test {
namespace {

using qv::test::SpawnedProcess;

struct NewBearerRun {
  const char* program;
  const char* title;
};

std::ostream& operator<<(std::ostream& out, const NewBearerRun& run) { return out << run.program; }

const NewBearerRun kRuns[] = {
    {"tarvo4", "Bremen, Dezember 2018"},
    {"tarvo1", "Bremen, September 2008"},
};

// Without positions order 1001 bills its incidental costs and disbursements:
//   incidental costs  Lichtpausen 27.50 + Kopien 12.00          =  39.50 (with VAT)
//   disbursements     Katasterunterlagen 36.00 + Gebühr 45.00   =  81.00 (without VAT)
// Bearer i's part of each is round(A × i/4) − round(A × (i−1)/4), halves away from 0:
//   with VAT     3950 cents: 988, 1975 − 988 = 987, 2963 − 1975 = 988, 3950 − 2963 = 987
//   without VAT  8100 cents: 2025 each
//   net          30.13, 30.12, 30.13, 30.12   (together 120.50)
//   VAT 19 %     of 9.88 = 1.8772 → 1.88; of 9.87 = 1.8753 → 1.88
//   invoice      30.13 + 1.88 = 32.01; 30.12 + 1.88 = 32.00
struct Quarter {
  const char* net;
  const char* vatBase;
  const char* total;
};
constexpr Quarter kQuarters[] = {
    {"30,13", "9,88", "32,01"}, {"30,12", "9,87", "32,00"}, {"30,13", "9,88", "32,01"}, {"30,12", "9,87", "32,00"}};

class NewBearerRunTest : public ::testing::TestWithParam<NewBearerRun>, protected qv::test::ProgramDriver {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(SetUpOffice(300)); }

  // The program started by a host of its own, its main window up.
  Program Start() {
    StartHost(GetParam().program);
    const Program program = Started();
    WaitForMainWindow(GetParam().title);
    return program;
  }
  // Datei > Beenden, which stores the calculation, and the host's end.
  void End(const Program& program) {
    ASSERT_TRUE(Auto({"menu", program.window, "&Datei/&Beenden"}));
    const std::string ended = Host().WaitFor(SpawnedProcess::Out, "pid=" + program.pid + " ended: ", kWaitMs);
    EXPECT_NE(ended.find("exit=0"), std::string::npos) << ended;
    Host().CloseInput();
    EXPECT_EQ(Host().Wait(kWaitMs), 0);
  }

  // HANSA, a fourth cost bearer of order 1001 (row 1), linked as the office's address form does.
  void LinkFourthBearer() {
    const auto db = OpenOffice();
    ASSERT_TRUE(db);
    for (const char* sql :
         {"INSERT INTO QVAdresse (ID, Kurzname, Strasse, PLZ, Ort, Firma) "
          "VALUES (4, 'HANSA', 'Am Wall', '28195', 'Bremen', 'Hansa Bau GmbH')",
          "INSERT INTO QVAuftragAdresse (\"#Auftrag\", \"#Adresse\", \"#Adresstyp\") VALUES (1, 4, 4)"})
      ASSERT_TRUE(db->Execute(sql)) << sql;
  }
  // The addresses of order 1001's final invoices, as the host recorded them.
  std::vector<std::string> FinalInvoiceAddresses() {
    const auto db = OpenOffice();
    const std::optional<qv::DbResult> found =
        db ? db->Execute("SELECT \"#Adresse\" FROM QVVorgang WHERE \"#Auftrag\" IN (1, 2, 3) AND \"#Vorgangsart\" = 2 "
                         "ORDER BY ID")
           : std::nullopt;
    std::vector<std::string> addresses;
    if (found)
      for (const auto& row : found->rows) addresses.push_back(row[0]);
    return addresses;
  }

  // The split's rows from the first, "<short name> <share>", until a row without a bearer.
  // Shares read-only under equal shares take no focus: "Anteile nach Eingabe" makes them
  // editable as they are, and "Schließen" then drops that change.
  std::vector<std::string> SplitRows() {
    TabTo(101);
    EXPECT_TRUE(Auto({"key", "Down"}));
    EXPECT_EQ(TextOf("id=101"), "Anteile nach Eingabe");
    TabTo(142);
    std::vector<std::string> rows;
    for (int row = 0; row < 6; ++row) {
      const std::string share = TextOf("focus");
      EXPECT_TRUE(Auto({"key", "Shift+Tab"}));
      const std::string bearer = TextOf("focus");  // " MEYER,  Hannelore Meyer, Am Deich, ..."
      if (bearer.empty()) break;
      rows.push_back(bearer.substr(1, bearer.find(',') - 1) + " " + share);
      EXPECT_TRUE(Auto({"key", "Tab"}));
      EXPECT_TRUE(Auto({"key", "Down"}));
    }
    return rows;
  }
};

// The split "gleiche Anteile" of the new calculation of order 1001, stored by a first run at
// its end for MEYER, WESERBAU and STADT; HANSA linked then. In the program started again the
// split shows the four at 1.00 each, and a final invoice bills each of them a quarter.
TEST_P(NewBearerRunTest, ABearerLinkedAfterAnEqualSplitWasStoredIsShownAndBilledAQuarter) {
  End(Start());
  ASSERT_NO_FATAL_FAILURE(LinkFourthBearer());
  const Program program = Start();

  OpenDialog("Ab&rechnungspunkte/Au&fteilung", "Aufteilung");
  EXPECT_EQ(TextOf("id=101"), "gleiche Anteile");
  EXPECT_EQ(TextOf("id=102"), "4.00");
  EXPECT_EQ(SplitRows(), (std::vector<std::string>{"MEYER 1.00", "WESERBAU 1.00", "STADT 1.00", "HANSA 1.00"}));
  ASSERT_TRUE(Auto({"click", "id=207"}));
  EXPECT_NE(Tree("active").find("nderte Daten verwerfen"), std::string::npos);
  ASSERT_TRUE(Auto({"answer", "Ja"}));
  WaitGone("Aufteilung");

  std::vector<std::string> printShares;
  ASSERT_TRUE(Auto({"menu", "active", "&Datei/Dokument &erzeugen/&Schlussrechnung"}));
  AnswerDocumentDialogs([&] { return HostLines(" recorded as invoice ") == 4 && MainWindowIsActive(); },
                        [&](size_t) { printShares.push_back(TextOf("id=105")); });
  ASSERT_FALSE(HasFatalFailure());
  EXPECT_EQ(printShares, (std::vector<std::string>{"25.00", "25.00", "25.00", "25.00"}));
  EXPECT_EQ(FinalInvoiceAddresses(), (std::vector<std::string>{"1", "2", "3", "4"}));
  const std::vector<std::string> documents = Documents();
  ASSERT_EQ(documents.size(), std::size(kQuarters));
  for (size_t i = 0; i < documents.size(); ++i) {
    const Quarter& quarter = kQuarters[i];
    for (const std::string& line :
         {std::string("\"\",\"Anteil des Kostentr\xE4gers: 1 von 4\",\"\",\"\",\"\",\"") + quarter.net + "\",",
          std::string("\"\",\"Umsatzsteuer nach \xA7 12 UStG\",\"19,00 von ") + quarter.vatBase +
              "\",\"\",\"\",\"1,88\",",
          std::string("\"\",\"\",\"Rechnungsbetrag\",\"\",\"\",\"") + quarter.total + "\","})
      EXPECT_NE(documents[i].find(line), std::string::npos) << line << "\n" << documents[i];
  }

  WaitForTheBookingWaitToEnd();
  End(program);
}

INSTANTIATE_TEST_SUITE_P(NewestAndFirstEdition, NewBearerRunTest, ::testing::ValuesIn(kRuns),
                         ::testing::PrintToStringParamName());

}  // namespace
}  // namespace new_bearer_run_test
