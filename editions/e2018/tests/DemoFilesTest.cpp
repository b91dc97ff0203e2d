// The demo files as the build installs them (template, fee tables and installation file,
// marked as example data) run with the edition's engine on the demo office: they load
// without a message, the template has a position for every keyword, and a calculation
// holding every kind of position is invoiced, previewed and booked by the host.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "base/Datum.h"
#include "base/Fatal.h"
#include "base/InstallationSetting.h"
#include "base/PathList.h"
#include "base/Terminate.h"
#include "base/tests/PipeTestSupport.h"
#include "calc/PauschalLines.h"
#include "calc/PauschalProvider.h"
#include "calc/RechnungstextTable.h"
#include "data/DataSource.h"
#include "editions/common/tests/DemoOfficeTest.h"
#include "editions/common/tests/KeywordCoverage.h"
#include "editions/e2018/Descriptor.h"
#include "editions/e2018/PositionRecords.h"
#include "editions/e2018/PrintProviders.h"
#include "editions/e2018/tests/DemoDocuments.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/AuftragKontext.h"
#include "engine/DocumentWriter.h"
#include "engine/EditionFiles.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/FeeTable.h"
#include "engine/GeneralKeywords.h"
#include "engine/HostWindow.h"
#include "engine/InstallationFile.h"
#include "engine/Kostentraeger.h"
#include "engine/NekoListe.h"
#include "engine/OutputSink.h"
#include "engine/PrintDialog.h"
#include "engine/RechAnsatz.h"
#include "engine/RechnungstextStore.h"
#include "engine/RunError.h"
#include "engine/ScriptServices.h"
#include "engine/TemplateFile.h"
#include "engine/VatProviders.h"
#include "engine/VzaRecord.h"
#include "engine/ZeitDaten.h"
#include "host/Setup.h"
#include "platform/db/SqliteSession.h"
#include "platform/runtime/tests/TestSupport.h"
#include "platform/system/Clock.h"

namespace {

namespace demo = qv::test::demo;

using namespace edition2018;

using demo::kComputer;
using qv::test::KeywordsWithoutPosition;
constexpr std::string_view kExampleFileMark = "BEISPIELDATEN - keine amtlichen Werte";
// The first line of every document (1252) and preview (850).
constexpr std::string_view kDocumentMark1252 = "BEISPIELDATEN - keine amtliche Geb\xFChrenberechnung";
constexpr std::string_view kDocumentMark850 = "BEISPIELDATEN - keine amtliche Geb\x81hrenberechnung";

std::string Demo(const std::string& file) { return std::string(QV_SHARE_FOLDER) + "/demo/" + file; }

// Binds the template's providers as the engine does and counts their calls by name.
class CountingEnvironment : public TemplateEnvironment {
 public:
  KeywordProvider FindKeywordProvider(std::string_view name) const override {
    KeywordProvider provider = TemplateEnvironment::FindKeywordProvider(name);
    if (!provider) return provider;
    return [this, key = std::string(name), provider](int index) {
      ++calls[key];
      return provider(index);
    };
  }
  mutable std::map<std::string, int> calls;
};

// The print dialog confirmed with a number, each bearer's open partial invoices chosen.
class ConfirmingPrintDialog : public PrintDialog {
 public:
  PrintDialogAnswer Run(const PrintDialogRequest& request, std::vector<CVzaRecord>& prepayments,
                        int& earlierPartials) override {
    const int32_t number = nextNumber++;
    const VzaLoad load = LoadVza(request.bearer, number, 0);
    prepayments.insert(prepayments.end(), load.shown.begin(), load.shown.end());
    chosen += static_cast<int>(load.shown.size());
    earlierPartials = load.earlierPartials;
    return {1, request.bearer, std::to_string(number), 0, demo::kMay6th2024, 0};
  }
  int32_t nextNumber = 2024101;
  int chosen = 0;
};

class DemoFilesTest : public demo::EditionDocumentsTest {
 protected:
  void SetUp() override {
    EditionDocumentsTest::SetUp();
    SetUpEdition(Descriptor(), environment);
  }

  // The program's start-up with the edition files, on this test's order context.
  void LoadEditionFiles() { feeTableOutput = DemoOfficeTest::LoadEditionFiles(); }

  std::vector<std::vector<std::string>> Query(std::string_view sql, const qv::DbParams& params = {}) {
    const std::optional<qv::DbResult> result = session->Execute(sql, params);
    EXPECT_TRUE(result) << sql;
    return result ? result->rows : std::vector<std::vector<std::string>>{};
  }

  // The texts that reached the sinks: the box's (errors, questions), or every one.
  std::vector<std::string> Messages(bool statusToo = true) const {
    std::vector<std::string> texts;
    for (const CMSGPacket& packet : box.calls) texts.emplace_back(packet.text);
    if (statusToo)
      for (const CMSGPacket& packet : status.calls) texts.emplace_back(packet.text);
    return texts;
  }

  CountingEnvironment environment;
  std::string feeTableOutput;
};


TEST_F(DemoFilesTest, TheInstalledFilesAreMarkedAsExampleDataInTheirCodePagesWithCrLf) {
  const struct {
    const char* file;
    const char* comment;
    std::string_view encoded;  // a line with a non-ASCII letter, in the file's code page
  } files[] = {
      {"install/" QV_EDITION_DEMO ".INI", "; ", "\r\nF\xD6=Geb\xFChrenrechnung\r\n"},
      {"rechnung/" QV_EDITION_DEMO ".RTX", "// ", "\r\nGeb\x81hren\r\n"},
      {"rechnung/" QV_EDITION_DEMO ".TSF", "// ", "\r\n// 1: boundary"},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    const std::string bytes = qv::test::ReadBytes(Demo(f.file));
    EXPECT_EQ(bytes.substr(0, bytes.find("\r\n")), f.comment + std::string(kExampleFileMark));
    EXPECT_NE(bytes.find(f.encoded), std::string::npos);
    EXPECT_EQ(bytes.find("\n"), bytes.find("\r\n") + 1);
    size_t bareLineFeeds = 0;
    for (size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', at + 1))
      bareLineFeeds += bytes[at - 1] != '\r';
    EXPECT_EQ(bareLineFeeds, 0u);
  }
}

TEST_F(DemoFilesTest, TheDemoOfficeFindsTheInstalledFilesAndTheyLoadWithoutAMessage) {
  LoadEditionFiles();
  EXPECT_EQ(fatalTexts, std::vector<std::string>{});
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(feeTableOutput, "");
  // The installation file came from the demo folder, copied where the office keeps it.
  EXPECT_EQ(qv::test::ReadBytes(install.Path(QV_EDITION_DEMO ".INI")), qv::test::ReadBytes(Demo("install/" QV_EDITION_DEMO ".INI")));
  EXPECT_EQ(std::string(GetInstallationString("FR")), "Rechnung");
  // The forms' names as the menus show them, with their umlauts.
  EXPECT_EQ(std::string(GetFormularName('\xD6', false)), "Geb\xFChrenrechnung");
  EXPECT_EQ(std::string(GetFormularName('1', false)), "Auftragsbest\xE4tigung");
}

TEST_F(DemoFilesTest, TheTemplateHasAPositionForEveryKeywordOfTheEditionAndOfTheGeneralTable) {
  LoadEditionFiles();
  const size_t keywords = PrintProviders().size() + GeneralKeywordTable().size();
  EXPECT_EQ(keywords, 23u + 26u);
  EXPECT_EQ(KeywordsWithoutPosition(Descriptor()), std::vector<std::string>{});
  EXPECT_GT(RtxPositionCount(), keywords);  // and positions of its own
}

// A calculation of order 1001 with one block of every block type of the edition, a time
// block, lump sums and a cost split between two bearers; the order's incidental costs
// and travel costs; bearer 1 has an open partial invoice to deduct.
class DemoAnsatzTest : public DemoFilesTest {
 protected:
  void SetUp() override {
    DemoFilesTest::SetUp();
    LoadEditionFiles();
    InstallDocumentWriting(dialog);
    BeginAnsatz();
    PutPositions();
    // A field and an office item of the staff groups, booked on account 1.
    demo::PutTimeBlock(ansatz, {{"DIPL", 0x01, 200, 9600}, {"MESS", 0x02, 200, 5200}},
                       {"Aufmessung", "Aufmessung der Gebaeude"}, 1);
    PutPauschalen();
    EndAnsatz(2, {{1, 200}, {3, 100}});  // entered: MEYER two thirds, STADT one third
    environment.calls.clear();
  }

  template <class Record>
  void Put(const Record& record, int32_t serial = 1) {
    ASSERT_EQ(ansatz.PutBlock(Record::kType, serial, record.Bytes().data(), Record::kSize), 0);
  }

  void PutPositions() {
    // Parcel division: a group of two parcels, then a group of a parcel and a remainder.
    zerlegungHaupt_t head;
    head.SetNumber(zerlegungHaupt_t::kVorhanden, 1);
    std::vector<uint8_t> list(zerlegungHaupt_t::kSize + 400 * flurStueckTyp::kSize, 0);
    std::copy(head.Bytes().begin(), head.Bytes().end(), list.begin());
    const std::tuple<int, int, int, const char*> parcels[] = {
        {620, 93000, 0, "118/5"}, {455, 68250, 0, "118/6"}, {0, 0, 0, ""}, {1310, 196500, 0, "118/7"},
        {240, 12000, 1, "118/8"}};
    for (size_t r = 0; r < std::size(parcels); ++r) {
      const auto [area, value, remainder, name] = parcels[r];
      flurStueckTyp row;
      if (area != 0) {
        row.SetNumber(flurStueckTyp::kFlaeche, area);
        row.SetNumber(flurStueckTyp::kWert, value);
        row.SetNumber(flurStueckTyp::kReststueck, remainder);
        row.SetText(flurStueckTyp::kBezeichnung, name);
      }
      std::copy(row.Bytes().begin(), row.Bytes().end(), list.begin() + zerlegungHaupt_t::kSize + r * flurStueckTyp::kSize);
    }
    ASSERT_EQ(WriteAnsatzBlockList(zerlegungHaupt_t::kType, list.data(), 400, flurStueckTyp::kSize,
                                   zerlegungHaupt_t::kSize, 20),
              0);

    grenzfeststellung_t boundary;
    boundary.SetNumber(grenzfeststellung_t::kPunkte, 14);
    boundary.SetNumber(grenzfeststellung_t::kVorhanden, 1);
    Put(boundary);
    uebertragungGp_t transfer;
    transfer.SetNumber(uebertragungGp_t::kPunkte, 6);
    transfer.SetNumber(uebertragungGp_t::kVorhanden, 1);
    Put(transfer);
    abmarkung_t marking;
    for (size_t k = 0; k < abmarkung_t::kAnzahlen; ++k) marking.SetNumber(abmarkung_t::Anzahl(k), static_cast<int>(k) + 1);
    marking.SetNumber(abmarkung_t::kBetrag, 1250);
    Put(marking);
    gebaeudeEinmessung_t building;
    building.SetNumber(gebaeudeEinmessung_t::kVorhanden, 1);
    building.SetNumber(gebaeudeEinmessung_t::Row(0, gebaeudeEinmessung_t::kAnzahl), 1);
    building.SetNumber(gebaeudeEinmessung_t::Row(0, gebaeudeEinmessung_t::kWert), 420000);
    building.SetNumber(gebaeudeEinmessung_t::Row(1, gebaeudeEinmessung_t::kAnzahl), 2);
    building.SetNumber(gebaeudeEinmessung_t::Row(1, gebaeudeEinmessung_t::kWert), 35000);
    Put(building);
    lageplan_t sitePlan;
    sitePlan.SetNumber(lageplan_t::kAnzahl, 3);
    sitePlan.SetNumber(lageplan_t::kBaukosten, 650000);
    sitePlan.SetNumber(lageplan_t::kVorhanden, 1);
    Put(sitePlan);
    bescheinigung_t certificates;
    certificates.SetNumber(bescheinigung_t::Anzahl(0), 2);
    certificates.SetNumber(bescheinigung_t::Anzahl(5), 1);
    Put(certificates);
    praesentationsausgaben_t outputs;
    for (size_t k = 0; k < praesentationsausgaben_t::kAnzahlen; ++k)
      outputs.SetNumber(praesentationsausgaben_t::Anzahl(k), static_cast<int>(k % 3));
    Put(outputs);
    // Digital base data: every position of a block billed.
    using Geo = digitaleGeobasisdaten_t;
    Geo data;
    for (const auto& [control, value] : std::initializer_list<std::pair<int, int>>{
             {1, 40}, {2, 12}, {7, 1}, {8, 250}, {10, 3}, {13, 20}, {15, 2}, {17, 1}, {18, 4}, {19, 6}, {23, 5}, {24, 2}})
      data.SetNumber(Geo::Control(control), value);
    Put(data);
    // Withdrawal: hours of the staff groups 11.1.1 (field and office) and 11.1.3 (office).
    antragsruecknahme_t withdrawal;
    withdrawal.SetNumber(antragsruecknahme_t::Stunden(0, 1), 150);
    withdrawal.SetNumber(antragsruecknahme_t::Stunden(0, 0), 50);
    withdrawal.SetNumber(antragsruecknahme_t::Stunden(2, 0), 100);
    Put(withdrawal);
  }

  // An entry of two lines on the fees account and one on incidental costs.
  void PutPauschalen() {
    CPauschalLines lines;
    lines.SetCode(0, "P1");
    lines.SetText(0, "Abstimmung mit dem Bauamt \\");
    lines.SetText(1, "und Ortstermin");
    lines.SetAmount(1, 18000);
    lines.SetAccount(1, 1);
    lines.SetCode(2, "P2");
    lines.SetText(2, "Lichtpausen Baugesuch");
    lines.SetAmount(2, 2400);
    lines.SetAccount(2, 3);
    ASSERT_TRUE(lines.Write());
  }

  // The keywords whose providers were not called, LV1ARTIKEL aside: the edition offers no
  // purchased articles, so LVTITEL never opens a title for it.
  std::vector<std::string> NotCalled() const {
    std::vector<std::string> names;
    for (const std::span<const KeywordEntry> table : {PrintProviders(), GeneralKeywordTable()})
      for (const KeywordEntry& entry : table)
        if (entry.name != "LV1ARTIKEL" && !environment.calls.contains(std::string(entry.name)))
          names.emplace_back(entry.name);
    return names;
  }

  // The sum the host booked for an invoice, in cents.
  int64_t BookedCents(const std::string& number) {
    const auto rows = Query(
        "SELECT SUM(b.Betrag) FROM QVBuchung b JOIN QVRechnung r ON r.ID = b.\"#Rechnung\" WHERE r.Nummer = ?",
        {number});
    return rows.empty() || rows[0][0].empty() ? -1 : std::llround(std::stod(rows[0][0]) * 100);
  }
  // The invoice total the document prints ("1.234,56" beside "Rechnungsbetrag"), in cents.
  static int64_t PrintedTotalCents(const std::string& rechnung) {
    const std::string label = "\"Rechnungsbetrag\",\"\",\"\",\"";
    const size_t at = rechnung.find(label);
    if (at == std::string::npos) return -1;
    std::string amount = rechnung.substr(at + label.size(), rechnung.find('"', at + label.size()) - at - label.size());
    std::erase(amount, '.');
    std::replace(amount.begin(), amount.end(), ',', '.');
    return std::llround(std::stod(amount) * 100);
  }

  ConfirmingPrintDialog dialog;
};

TEST_F(DemoAnsatzTest, FinalInvoicesCallEveryProviderBalanceAndAreBookedAndArchived) {
  const int64_t shares = SumKostentraegerAnteile();
  ASSERT_EQ(WriteInvoiceForBearer(1, shares, false, 0, false), 1) << testing::PrintToString(Messages(false));
  EXPECT_EQ(NotCalled(), std::vector<std::string>{});
  ASSERT_EQ(WriteInvoiceForBearer(2, shares, false, 0, false), 2) << testing::PrintToString(Messages(false));
  EXPECT_EQ(environment.calls.count("LV1ARTIKEL"), 0u);

  EXPECT_EQ(Messages(false), std::vector<std::string>{});
  EXPECT_EQ(host->booked, 2) << host->log.str();
  ASSERT_EQ(host->bookingFiles.size(), 2u);
  EXPECT_EQ(dialog.chosen, 1);  // bearer 1's open partial invoice
  EXPECT_NE(host->bookingFiles[0].find("\r\nVZA=1\r\n"), std::string::npos);
  EXPECT_EQ(Query("SELECT \"#Rechnung#angerechnet_in\" FROM QVRechnung WHERE ID = 1"),
            Query("SELECT ID FROM QVRechnung WHERE Nummer = 2024101"));
  for (const auto& [number, file] : {std::pair{"2024101", host->bookingFiles[0]}, std::pair{"2024102", host->bookingFiles[1]}}) {
    SCOPED_TRACE(number);
    EXPECT_GT(demo::Booked(file), 0);
    EXPECT_EQ(BookedCents(number), demo::Booked(file));
    // Only accounts of the demo office's revenue kinds are booked.
    for (size_t at = file.find("\nBUCHUNG="); at != std::string::npos; at = file.find("\nBUCHUNG=", at + 1)) {
      const int account = std::stoi(file.substr(at + 9));
      EXPECT_TRUE(std::set<int>({1, 2, 3, -7, -1, -8, -2, -3}).contains(account)) << account;
    }
  }
  // The archived documents begin with the example-data line and print the booked total.
  for (size_t document = 0; document < 2; ++document) {
    SCOPED_TRACE(document);
    const std::string rechnung =
        qv::test::ReadBytes(office->Path("data/dokumente/1/") + std::to_string(document + 1) + "/rechnung");
    EXPECT_EQ(rechnung.substr(0, rechnung.find("\",")), "\"" + std::string(kDocumentMark1252));
    EXPECT_EQ(PrintedTotalCents(rechnung), demo::Booked(host->bookingFiles[document]));
  }
}

TEST_F(DemoAnsatzTest, ThePreviewCallsEveryProviderAndBeginsWithTheExampleDataLine) {
  CString preview;
  ASSERT_EQ(RenderAnsatzAnzeige(preview), 1);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  EXPECT_EQ(NotCalled(), std::vector<std::string>{});
  const std::string text(preview);
  EXPECT_EQ(text.substr(0, text.find('\n')), kDocumentMark850);
  EXPECT_NE(text.find("Rechnungsbetrag"), std::string::npos);
}

}  // namespace
