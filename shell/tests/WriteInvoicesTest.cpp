// The document and preview commands: which document each command asks the engine for,
// the refusals before any document, one document per bearer with a share, and the
// question about invoices booked already.

#include "shell/WriteInvoices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/PrintDialog.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/runtime/Literal.h"
#include "shell/UstRates.h"

using namespace qv::literals;

namespace qv::test {
namespace {

constexpr const char* kBookedQuestion = "Achtung, zu diesem Ansatz wurden bereits Rechnungen geschrieben! Weiter?";

// An order context that notes the hand-over hooks.
class RecordingKontext : public CAuftragKontext {
 public:
  explicit RecordingKontext(std::vector<std::string>& events) : events_(events) {}
  void BeforeInvoiceHandOver() override { events_.emplace_back("before"); }
  void AfterInvoiceHandOver() override { events_.emplace_back("after"); }

 private:
  std::vector<std::string>& events_;
};

// The engine's print dialog, cancelled: the engine's document run ends right after it.
class CancellingPrintDialog : public PrintDialog {
 public:
  PrintDialogAnswer Run(const PrintDialogRequest& request, std::vector<CVzaRecord>&, int&) override {
    requests.push_back(request);
    return {};
  }
  std::vector<PrintDialogRequest> requests;
};

struct WriterCall {
  int bearer;
  int64_t shareSum;
  bool oldUstRate;
  int kind;
  bool preview;
  bool operator==(const WriterCall&) const = default;
};

class WriteInvoicesTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AddOrder();
    SetAuftragKontext(&orderContext);
    ASSERT_EQ(orderContext.SetAuftrag("A-11"), 0);
    ansatz.Load(11, 1);
    // Three bearers with a share of 100 each; the second's is taken away.
    for (const int address : {501, 502, 503})
      Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES (11, )" +
          std::to_string(address) + ", 4)");
    ASSERT_EQ(LoadKostentraeger(), 3);
    SetAufteilungsart(2);  // shares as entered: the save before the documents keeps them
    SetKostentraegerAnteil(2, 0);
    SetKopfUstArt(0);
    SetBearerDocumentWriter([this](int bearer, int64_t shareSum, bool oldUstRate, int kind, bool preview) {
      calls.push_back({bearer, shareSum, oldUstRate, kind, preview});
      events.push_back("write " + std::to_string(bearer));
      return writerAnswer == -1 ? bearer : writerAnswer;
    });
  }
  void TearDown() override {
    SetBearerDocumentWriter(nullptr);
    SetPrintDialog(nullptr);
    SetUstQuestion(nullptr);
    ForgetUstRatesForTests();
    FreeKostentraeger();
    EngineTest::TearDown();
  }

  void AddBookedInvoice(int order, int ansatzNummer) {
    Run(R"(INSERT INTO QVRechnung (Nummer, "#Auftrag", Rechnungsansatz) VALUES (4711, )" + std::to_string(order) +
        ", " + std::to_string(ansatzNummer) + ")");
  }

  int BookedQuestions() const {
    int asked = 0;
    for (const CMSGPacket& packet : box.shown) asked += std::string_view(packet.text) == kBookedQuestion;
    return asked;
  }

  std::vector<std::string> events;
  RecordingKontext orderContext{events};
  std::vector<WriterCall> calls;
  int writerAnswer = -1;  // -1: the bearer written
  bool documentFlag = true;
};

TEST_F(WriteInvoicesTest, EachCommandAsksTheEngineForItsDocumentKindOrPreview) {
  SetBearerDocumentWriter(nullptr);
  CancellingPrintDialog dialog;
  SetPrintDialog(&dialog);
  const struct {
    UINT command;
    bool preview;
    int kind;
  } cases[] = {{40003, false, 0}, {40006, false, 3}, {40007, false, 4},
               {40015, false, 12}, {40023, true, 0}, {40035, true, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    dialog.requests.clear();
    WriteInvoices(c.command, documentFlag);
    ASSERT_EQ(dialog.requests.size(), 1u);  // cancelled: no second bearer
    EXPECT_EQ(dialog.requests[0].bearer, 1);
    EXPECT_EQ(dialog.requests[0].preview, c.preview);
    EXPECT_EQ(dialog.requests[0].kind, c.kind);
    EXPECT_FALSE(documentFlag);
  }
}

TEST_F(WriteInvoicesTest, ADocumentIsWrittenForEachBearerWithAShare) {
  WriteInvoices(40003, documentFlag);
  EXPECT_EQ(calls, (std::vector<WriterCall>{{1, 200, false, 0, false}, {3, 200, false, 0, false}}));
  EXPECT_EQ(events, (std::vector<std::string>{"before", "write 1", "write 3", "after"}));
  EXPECT_TRUE(documentFlag);
  EXPECT_TRUE(Errors().empty());
}

TEST_F(WriteInvoicesTest, TheWritersAnswerStopsTheRunOrSkipsAhead) {
  writerAnswer = 0;
  WriteInvoices(40003, documentFlag);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(documentFlag);
  EXPECT_EQ(events.back(), "after");

  // A bearer settled on in the print dialog goes on after that one.
  calls.clear();
  writerAnswer = 3;
  WriteInvoices(40023, documentFlag);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_TRUE(documentFlag);
}

// An order with 1301 bearers keeps 1300 in its table: the run writes a document for each
// of them, one after the other, and the bearer beyond is named as too many by the save
// before the first document; no bearer without a share stops the run.
TEST_F(WriteInvoicesTest, AnOrderWithMoreThan1300BearersGetsDocumentsForTheFirst1300) {
  std::string values;
  for (int address = 10001; address <= 10001 + 1297; ++address)
    values += (values.empty() ? "(11, " : ", (11, ") + std::to_string(address) + ", 4)";
  Run(R"(INSERT INTO QVAuftragAdresse ("#Auftrag", "#Adresse", "#Adresstyp") VALUES )" + values);
  box.calls.clear();
  ASSERT_EQ(LoadKostentraeger(), 1300);  // equal shares, 100 each
  WriteInvoices(40003, documentFlag);
  ASSERT_EQ(calls.size(), 1300u);
  for (int i = 0; i < 1300; ++i)
    EXPECT_EQ(calls[static_cast<size_t>(i)], (WriterCall{i + 1, 1300 * 100, false, 0, false}));
  const std::string zuViele("Zu viele Kostenträger"_cp);
  EXPECT_EQ(Errors(), (std::vector<std::string>{zuViele, zuViele}));  // the load's, the save's
  EXPECT_TRUE(documentFlag);
}

// The shares billed are those of the stored calculation: a bearer the order no longer links
// leaves the table with the save before the documents, and its share leaves the sum.
TEST_F(WriteInvoicesTest, TheShareSumIsTheStoredCalculationsOfTheBearersBilled) {
  Run(R"(DELETE FROM QVAuftragAdresse WHERE "#Adresse" = 503)");
  SetKopfGeaendert();
  WriteInvoices(40003, documentFlag);
  EXPECT_EQ(calls, (std::vector<WriterCall>{{1, 100, false, 0, false}}));
}

TEST_F(WriteInvoicesTest, KeineRechnungRefusesInvoicesButNotOffersOrPreviews) {
  settings["KEINERECHNUNG"] = "J";
  WriteInvoices(40003, documentFlag);
  EXPECT_EQ(Errors(), std::vector<std::string>{std::string("Sie dürfen keine Rechnungen schreiben"_cp)});
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(documentFlag);

  WriteInvoices(40006, documentFlag);
  WriteInvoices(40023, documentFlag);
  EXPECT_EQ(calls, (std::vector<WriterCall>{{1, 200, false, 3, false}, {3, 200, false, 3, false},
                                            {1, 200, false, 0, true}, {3, 200, false, 0, true}}));
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(WriteInvoicesTest, NoSharesAtAllStopBeforeAnyDocument) {
  SetAlleKostentraegerAnteile(0);
  WriteInvoices(40023, documentFlag);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Keine Anteile angegeben"});
  EXPECT_TRUE(events.empty());
}

TEST_F(WriteInvoicesTest, BookedInvoicesOfThisCalculationAreAskedAboutOnceBeforeTheFirstInvoice) {
  AddBookedInvoice(12, 1);  // the order's second section
  box.reply = 0;
  WriteInvoices(40003, documentFlag);
  EXPECT_EQ(BookedQuestions(), 1);
  EXPECT_EQ(calls.size(), 2u);

  // "No" writes nothing, yet the hand-over ends.
  events.clear();
  box.reply = 1;
  WriteInvoices(40005, documentFlag);
  EXPECT_EQ(BookedQuestions(), 2);
  EXPECT_EQ(events, (std::vector<std::string>{"before", "after"}));
  EXPECT_FALSE(documentFlag);
}

TEST_F(WriteInvoicesTest, OffersPreviewsAndOtherCalculationsNeverAsk) {
  AddBookedInvoice(11, 2);
  AddBookedInvoice(13, 1);
  box.reply = 1;
  WriteInvoices(40004, documentFlag);
  EXPECT_EQ(BookedQuestions(), 0);

  AddBookedInvoice(11, 1);
  for (const UINT command : {40006u, 40007u, 40023u, 40024u}) WriteInvoices(command, documentFlag);
  EXPECT_EQ(BookedQuestions(), 0);
  EXPECT_EQ(calls.size(), 10u);
}

TEST_F(WriteInvoicesTest, AReducedRateChoiceAsksForTheOldRateOfThatKind) {
  Run(R"(INSERT INTO QVParameter (Name, Wert) VALUES ('Umsatzsteuer', '1900'), ('UmsatzsteuerNiedrig', '700'),
         ('UmsatzsteuerAlt', '1600'), ('UmsatzsteuerAltNiedrig', '500'))");
  ForgetUstRatesForTests();
  std::vector<std::pair<int32_t, int32_t>> asked;
  SetUstQuestion([&](int32_t newRate, int32_t oldRate) {
    asked.push_back({newRate, oldRate});
    return 1;
  });
  SetKopfUstArt(2);
  WriteInvoices(40023, documentFlag);
  EXPECT_EQ(asked, (std::vector<std::pair<int32_t, int32_t>>{{700, 500}}));
  EXPECT_TRUE(calls.at(0).oldUstRate);
  EXPECT_EQ(GetChosenUstSatz(), 500);
}

}  // namespace
}  // namespace qv::test
