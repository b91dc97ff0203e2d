/*
 * Drives the document writer end to end against fakes: a print dialog with a preset answer, a host
 * window that records posts and, on a chosen probe, books the "buchung" exchange file, refuses it
 * or vanishes, and a script template whose positions read numbers from keyword callbacks. Each
 * test calls the writer and then checks its return value, the errors and messages shown, the
 * posts, the header's billing end date and which exchange files remain. A derived fixture loads a
 * splitting template and writes one final invoice per cost bearer, checking that the booked net
 * amounts add up to the cent.
 */
#include "engine/DocumentWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "base/ComputerUserName.h"
#include "engine/AnsatzKopf.h"
#include "engine/DocumentJob.h"
#include "engine/FibuKonten.h"
#include "engine/HostWindow.h"
#include "engine/KeywordTable.h"
#include "engine/Kostentraeger.h"
#include "engine/OutputSink.h"
#include "engine/PrintDialog.h"
#include "engine/RunError.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "engine/TemplateFile.h"
#include "engine/VatProviders.h"
#include "engine/VormerkStore.h"
#include "engine/VzaRecord.h"
#include "engine/tests/EngineTestSupport.h"
#include "platform/system/Clock.h"

namespace document_writer_test {

namespace {

using qv::test::EngineTest;

// DRUCKEN adds HONORAR, STEUER and $k. Because $k belongs to no KONTO, it is printed but never
// booked. HONORAR books $v / $d on account 10, STEUER books on -1, and ANZEIGEN builds the preview
// from HONORAR and RUND_BRUTTO.
constexpr std::string_view kTemplate =
    "EINTEILUNG\n"
    "POSITION\n"
    "BREITE=20\n"
    "SUM\n"
    "ANFANG=20\n"
    "BREITE=10\n"
    "END\n"
    "POSITION DRUCKEN\n"
    "POS\n"
    "Rechnung\n"
    "VARS\n"
    "\xE4 = $P(\"HONORAR\") + $P(\"STEUER\") + $k\n"
    "END\n"
    "POSITION ANZEIGEN\n"
    "POS\n"
    "Vorschau\n"
    "VARS\n"
    "\xE4 = $P(\"HONORAR\") + $P(\"RUND_BRUTTO\")\n"
    "END\n"
    "POSITION RUND_BRUTTO\n"
    "VARS\n"
    "\xE4 = $r\n"
    "KONTO 10\n"
    "END\n"
    "POSITION HONORAR\n"
    "POS\n"
    "Honorar\n"
    "VARS\n"
    "\xE4 = $v / $d\n"
    "SUM\n"
    "$\xE4\n"
    "KONTO 10\n"
    "END\n"
    "POSITION STEUER\n"
    "POS\n"
    "Steuer\n"
    "VARS\n"
    "\xE4 = $s\n"
    "KONTO -1\n"
    "END\n";

constexpr uint16_t kMarch5th2024 = 0xF865;

// Logs every request, appends the chosen prepayments to the writer's list, reports the preset
// number of earlier partial invoices and returns the same answer each time.
class FakePrintDialog : public PrintDialog {
 public:
  PrintDialogAnswer Run(const PrintDialogRequest& request, std::vector<CVzaRecord>& prepayments,
                        int& earlierPartials) override {
    requests.push_back(request);
    prepayments.insert(prepayments.end(), chosen.begin(), chosen.end());
    earlierPartials = partials;
    return answer;
  }

  // Every write uses this answer unless a test changes its result, bearer, numberText or date.
  PrintDialogAnswer answer{1, 1, "", 0, kMarch5th2024, 0};
  std::vector<CVzaRecord> chosen;
  int partials = 0;
  std::vector<PrintDialogRequest> requests;
};

// The host books the document ("buchung" deleted) at a given probe, refuses it there
// with a reason, or has gone away, before or after it recorded the document.
class FakeHost : public HostWindow {
 public:
  struct Posted {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool toFront;
    bool operator==(const Posted&) const = default;
  };

  bool Post(UINT message, WPARAM wParam, LPARAM lParam, bool toFront) override {
    posts.push_back({message, wParam, lParam, toFront});
    return accepts;
  }
  // Counts each wait round. From goneAtProbe on it reports the host gone, calling record only at
  // that exact round, while "buchung" is still present. At bookAtProbe it copies and deletes
  // "buchung", writing any refusal first so the writer finds it once the file is gone.
  bool Probe() override {
    ++probes;
    if (goneAtProbe && probes >= *goneAtProbe) {
      if (record && probes == *goneAtProbe) record(Kennung());
      return false;
    }
    if (probes == bookAtProbe) {
      booked = qv::test::ReadBytes(buchung);
      if (refusal) qv::test::WriteBytes(abgelehnt, *refusal);
      std::filesystem::remove(buchung);
    }
    return true;
  }
  // The id of the handed-over document in "buchung".
  std::string Kennung() const {
    const std::string text = qv::test::ReadBytes(buchung);
    // "__KENNUNG=" is 10 characters long, so the id runs from just after it up to the next
    // carriage return.
    const size_t at = text.find("__KENNUNG=") + 10;
    return text.substr(at, text.find('\r', at) - at);
  }

  std::string buchung;
  std::string abgelehnt;
  bool accepts = true;
  // By default the host books during the second wait round.
  int bookAtProbe = 2;
  std::optional<int> goneAtProbe;
  std::optional<std::string> refusal;                  // written as "abgelehnt" at the booking
  std::function<void(const std::string&)> record;  // records the hand-over as it goes
  int probes = 0;
  std::string booked;
  std::vector<Posted> posts;
};

class DocumentWriterTest : public EngineTest {
 protected:
  // The keyword table is filled before the template is loaded, and the print dialog and host are
  // installed last, so every write in a test goes through the fakes.
  void SetUp() override {
    EngineTest::SetUp();
    SetProgramDir(program.Path().c_str());
    std::filesystem::create_directories(program.Path("install"));
    qv::test::WriteBytes(program.Path("install/QVHB1218.INI"),
                         "[GLOBAL]\r\nDEZSEP=.\r\nDEZPKT=,\r\nF\xD6=Formular \xD6RF\r\nFR=Rechnung\r\nFA=Angebot\r\n"
                         "F1=Best\xE4tigung\r\nF2=Liefer\r\nSS=160\r\n[MG_GLOBAL]\r\nMA/I=Meister;;60.00;0\r\n");
    ASSERT_EQ(LoadInstallationSection("GLOBAL"), 0);
    AddOrder();
    ASSERT_EQ(kontext.SetAuftrag("A-11"), 0);
    Run("INSERT INTO QVAdresse (ID, Kurzname, Vorname, Nachname, Kreditrahmen) VALUES (50, 'Muster', 'Erika', "
        "'Muster', NULL)");
    ASSERT_TRUE(SetKostentraeger(1, 50, 100));
    UpdateKostentraegerAnzahl();
    SetKopfOeRF(true);
    SetKopfAbrechnenBis(0);

    // The callbacks read the fixture's fields at each run, so a test sets fee, divisor, vat or
    // unbooked before calling Write. With intoCatalogue set, HONORAR switches output into
    // "RECHLV", one of the companion files that must be gone after every write.
    editionKeywords = {
        {"DRUCKEN",
         [this](int) {
           SetScriptNumber('k', unbooked);
           return true;
         }},
        {"HONORAR",
         [this](int) {
           SetScriptNumber('v', fee);
           SetScriptNumber('d', divisor);
           if (intoCatalogue) SwitchScriptOutputFile("RECHLV");
           return true;
         }},
        {"STEUER",
         [this](int) {
           SetScriptNumber('s', vat);
           return true;
         }},
    };
    descriptor.parameters.findKeyword = [this](std::string_view name) { return FindInNameTable(name, editionKeywords); };
    // Temporary files are named name.computer-name in the test folder; with QV_COMPUTERNAME set to
    // PC01 these match the names Exchange builds.
    SetTempFileNamer([this](std::string_view name) {
      return folder.Path(std::string(name) + "." + std::string(GetComputerNameText()));
    });
    InitAusgabeMasken();
    qv::test::WriteBytes(folder.Path("QVHB1218.RTX"), kTemplate);
    ASSERT_EQ(LoadRtxFileFrom(folder.Path("QVHB1218.RTX")), 0);
    qv::SetClock(&clock);
    host.buchung = Exchange("buchung");
    host.abgelehnt = Exchange("abgelehnt");
    SetPrintDialog(&dialog);
    SetHostWindow(&host);
    // The hook only records the exit code, so a test can check that a failure did not end the
    // process.
    SetProcessEndHook([this](int code) { endedWith = code; });
  }

  void TearDown() override {
    SetHostWindow(nullptr);
    SetPrintDialog(nullptr);
    qv::SetClock(nullptr);
    FreeRtxFile();
    FreeAusgabeMasken();
    FreeScriptVariables();
    VormerkClear();
    GetVzaListe().clear();
    SetTempFileNamer(nullptr);
    FreeKostentraeger();
    EngineTest::TearDown();
  }

  std::string Exchange(std::string_view name) { return folder.Path(std::string(name) + ".PC01"); }
  bool Left(std::string_view name) { return std::filesystem::exists(Exchange(name)); }
  // These three companion files must not survive a write, whether it succeeds or fails.
  bool AnyCompanionLeft() { return Left("buchung") || Left("RECHLV") || Left("rechZusammen"); }

  int Questions() const {
    int asked = 0;
    for (const CMSGPacket& packet : box.shown) asked += packet.kind == MSG_QUESTION;
    return asked;
  }

  // Writes for bearer 1 with a share sum of 100, which equals that bearer's only share.
  int Write(int kind = 0) { return WriteInvoiceForBearer(1, 100, false, kind, false); }

  qv::test::ScopedEnv computer{"QV_COMPUTERNAME", "PC01"};
  std::vector<KeywordEntry> editionKeywords;
  qv::test::TempDir program;
  qv::ManualClock clock;
  FakePrintDialog dialog;
  FakeHost host;
  double fee = 100;
  double divisor = 1;
  double vat = 0;
  double unbooked = 0;
  bool intoCatalogue = false;
  std::optional<int> endedWith;
};

TEST_F(DocumentWriterTest, AFinalInvoiceBooksWholeCentsBalancesAndIsHandedOverUntilTheHostBooksIt) {
  // 0.29 is booked as "10,0.29EUR", meaning account 10 to the cent. The host takes the file at its
  // second probe, so the wait message is shown twice, "rechnung" stays behind and the billing end
  // becomes the dialog's date.
  fee = 0.29;
  dialog.answer.numberText = "4711";
  EXPECT_EQ(Write(0), 1);

  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_EQ(dialog.requests.at(0).title, "Schlussrechnung");
  EXPECT_EQ(host.posts, (std::vector<FakeHost::Posted>{{1584, 1, 0, true}}));
  EXPECT_EQ(host.probes, 2);  // the host booked during the second round
  EXPECT_NE(host.booked.find("RECHNR=4711\r\n"), std::string::npos);
  EXPECT_NE(host.booked.find("RECHDAT=05.03.2024\r\n"), std::string::npos);
  EXPECT_EQ(host.booked.substr(host.booked.find("\nBUCHUNG=") + 1, 21), "BUCHUNG=10,0.29EUR\r\n_");
  int waits = 0;
  for (const CMSGPacket& packet : status.calls)
    if (std::string_view(packet.text) == "Warte auf Abschluss durch Quovel") ++waits;
  EXPECT_EQ(waits, 2);
  EXPECT_TRUE(Left("rechnung"));
  EXPECT_FALSE(AnyCompanionLeft());
  EXPECT_EQ(GetKopfAbrechnenBis(), kMarch5th2024);
  EXPECT_FALSE(IsDocumentActive());
  EXPECT_EQ(GetCurrentFibuKonten(), nullptr);
  EXPECT_FALSE(endedWith);
}

TEST_F(DocumentWriterTest, TheBillingEndDateIsSetOnceAndOnlyForNumberedFinalOrPartialInvoices) {
  const struct {
    int kind;
    const char* number;
    uint16_t before;
    uint16_t after;
  } cases[] = {
      {0, "4711", 0, kMarch5th2024}, {2, "12", 0, kMarch5th2024}, {0, "", 0, 0},
      {2, "0", 0, 0},                {1, "4711", 0, 0},           {3, "4711", 0, 0},
      {0, "4711", 0xF821, 0xF821},
  };
  // Each case also produces RECHLV, which must be removed again. Only kinds 0 and 2 with a number
  // other than empty or "0" set the date, and only when it was still 0; a preset value is kept.
  intoCatalogue = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " '" << c.number << "'");
    SetKopfAbrechnenBis(c.before);
    dialog.answer.numberText = c.number;
    host.probes = 0;
    EXPECT_EQ(Write(c.kind), 1);
    EXPECT_EQ(GetKopfAbrechnenBis(), c.after);
    EXPECT_FALSE(AnyCompanionLeft());
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(DocumentWriterTest, AnImbalanceWithdrawsTheDocumentWhileKindsFourAndFiveAreNotCompared) {
  fee = 99.99;
  // HONORAR books 99.99, while the printed total adds the unbooked 0.01 and reaches 100.00. The
  // one-cent difference withdraws the document.
  unbooked = 0.01;
  EXPECT_EQ(Write(0), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Rechnungsbetrag 100.00 \x80 ungleich FIBU-Betrag 99.99 \x80"});
  EXPECT_FALSE(AnyCompanionLeft());
  // Every withdrawal shown here ends with this single post: wParam 0 and no bringing to front.
  EXPECT_EQ(host.posts, (std::vector<FakeHost::Posted>{{1584, 0, 0, false}}));
  EXPECT_EQ(GetKopfAbrechnenBis(), 0);

  // Kinds 4 and 5 keep the same mismatch yet succeed, so the error count stays at one.
  for (const int kind : {4, 5}) {
    host.probes = 0;
    EXPECT_EQ(Write(kind), 1) << kind;
  }
  EXPECT_EQ(Errors().size(), 1u);
}

TEST_F(DocumentWriterTest, AnErrorInDruckenWithdrawsTheDocumentAndTheProgramGoesOn) {
  // $v / $d fails inside HONORAR after output has already switched into RECHLV. The error appears
  // as a script-error box with the failing line, the companions are removed, and the header's
  // changed flag stays set.
  divisor = 0;
  intoCatalogue = true;  // the run had gone on into "RECHLV"
  SetKopfGeaendert();
  EXPECT_EQ(Write(0), 0);

  ASSERT_EQ(box.calls.size(), 1u);
  EXPECT_EQ(box.calls[0].helpId, kHelpScriptError);
  EXPECT_EQ(std::string_view(box.calls[0].text), "Position HONORAR: Division durch 0\n\xE4 = $v / $d");
  EXPECT_FALSE(AnyCompanionLeft());
  EXPECT_EQ(host.posts, (std::vector<FakeHost::Posted>{{1584, 0, 0, false}}));
  EXPECT_FALSE(endedWith);
  EXPECT_TRUE(IsKopfGeaendert());
  EXPECT_EQ(GetKopfAbrechnenBis(), 0);
  EXPECT_FALSE(ScriptVariablesExist());
  ClearKopfGeaendert();

  // The next document is written as usual.
  divisor = 1;
  intoCatalogue = false;
  EXPECT_EQ(Write(0), 1);
}

TEST_F(DocumentWriterTest, TheCreditQuestionIsAskedOnlyWithALimitAndNeverForAConfirmation) {
  // A limit of 50.00 against a fee of 100.00 raises the question; reply 1 refuses, so nothing is
  // written or posted.
  Run("UPDATE QVAdresse SET Kreditrahmen = 50 WHERE ID = 50");
  box.reply = 1;  // no
  EXPECT_EQ(Write(0), 0);
  ASSERT_EQ(box.shown.size(), 1u);
  EXPECT_EQ(box.shown[0].kind, MSG_QUESTION);
  EXPECT_EQ(std::string_view(box.shown[0].text),
            "Achtung!\nDer Kostentr\xE4ger Erika Muster hat seinen\nKreditrahmen \xFC" "berschritten. Weiter?");
  EXPECT_FALSE(AnyCompanionLeft());
  EXPECT_EQ(host.posts, std::vector<FakeHost::Posted>{});

  EXPECT_EQ(Write(4), 1);  // an order confirmation is never checked
  EXPECT_EQ(Questions(), 1);

  // Yes, then no booking file (no form "F3" for a plain document): still nothing is posted.
  box.reply = 0;
  // The installation section defines no F3, so kind 6 fails after the question was answered yes.
  // The only post is the one from kind 4.
  EXPECT_EQ(Write(6), 0);
  EXPECT_EQ(Questions(), 2);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Formular F3 nicht definiert"});
  EXPECT_FALSE(AnyCompanionLeft());
  EXPECT_EQ(host.posts.size(), 1u);  // the confirmation's hand-over only

  // VAT and disbursements do not count against the limit.
  fee = 40;
  vat = 30;
  host.probes = 0;
  EXPECT_EQ(Write(0), 1);
  EXPECT_EQ(Questions(), 2);

  // A limit of 0 is treated as none, so even 1000.00 raises no question.
  Run("UPDATE QVAdresse SET Kreditrahmen = 0 WHERE ID = 50");
  fee = 1000;
  host.probes = 0;
  EXPECT_EQ(Write(0), 1);
  EXPECT_EQ(Questions(), 2);
}

TEST_F(DocumentWriterTest, WhenTheHostIsGoneTheDocumentIsNotHandedOverAndTheProgramGoesOn) {
  const std::string unreachable = "Quovel ist nicht erreichbar. Das Dokument wurde nicht \xFC" "bergeben.";
  dialog.answer.numberText = "4711";
  // The host answers the first probe and is gone at the second, without having recorded the
  // document, so the write fails after one post.
  host.goneAtProbe = 2;
  EXPECT_EQ(Write(0), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{unreachable});
  EXPECT_EQ(host.posts, (std::vector<FakeHost::Posted>{{1584, 1, 0, true}}));
  EXPECT_FALSE(AnyCompanionLeft());
  EXPECT_EQ(GetKopfAbrechnenBis(), 0);
  EXPECT_FALSE(endedWith);

  // A post that is not queued, and no host at all, fail the same way; nothing more is posted.
  host.goneAtProbe.reset();
  // Post records the call before returning false, so the refused post still counts. With no host
  // nothing is posted, giving two posts and three identical errors in all.
  host.accepts = false;
  EXPECT_EQ(Write(0), 0);
  SetHostWindow(nullptr);
  EXPECT_EQ(Write(0), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>(3, unreachable));
  EXPECT_EQ(host.posts.size(), 2u);
  EXPECT_FALSE(AnyCompanionLeft());
  EXPECT_EQ(GetKopfAbrechnenBis(), 0);
}

// What the program says when the wait ends otherwise than by a booking: the host's own
// reason for a refusal; for a host that ended, what its record of hand-overs in the office
// database tells (booked, not booked, or nothing when the database cannot say).
TEST_F(DocumentWriterTest, AHostThatRefusesOrEndsIsToldApartByItsReasonAndItsRecord) {
  // Inserts the id into QVUebergabe through the real database connection, the way the host records
  // a hand-over.
  const auto recordIn = [this](const std::string& kennung) {
    ASSERT_TRUE(real->Execute("INSERT INTO QVUebergabe (Kennung) VALUES (?)", {kennung}));
  };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    int result;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
  };
  // Only the first line of the refusal reaches the message. A host that ends at probe 1 after
  // recording counts as booked and raises a warning; one that ends without recording fails the
  // write; with QVUebergabe dropped, the outcome is reported as unknown.
  const Case cases[] = {
      {"refused", [&] { host.refusal = "the office database stays busy\r\nmore"; }, 0,
       {"Quovel konnte das Dokument nicht buchen: the office database stays busy\nDas Dokument wurde nicht \xFC"
        "bergeben."},
       {}},
      {"ended after recording", [&] { host.goneAtProbe = 1, host.record = recordIn; }, 1, {},
       {"Quovel hat das Dokument gebucht und ist seitdem nicht mehr erreichbar."}},
      {"ended before recording", [&] { host.goneAtProbe = 1; }, 0,
       {"Quovel ist nicht erreichbar. Das Dokument wurde nicht \xFC" "bergeben."}, {}},
      {"ended, the record unreadable", [&] { host.goneAtProbe = 1, Run("DROP TABLE QVUebergabe"); }, 0,
       {"Quovel ist nicht mehr erreichbar. Ob das Dokument gebucht wurde, ist nicht bekannt: bitte pr\xFC"
        "fen Sie es in Quovel, bevor Sie es noch einmal schreiben."},
       {}},
  };
  dialog.answer.numberText = "4711";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Probes, shown boxes and the billing end are reset before each case and refusal and record
    // after it. goneAtProbe stays as the last case set it, and the first case runs before any case
    // sets it.
    host.probes = 0;
    c.arrange();
    box.calls.clear();
    SetKopfAbrechnenBis(0);
    EXPECT_EQ(Write(0), c.result);
    EXPECT_EQ(Errors(), c.errors);
    std::vector<std::string> warnings;
    for (const CMSGPacket& packet : box.calls)
      if (packet.kind == MSG_WARNING) warnings.emplace_back(packet.text);
    EXPECT_EQ(warnings, c.warnings);
    EXPECT_EQ(GetKopfAbrechnenBis(), c.result == 1 ? kMarch5th2024 : 0);
    EXPECT_FALSE(AnyCompanionLeft());
    EXPECT_FALSE(Left("abgelehnt"));
    host.refusal.reset();
    host.record = nullptr;
  }
}

TEST_F(DocumentWriterTest, ChosenPrepaymentsCreditedElsewhereAreCountedButNotListedForTheHost) {
  CVzaRecord a;
  a.rechnungId = 31;
  a.forderung = 5000;
  a.ust = 950;
  CVzaRecord b = a;
  b.rechnungId = 32;
  // b is credited elsewhere. Both go into the Vza list, but the hand-over carries only a's amounts
  // (5000 and 950 cents, written as 50.00 and 9.50) and only id 31.
  b.anderweitigAngerechnet = 1;
  dialog.chosen = {a, b};
  EXPECT_EQ(Write(0), 1);
  EXPECT_NE(host.booked.find("__PF_VZA_NETTO=50.00EUR\r\n__PF_VZA_UST=9.50EUR\r\nVZA=31\r\nBUCHUNG="), std::string::npos);
  EXPECT_EQ(GetVzaListe().size(), 2u);
}

TEST_F(DocumentWriterTest, RefusalsBeforeTheRunWriteAndPostNothing) {
  // A cancelled dialog and a bearer of 0 each stop the write before any run.
  dialog.answer.result = 2;  // cancelled
  EXPECT_EQ(Write(0), 0);
  dialog.answer.result = 1;
  dialog.answer.bearer = 0;
  EXPECT_EQ(Write(0), 0);
  dialog.answer.bearer = 1;

  // A leftover companion: "no" stops, "yes" removes it and goes on.
  qv::test::WriteBytes(Exchange("RECHLV"), "alt");
  // A leftover RECHLV raises the question: reply 1 stops and leaves the file, reply 0 removes it
  // and writes.
  box.reply = 1;
  EXPECT_EQ(Write(0), 0);
  EXPECT_TRUE(Left("RECHLV"));
  box.reply = 0;
  EXPECT_EQ(Write(0), 1);
  EXPECT_EQ(box.shown.size(), 2u);
  EXPECT_EQ(std::string_view(box.shown[0].text),
            "Das Schreiben der vorigen Rechnung wurde (noch)\nnicht ordnungsgem\xE4\xDF beendet. Wollen Sie\n"
            "trotzdem fortsetzen");

  // A bearer without a share.
  ASSERT_TRUE(SetKostentraegerAnteil(1, 0));
  EXPECT_EQ(Write(0), 0);
  ASSERT_TRUE(SetKostentraegerAnteil(1, 100));
  EXPECT_EQ(Errors(), std::vector<std::string>{
                          "Der Kostentr\xE4ger hat keinen Anteil am Rechnungsbetrag! Bitte \xE4ndern Sie die Aufteilung!"});

  // Today after 2027 cannot be stored, so a document dated today is refused.
  std::filesystem::remove(Exchange("rechnung"));
  today = {2028, 1, 5};
  // With date 0 the document is dated today, 05.01.2028, which lies past the last storable day.
  dialog.answer.date = 0;
  EXPECT_EQ(Write(0), 0);
  EXPECT_EQ(Errors().back(),
            "Das heutige Datum 05.01.2028 liegt nach dem 31.12.2027 und kann nicht gespeichert werden");
  EXPECT_FALSE(Left("rechnung"));
  EXPECT_EQ(host.posts.size(), 1u);  // only the one booked document
  EXPECT_FALSE(AnyCompanionLeft());
}

TEST_F(DocumentWriterTest, RevenueKindsThatFailToLoadWithdrawTheDocumentWithoutARun) {
  // Rows of the section and of "global" set the groups; other sections are passed over.
  Run("INSERT INTO \"QVErl\xF6sart\" (Kapitel, orbKonto, Buchungstyp) VALUES ('global', '20', 'UST'),"
      " ('Meier', '21', 'UST')");
  // Built directly, the accounts show that the 'global' row sets group 1 and the 'Meier' row
  // leaves group 0.
  const FibuKonten groups(1, 1, true);
  EXPECT_TRUE(groups.IsOk());
  EXPECT_EQ(groups.Konto(20).gruppe, 1);
  EXPECT_EQ(groups.Konto(21).gruppe, 0);

  // The upper-case 'GLOBAL' row is still read: its unknown type XYZ stops the write before any
  // run.
  Run("INSERT INTO \"QVErl\xF6sart\" (Kapitel, orbKonto, Buchungstyp) VALUES ('GLOBAL', '10', 'XYZ')");
  EXPECT_EQ(Write(0), 0);
  EXPECT_EQ(Errors(), std::vector<std::string>{"Fehler in Buchungstyp XYZ"});
  EXPECT_FALSE(Left("rechnung"));
  EXPECT_FALSE(AnyCompanionLeft());
  EXPECT_EQ(host.posts, (std::vector<FakeHost::Posted>{{1584, 0, 0, false}}));
  EXPECT_EQ(GetKopfAbrechnenBis(), 0);
}

TEST_F(DocumentWriterTest, TheVatChoiceOfTheHeaderDecidesTheRateWrittenAndTheWriterNeverAsksForIt) {
  int questions = 0;
  // The callbacks supply the rate 1900, the normal kind and a question that only counts its calls;
  // the count must stay 0.
  SetUstChoice({[] { return 1900; }, [] { return kUstKindNormal; }, [&questions] {
    ++questions;
    return false;
  }});
  for (const int16_t choice : {0, 1}) {
    // Header choice 0 writes rate 0, and choice 1 writes the provider's 1900.
    SetKopfUstArt(choice);
    host.probes = 0;
    EXPECT_EQ(Write(0), 1);
    EXPECT_NE(host.booked.find(choice == 0 ? "\r\nUSTSATZ=0\r\n" : "\r\nUSTSATZ=1900\r\n"), std::string::npos);
  }
  EXPECT_EQ(questions, 0);
  SetUstChoice({});
}

// The preview has no document: RUND_BRUTTO answers false instead of asking for its kind.
TEST_F(DocumentWriterTest, ThePreviewRendersTextAndLeavesNoFile) {
  CString text;
  EXPECT_EQ(RenderAnsatzAnzeige(text), 1);
  EXPECT_EQ(std::string_view(text).substr(0, 9), "Vorschau\n");
  EXPECT_NE(std::string_view(text).find("Honorar"), std::string_view::npos);
  EXPECT_FALSE(Left("rechnung"));
  EXPECT_FALSE(AnyCompanionLeft());
  EXPECT_EQ(host.posts, std::vector<FakeHost::Posted>{});
  EXPECT_EQ(Errors(), std::vector<std::string>{});
  EXPECT_TRUE(fatalTexts.empty());

  divisor = 0;
  // A division by zero in the preview still returns 1, but with empty text and without ending the
  // process.
  EXPECT_EQ(RenderAnsatzAnzeige(text), 1);
  EXPECT_TRUE(text.IsEmpty());
  EXPECT_FALSE(endedWith);
}

// A template that splits as the demo office's does: fees on account 1 and disbursements
// free of VAT on -7 (group 1), the bearer's part from ANTEIL, VAT on the provider's base.
constexpr std::string_view kSplitTemplate =
    "EINTEILUNG\n"
    "POSITION\n"
    "BREITE=20\n"
    "SUM\n"
    "ANFANG=20\n"
    "BREITE=14\n"
    "END\n"
    "POSITION DRUCKEN\n"
    "VARS\n"
    "y = $P(\"HONORAR\") + $P(\"AUSLAGEN\")\n"
    "\xE4 = $P(\"ANTEIL\") + $P(\"UST\")\n"
    "SUM\n"
    "$\xE4[.2]\n"
    "END\n"
    "POSITION HONORAR\n"
    "VARS\n"
    "\xE4 = $v\n"
    "KONTO 1\n"
    "END\n"
    "POSITION AUSLAGEN\n"
    "VARS\n"
    "\xE4 = $a\n"
    "KONTO -7\n"
    "END\n"
    "POSITION ANTEIL\n"
    "VARS\n"
    "\xE4 = $s\n"
    "END\n"
    "POSITION UST\n"
    "VARS\n"
    "\xE4 = $ROUND(($w * $p / 100), 2)\n"
    "KONTO $k\n"
    "END\n";

// Reloads the writer with the split template and binds HONORAR and AUSLAGEN to amounts in cents.
// It defines revenue kinds for accounts 1, -7 and -1, takes the provider's VAT, and books at the
// first probe, so each write ends after one round.
class BearerSplitTest : public DocumentWriterTest {
 protected:
  void SetUp() override {
    DocumentWriterTest::SetUp();
    // The template binds its providers as it is read.
    editionKeywords = {
        {"AUSLAGEN",
         [this](int) {
           SetScriptBetrag('a', disbursements);
           return true;
         }},
        {"HONORAR",
         [this](int) {
           SetScriptBetrag('v', fees);
           return true;
         }},
    };
    FreeRtxFile();
    qv::test::WriteBytes(folder.Path("QVHB1218.RTX"), kSplitTemplate);
    ASSERT_EQ(LoadRtxFileFrom(folder.Path("QVHB1218.RTX")), 0);
    Run("INSERT INTO \"QVErl\xF6sart\" (Kapitel, orbKonto, Buchungstyp) VALUES ('global', '1', 'ERL'),"
        " ('global', '-7', 'AUSF'), ('global', '-1', 'UST')");
    SetKopfUstArt(1);
    SetUstChoice({[] { return 1900; }, [] { return kUstKindNormal; }, {}});
    host.bookAtProbe = 1;
  }
  void TearDown() override {
    SetUstChoice({});
    DocumentWriterTest::TearDown();
  }

  // A final invoice for every bearer, in order; the net amount each booked (its accounts
  // without the VAT), or nothing once a document was refused.
  std::vector<int64_t> WriteSplit(const std::vector<int32_t>& shares) {
    // Bearers get ids 1000 upward with the given shares, and every write receives the 64-bit share
    // sum.
    FreeKostentraeger();
    for (size_t i = 0; i < shares.size(); ++i) SetKostentraeger(static_cast<int>(i) + 1, 1000 + static_cast<int32_t>(i), shares[i]);
    UpdateKostentraegerAnzahl();
    const int64_t sum = SumKostentraegerAnteile();
    std::vector<int64_t> nets;
    for (int bearer = 1; bearer <= static_cast<int>(shares.size()); ++bearer) {
      dialog.answer.bearer = bearer;
      host.probes = 0;
      if (WriteInvoiceForBearer(bearer, sum, false, 0, false) != bearer) return {};
      int64_t net = 0;
      for (size_t at = host.booked.find("\nBUCHUNG="); at != std::string::npos;
           at = host.booked.find("\nBUCHUNG=", at + 1)) {
        // Each line reads "account,amountEUR", with the account starting 9 characters after the
        // newline, and stod stops at "EUR". For example, "10,0.29EUR" gives account 10 and 29
        // cents. Account -1, the VAT, is left out.
        const int account = std::stoi(host.booked.substr(at + 9));
        if (account != -1) net += std::llround(std::stod(host.booked.substr(host.booked.find(',', at) + 1)) * 100);
      }
      nets.push_back(net);
    }
    return nets;
  }

  int64_t fees = 0;           // cents
  int64_t disbursements = 0;  // cents
};

// Adds in 64 bits, so totals of large splits cannot overflow.
int64_t Sum(const std::vector<int64_t>& parts) { return std::accumulate(parts.begin(), parts.end(), int64_t{0}); }

TEST_F(BearerSplitTest, ThirteenHundredBearersAddUpToTheTotalToTheCent) {
  // Shares of 20,000.00 each: their sum needs more than 32 bits.
  const std::vector<int32_t> shares(1300, 2000000);
  for (const int64_t total : {int64_t{1}, int64_t{281911}, int64_t{8888891}}) {
    SCOPED_TRACE(total);
    fees = total;
    const std::vector<int64_t> nets = WriteSplit(shares);
    ASSERT_EQ(nets.size(), shares.size()) << testing::PrintToString(Errors());
    EXPECT_EQ(Sum(nets), total);
    // Every bearer's part is its exact share rounded up or down.
    for (const int64_t net : nets) EXPECT_LE(std::abs(net * 1300 - total), 1300);
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Amounts from 0.01 to 300,000.00 split 3:1, 1:1, 1:3 and in seven equal shares: no document
// is refused (what it prints is what it books) and the documents add up to the total.
TEST_F(BearerSplitTest, EverySplitOfEveryAmountIsWrittenAndAddsUp) {
  std::vector<int64_t> amounts = {1, 2, 3, 7, 99, 281911, 4369834, 26214429, 8888891, 30000000};
  uint32_t seed = 12345;
  while (amounts.size() < 60) {
    // A linear congruential step in uint32_t that wraps at 2^32. Adding 1 to seed % 30000000 keeps
    // each amount between 1 and 30,000,000 cents.
    seed = seed * 1103515245 + 12345;
    amounts.push_back(1 + seed % 30000000);
  }
  const std::vector<std::vector<int32_t>> splits = {{3, 1}, {1, 1}, {1, 3}, std::vector<int32_t>(7, 1)};
  for (const int64_t amount : amounts) {
    for (const auto& shares : splits) {
      SCOPED_TRACE(testing::Message() << amount << " in " << shares.size() << " shares from " << shares[0]);
      fees = amount;
      // Disbursements below 99.73 go to the VAT-free account -7 and must also appear in the sum.
      disbursements = amount % 9973;
      const std::vector<int64_t> nets = WriteSplit(shares);
      ASSERT_EQ(nets.size(), shares.size()) << testing::PrintToString(Errors());
      EXPECT_EQ(Sum(nets), fees + disbursements);
    }
  }
  EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(BearerSplitTest, AnAmountBeyondWhatAnAccountHoldsRefusesTheDocumentSayingSo) {
  // 30,000,000.00 exceeds the 21,474,836.47 an account holds, so the single-bearer write is
  // refused before hand-over and WriteSplit returns an empty list.
  fees = 3000000000;  // 30,000,000.00
  EXPECT_EQ(WriteSplit({1}), std::vector<int64_t>{});
  EXPECT_EQ(Errors(), std::vector<std::string>{"Konto 1: 30000000.00 \x80 ist zu gro\xDF f\xFCr ein Konto der "
                                               "Buchhaltung (h\xF6" "chstens 21474836.47 \x80)"});
  EXPECT_FALSE(AnyCompanionLeft());
  EXPECT_EQ(host.posts, (std::vector<FakeHost::Posted>{{1584, 0, 0, false}}));
}

}  // namespace

}  // namespace document_writer_test
