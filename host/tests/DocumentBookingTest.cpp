#include "host/DocumentBooking.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <regex>
#include <sstream>

#include "host/tests/HostFixture.h"
#include "platform/db/tests/RecordingSession.h"
#include "platform/db/tests/BackEnds.h"

namespace qv {
namespace {

using namespace qv::literals;
using test::QueryText;
namespace fs = std::filesystem;

// The demo office on the back end of the test's parameter.
class DocumentBookingTest : public testing::TestWithParam<test::BackEnd> {
 protected:
  void SetUp() override {
    std::string server;
    if (GetParam() == test::BackEnd::Postgres) {
      QV_REQUIRE_PG_CLUSTER();
      database_ = test::PgCluster::Get()->CreateEmptyDatabase();
      server = test::PgCluster::Get()->ConnectionString(database_);
    }
    test::SetUpDemoOffice(dir_.Path("data"), server);
    fs::create_directory(dir_.Path("program"));
    db_ = Connect();
    ASSERT_TRUE(db_);
  }

  // A new connection to the office database.
  std::unique_ptr<DbSession> Connect() const {
    if (GetParam() == test::BackEnd::Postgres) return test::PgCluster::Get()->Connect(database_);
    return test::OpenSession(dir_.Path("data/office.db"));
  }

  std::string BookingPath() const { return dir_.Path("program/buchung.PC01"); }

  // Hands a document over as a program does: its exchange file, then its booking file.
  void HandOver(const test::Document& document) {
    test::WriteBytes(dir_.Path("program/rechnung.PC01"), rechnung_);
    test::WriteBytes(BookingPath(), test::BookingFileText(document));
  }

  // The hand-over as the host keeps it from booking to release.
  HandedOverDocument& Handed() { return handed_; }

  bool Book() { return BookHandedOverDocument(Handed(), *db_, log_, refusal_); }

  // Hands the document over as a hand-over of its own, books it and gives the id of its
  // invoice.
  std::string BookInvoice(test::Document document) {
    document.kennung = test::NewKennung();
    HandOver(document);
    EXPECT_TRUE(Book()) << logText_.str();
    return QueryText(*db_, "SELECT max(ID) FROM QVRechnung");
  }

  std::string Counts() {
    return QueryText(*db_,
                     "SELECT (SELECT count(*) FROM QVVorgang) || '/' || (SELECT count(*) FROM QVRechnung) || '/' || "
                     "(SELECT count(*) FROM QVBuchung) || '/' || (SELECT count(*) FROM QVRechnung WHERE "
                     "\"#Rechnung#angerechnet_in\" IS NOT NULL)");
  }

  // "kind:amount:booked" of an invoice's bookings, ordered by kind and amount.
  std::string Bookings(const std::string& invoice) {
    std::string text;
    for (const auto& row : test::QueryRows(*db_,
                                           "SELECT \"#Buchungsart\", Betrag, buchen FROM QVBuchung WHERE \"#Rechnung\" "
                                           "= ? ORDER BY \"#Buchungsart\", Betrag",
                                           {invoice}))
      text += (text.empty() ? "" : " ") + row[0] + ":" + row[1] + ":" + row[2];
    return text;
  }

  std::string CreditedInto(int invoice) {
    return QueryText(*db_, "SELECT \"#Rechnung#angerechnet_in\" FROM QVRechnung WHERE ID = ?", {int64_t{invoice}});
  }

  test::TempDir dir_;
  HandedOverDocument handed_{dir_.Path("program"), "PC01", dir_.Path("data")};
  std::string database_;  // on the server
  std::unique_ptr<DbSession> db_;
  std::ostringstream logText_;
  HostLog log_{logText_};
  std::string refusal_;
  // A preview booked here opens on no desktop of whoever runs the tests.
  test::ScopedEnv desktop_{"QV_DESKTOP_OPENER", "/bin/true"};
  const std::string rechnung_ = test::ExchangeLine({"Rechnung", "Nr. 2024010"}) +
                                test::ExchangeLine({"\\b ", "Honorar", "2.100,00"}) +
                                test::ExchangeLine({"Summe", "", "2.524,00", "\\rdblquote Brutto\\rdblquote "});
};

// A final invoice: an open procedure of kind 2, its invoice and its bookings; "buchung"
// stays until the booked document is released.
TEST_P(DocumentBookingTest, FinalInvoiceIsRecordedArchivedAndBuchungDeletedLast) {
  test::Document document;
  document.bookings = {{-8, 7.00}, {-7, 25.00}, {-1, 399.00}, {1, 2000.00}, {2, 100.00}};
  HandOver(document);
  test::WriteBytes(dir_.Path("program/RECHLV.PC01"), test::ExchangeLine({"Pos.", "Grenzstein"}));

  ASSERT_TRUE(Book()) << logText_.str();
  // The booking is visible to another connection while "buchung" is still there.
  EXPECT_EQ(QueryText(*Connect(), "SELECT count(*) FROM QVRechnung"), "3");
  EXPECT_TRUE(fs::exists(BookingPath()));
  ASSERT_TRUE(ReleaseHandedOverDocument(Handed(), log_));
  EXPECT_FALSE(fs::exists(BookingPath()));
  EXPECT_FALSE(ReleaseHandedOverDocument(Handed(), log_));
  EXPECT_NE(logText_.str().find("booked, but it cannot be deleted"), std::string::npos);

  const std::string invoice = QueryText(*db_, "SELECT max(ID) FROM QVRechnung");
  EXPECT_EQ(test::QueryRows(*db_,
                            "SELECT QVRechnung.Nummer, QVRechnung.\"#Auftrag\", Rechnungsansatz, \"#Vorgangsart\", "
                            "Datum, Ende, Korrespondenznr, \"#Adresse\", QVVorgang.\"#Auftrag\", Bemerkung FROM "
                            "QVRechnung JOIN QVVorgang ON QVRechnung.\"#Vorgang\" = QVVorgang.ID WHERE QVRechnung.ID = ?",
                            {invoice}),
            (test::Rows{{"2024010", "1", "1", "2", "30.04.2024", "", "2024010", "1", "1", std::string("Schlußrechnung"_cp)}}));
  // VAT accounts -1 and -8 are booked as kind 3, the others as kind 1; all booked.
  EXPECT_EQ(Bookings(invoice), "1:25:1 1:100:1 1:2000:1 3:7:1 3:399:1");
  EXPECT_EQ(QueryText(*db_, "SELECT sum(Betrag) FROM QVBuchung WHERE \"#Rechnung\" = ?", {invoice}), "2531");

  const std::string archive = dir_.Path("data/dokumente/1/1");
  EXPECT_EQ(test::ReadBytes(archive + "/rechnung"), rechnung_);
  std::string archived = test::ReadBytes(archive + "/rechnung") + test::ReadBytes(archive + "/RECHLV");
  ASSERT_TRUE(archived.ends_with("\r\n"));
  size_t lines = 0;
  for (size_t end; (end = archived.find("\r\n")) != std::string::npos; archived.erase(0, end + 2), ++lines)
    EXPECT_TRUE(std::regex_match(archived.substr(0, end), std::regex(R"(("[^"\r\n]*",){11})"))) << archived;
  EXPECT_EQ(lines, 4u);
  EXPECT_FALSE(fs::exists(archive + "/rechZusammen"));
  EXPECT_NE(logText_.str().find(" booking order 1: "), std::string::npos) << logText_.str();

  // The next document of the order gets a folder of its own.
  BookInvoice(document);
  EXPECT_EQ(test::ReadBytes(dir_.Path("data/dokumente/1/2/rechnung")), rechnung_);
}

// The program leaves a new invoice's number to the office: each gets the next one, in its
// procedure too; a numbered invoice keeps its own.
TEST_P(DocumentBookingTest, AnInvoiceWithoutANumberGetsTheOfficesNext) {
  test::Document unnumbered;
  unnumbered.number = "";
  unnumbered.bookings = {{1, 100.00}};
  test::Document numbered = unnumbered;
  numbered.number = "2024090";
  std::vector<std::string> numbers;
  for (const test::Document* document : {&unnumbered, &unnumbered, &numbered, &unnumbered}) {
    const std::string invoice = BookInvoice(*document);
    ASSERT_TRUE(ReleaseHandedOverDocument(Handed(), log_));
    numbers.push_back(QueryText(*db_,
                                "SELECT Nummer || '/' || Korrespondenznr FROM QVRechnung JOIN QVVorgang ON "
                                "QVRechnung.\"#Vorgang\" = QVVorgang.ID WHERE QVRechnung.ID = ?",
                                {invoice}));
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"2024003/2024003", "2024004/2024004", "2024090/2024090",
                                               "2024091/2024091"}));
  EXPECT_NE(logText_.str().find("Schlu\xC3\x9Frechnung 2024003 recorded as invoice"), std::string::npos)
      << logText_.str();
}

// Only "global" revenue kinds count, in any letter case.
TEST_P(DocumentBookingTest, VatKindComesFromTheGlobalRevenueKind) {
  ASSERT_TRUE(db_->Execute("INSERT INTO \"QVErlösart\" (Kapitel, orbKonto, Buchungstyp) VALUES "
                           "('Bremen', '2', 'UST'), ('GLOBAL', '5', 'nust'), ('global', '6', 'Vust')"_cp));
  test::Document document;
  document.bookings = {{2, 10.00}, {5, 20.00}, {6, 30.00}, {7, 40.00}};
  EXPECT_EQ(Bookings(BookInvoice(document)), "1:10:1 1:40:1 3:20:1 3:30:1");
}

// A partial invoice, then a final invoice that deducts it and the seeded partial invoice.
TEST_P(DocumentBookingTest, PrepaymentsAreCreditedIntoTheFinalInvoice) {
  test::Document partial;
  partial.art = "Abschlagsrechnung";
  partial.number = "2024011";
  partial.abschlagsnummer = 2;
  partial.bookings = {{-1, 190.00}, {1, 1000.00}};
  const std::string partialId = BookInvoice(partial);
  EXPECT_EQ(test::QueryRows(*db_,
                            "SELECT \"#Vorgangsart\", Ende FROM QVVorgang JOIN QVRechnung ON QVRechnung.\"#Vorgang\" "
                            "= QVVorgang.ID WHERE QVRechnung.ID = ?",
                            {partialId}),
            (test::Rows{{"3", ""}}));

  test::Document final;
  final.number = "2024012";
  final.prepayments = {1, std::stoi(partialId)};
  final.bookings = {{-3, -570.00}, {-2, -3000.00}, {-1, 950.00}, {1, 5000.00}};
  const std::string finalId = BookInvoice(final);
  EXPECT_EQ(CreditedInto(1), finalId);
  EXPECT_EQ(CreditedInto(std::stoi(partialId)), finalId);
  EXPECT_EQ(CreditedInto(2), "");
  EXPECT_EQ(Bookings(finalId), "1:-3000:1 1:5000:1 3:-570:1 3:950:1");
}

// LRECH updates the named invoice in place: new data, new claim and VAT bookings, and
// only the prepayments of the new document credited into it.
TEST_P(DocumentBookingTest, ReplacedInvoiceIsUpdatedInPlace) {
  test::Document partial;
  partial.art = "Abschlagsrechnung";
  partial.number = "2024011";
  partial.bookings = {{-1, 95.00}, {1, 500.00}};
  const int partialId = std::stoi(BookInvoice(partial));

  test::Document first;
  first.prepayments = {1};
  first.bookings = {{-1, 190.00}, {1, 1000.00}};
  const std::string invoice = BookInvoice(first);
  ASSERT_TRUE(db_->Execute("INSERT INTO QVBuchung (\"#Rechnung\", \"#Buchungsart\", Betrag, buchen) VALUES (?, 150, "
                           "-100, 1)",
                           {invoice}));
  const std::string vorgaenge = QueryText(*db_, "SELECT count(*) FROM QVVorgang");

  test::Document replacement;
  replacement.replaced = std::stoi(invoice);
  replacement.date = "02.05.2024";
  replacement.prepayments = {partialId};
  replacement.bookings = {{-1, 380.00}, {1, 2000.00}, {2, 12.50}};
  EXPECT_EQ(BookInvoice(replacement), invoice);

  EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVVorgang"), vorgaenge);
  EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVRechnung"), "4");
  EXPECT_EQ(Bookings(invoice), "1:12.5:1 1:2000:1 3:380:1 150:-100:1");
  EXPECT_EQ(CreditedInto(1), "");
  EXPECT_EQ(CreditedInto(partialId), invoice);
  EXPECT_EQ(QueryText(*db_,
                      "SELECT Datum FROM QVVorgang JOIN QVRechnung ON QVRechnung.\"#Vorgang\" = QVVorgang.ID WHERE "
                      "QVRechnung.ID = ?",
                      {invoice}),
            "02.05.2024");
}

TEST_P(DocumentBookingTest, PreviewsAndOtherDocumentsAreArchivedOnly) {
  test::Document preview;
  preview.preview = true;
  preview.bookings = {{1, 100.00}};
  test::Document offer;
  offer.art = "Angebot";
  offer.bookings = {{1, 100.00}};
  test::Document deliveryNote;
  deliveryNote.art = "Lieferschein";
  test::Document confirmation;
  confirmation.art = "Auftragsbestätigung"_cp;
  const std::string before = Counts();
  int folder = 0;
  for (const test::Document& document : {preview, offer, deliveryNote, confirmation}) {
    HandOver(document);
    EXPECT_TRUE(Book()) << document.art << logText_.str();
    EXPECT_TRUE(ReleaseHandedOverDocument(Handed(), log_));
    EXPECT_EQ(test::ReadBytes(dir_.Path("data/dokumente/1/" + std::to_string(++folder) + "/rechnung")), rechnung_);
  }
  EXPECT_EQ(Counts(), before);
}

// A preview is shown to the clerk: the host opens its archived document with the desktop's
// opener (no other document); a desktop that cannot show it leaves the document booked and
// the log names where it lies.
TEST_P(DocumentBookingTest, APreviewIsOpenedWithTheDesktopOrItsPlaceIsLogged) {
  const std::string opened = dir_.Path("opened");
  const std::string opener = dir_.Path("opener");
  test::WriteBytes(opener, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + opened + "\"\n");
  ASSERT_EQ(chmod(opener.c_str(), 0755), 0);
  test::Document preview;
  preview.preview = true;
  preview.bookings = {{1, 100.00}};
  test::Document offer;
  offer.art = "Angebot";
  offer.bookings = {{1, 100.00}};
  {
    test::ScopedEnv desktop("QV_DESKTOP_OPENER", opener);
    for (const test::Document& document : {preview, offer}) {
      HandOver(document);
      ASSERT_TRUE(Book()) << logText_.str();
      ASSERT_TRUE(ReleaseHandedOverDocument(Handed(), log_));
    }
  }
  const std::string first = dir_.Path("data/dokumente/1/1/rechnung");
  EXPECT_EQ(test::ReadBytes(opened), first + "\n");
  EXPECT_NE(logText_.str().find("booking preview " + first + " opened with the desktop"), std::string::npos)
      << logText_.str();

  test::ScopedEnv noDesktop("QV_DESKTOP_OPENER", dir_.Path("no-opener"));
  preview.kennung = test::NewKennung();
  HandOver(preview);
  EXPECT_TRUE(Book()) << logText_.str();
  EXPECT_NE(logText_.str().find("error preview " + dir_.Path("data/dokumente/1/3/rechnung") +
                                " cannot be shown: the desktop has no program for it; it stays there"),
            std::string::npos)
      << logText_.str();
}

// A booking that fails records nothing, archives nothing and keeps "buchung", so the
// program goes on waiting.
TEST_P(DocumentBookingTest, FailedBookingLeavesNoRowsAndKeepsBuchung) {
  struct Case {
    std::string name;
    std::string buchung;
    std::string rechnung;
    std::string reason;  // in the logged error
  };
  test::Document good;
  good.prepayments = {1};
  good.bookings = {{-1, 190.00}, {1, 1000.00}};
  const std::string goodText = test::BookingFileText(good);
  // The good file with a line changed, and its end mark counting it.
  const auto replaced = [&](const std::string& from, const std::string& to) {
    std::string text = test::BookingLines(good);
    return test::WithEndMark(text.replace(text.find(from), from.size(), to));
  };
  test::Document missingPrepayment = good;
  missingPrepayment.prepayments = {1, 999};  // fails after the invoice and its bookings were written
  test::Document missingReplaced = good;
  missingReplaced.replaced = 999;
  test::Document selfCredit = good;
  selfCredit.replaced = 1;
  const std::vector<Case> cases = {
      {"bad BUCHUNG line", replaced("BUCHUNG=1,1000.00EUR", "BUCHUNG=1,1000.00"), rechnung_,
       "BUCHUNG=1,1000.00: not a valid value"},
      {"256-character value", replaced("BUCHUNG=1,1000.00EUR", "BUCHUNG=1," + std::string(244, '0') + "1000.00EUR"),
       rechnung_, "the value of BUCHUNG is longer than 255 characters"},
      {"third decimal", replaced("BUCHUNG=1,1000.00EUR", "BUCHUNG=1,1.005EUR"), rechnung_,
       "BUCHUNG=1,1.005EUR: not a valid value"},
      {"missing key", replaced("RECHDAT=", "RECHDATUM="), rechnung_, "RECHDAT is missing"},
      {"unknown prepayment", test::BookingFileText(missingPrepayment), rechnung_, "VZA=999 names no other invoice"},
      {"unknown replaced invoice", test::BookingFileText(missingReplaced), rechnung_, "LRECH=999 names no invoice"},
      {"invoice credited into itself", test::BookingFileText(selfCredit), rechnung_, "VZA=1 names no other invoice"},
      {"exchange line of 10 fields", goodText, rechnung_ + "\"a\",\"b\",\"c\",\"d\",\"e\",\"f\",\"g\",\"h\",\"i\",\"j\",\r\n",
       "rechnung.PC01: a line is not 11 fields"},
      {"exchange line with LF", goodText, "\"x\"" + std::string(10, ',') + "\n",
       "rechnung.PC01: a line is not 11 fields"},
  };
  const std::string before = Counts();
  for (const Case& c : cases) {
    test::WriteBytes(dir_.Path("program/rechnung.PC01"), c.rechnung);
    test::WriteBytes(BookingPath(), c.buchung);
    logText_.str("");
    EXPECT_FALSE(Book()) << c.name;
    EXPECT_EQ(Counts(), before) << c.name;
    EXPECT_EQ(CreditedInto(1), "") << c.name;
    EXPECT_EQ(test::ReadBytes(BookingPath()), c.buchung) << c.name;
    EXPECT_FALSE(fs::exists(dir_.Path("data/dokumente/1/1"))) << c.name;
    EXPECT_TRUE(!fs::exists(dir_.Path("data/dokumente/.neu")) || fs::is_empty(dir_.Path("data/dokumente/.neu")))
        << c.name;
    EXPECT_NE(logText_.str().find(" error "), std::string::npos) << c.name;
    EXPECT_NE(logText_.str().find(c.reason), std::string::npos) << c.name << ": " << logText_.str();
    EXPECT_NE(refusal_.find(c.reason), std::string::npos) << c.name << ": " << refusal_;
    EXPECT_EQ(logText_.str().find(" booking "), std::string::npos) << c.name;
  }
  fs::remove(BookingPath());
  EXPECT_FALSE(Book());
  EXPECT_NE(logText_.str().find("buchung.PC01 not booked"), std::string::npos);
}

// A database that stays busy through the session's wait is asked again, up to three
// times; then the document is refused with the reason, and the program is told it in
// "abgelehnt" as "buchung" goes.
TEST_P(DocumentBookingTest, ABusyDatabaseIsAskedThreeTimesBeforeTheDocumentIsRefused) {
  test::RecordingSession busy(*db_);
  const auto book = [&] { return BookHandedOverDocument(Handed(), busy, log_, refusal_); };
  const std::string before = Counts();
  HandOver(test::Document{});
  busy.busyBegins = 3;
  EXPECT_FALSE(book());
  EXPECT_EQ(refusal_, "the office database stayed busy: database error: database is locked");
  EXPECT_EQ(Counts(), before);
  EXPECT_FALSE(fs::exists(dir_.Path("data/dokumente/1/1")));
  ASSERT_TRUE(RefuseHandedOverDocument(Handed(), refusal_, log_));
  EXPECT_FALSE(fs::exists(BookingPath()));
  EXPECT_EQ(test::ReadBytes(dir_.Path("program/abgelehnt.PC01")), refusal_ + "\r\n");

  HandOver(test::Document{});
  busy.busyBegins = 2;
  logText_.str("");
  EXPECT_TRUE(book()) << logText_.str();
  EXPECT_NE(Counts(), before);
  EXPECT_NE(logText_.str().find("is busy, attempt 3 of 3"), std::string::npos) << logText_.str();
}

// A Ctrl-Z or a NUL ends the text for some readers of lines: wherever one stands before the
// end mark (in an extra, in a line of its own before the bookings, in a booking), the file
// is refused with its line, and nothing is recorded or archived.
TEST_P(DocumentBookingTest, AFileWhoseLinesEndBeforeItsEndMarkIsRefusedAndRecordsNothing) {
  test::Document document;
  document.bookings = {{-1, 19.00}, {1, 100.00}};
  const std::string lines = test::BookingLines(document);
  struct Place {
    std::string name;
    std::string from;  // text of the good file
    std::string to;    // with "#" for the character
  };
  const std::vector<Place> places = {
      {"in an extra", "PROJEKT=Am Deich 12", "PROJEKT=Am #Deich 12"},
      {"before the bookings", "BUCHUNG=-1,", "#\r\nBUCHUNG=-1,"},
      {"in a booking", "BUCHUNG=1,100.00EUR", "BUCHUNG=1,1#00.00EUR"},
  };
  const std::string before = Counts();
  for (const auto& [character, name] : {std::pair{'\x1A', "a Ctrl-Z"}, std::pair{'\0', "a NUL"}}) {
    for (const Place& place : places) {
      std::string text = lines;
      const size_t at = text.find(place.from);
      ASSERT_NE(at, std::string::npos) << place.from;
      std::string to = place.to;
      to[to.find('#')] = character;
      text.replace(at, place.from.size(), to);
      const auto line = static_cast<unsigned>(std::count(text.begin(), text.begin() + at, '\n') + 1);
      test::WriteBytes(dir_.Path("program/rechnung.PC01"), rechnung_);
      test::WriteBytes(BookingPath(), test::WithEndMark(text));
      EXPECT_FALSE(Book()) << name << " " << place.name;
      EXPECT_EQ(refusal_, Format("line %u holds %s, which ends the file for a reader of its lines: the file is damaged",
                                 line, name))
          << place.name;
      EXPECT_EQ(Counts(), before) << name << " " << place.name;
      EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVUebergabe"), "0") << name << " " << place.name;
    }
  }
  EXPECT_FALSE(fs::exists(dir_.Path("data/dokumente/1")));
}

// The most pairs a template may add, 1,000 with a name and a value of 255 characters each,
// stand in a file the host books with all of its bookings.
TEST_P(DocumentBookingTest, AFileWithTheMostExtrasATemplateMayAddIsBooked) {
  test::Document document;
  document.bookings = {{-1, 19.00}, {1, 100.00}};
  std::string lines = test::BookingLines(document);
  std::string extras;
  for (int pair = 0; pair < 1000; ++pair) {
    std::string name = Format("N%d", pair);
    name.resize(255, 'x');
    extras += name + "=" + std::string(255, 'w') + "\r\n";
  }
  lines.insert(lines.find("__PF_VZA_NETTO"), extras);
  test::WriteBytes(dir_.Path("program/rechnung.PC01"), rechnung_);
  test::WriteBytes(BookingPath(), test::WithEndMark(lines));
  ASSERT_TRUE(Book()) << logText_.str();
  EXPECT_EQ(Bookings(QueryText(*db_, "SELECT max(ID) FROM QVRechnung")), "1:100:1 3:19:1");
}

// The same hand-over handed over again (its id recorded) is not booked twice.
TEST_P(DocumentBookingTest, AHandOverRecordedBeforeIsNotRecordedAgain) {
  const test::Document document;
  HandOver(document);
  ASSERT_TRUE(Book()) << logText_.str();
  const std::string after = Counts();
  HandOver(document);
  EXPECT_TRUE(Book());
  EXPECT_EQ(Counts(), after);
  EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVUebergabe WHERE Kennung = ?", {document.kennung}), "1");
  EXPECT_FALSE(fs::exists(dir_.Path("data/dokumente/1/2")));
  EXPECT_NE(logText_.str().find(" was booked before, nothing recorded"), std::string::npos) << logText_.str();
}

// The template's extras stand before the program's id, which is the line before the end
// mark: an extra that names itself so, the same in three documents, changes nothing.
TEST_P(DocumentBookingTest, TheHostRecordsTheProgramsIdWhateverTheExtrasSay) {
  const std::string forged = "__KENNUNG=" + std::string(32, 'f') + "\r\n";
  std::vector<std::string> ids;
  for (int document = 0; document < 3; ++document) {
    test::Document invoice;
    invoice.bookings = {{1, 100.00}};
    std::string lines = test::BookingLines(invoice);
    lines.insert(lines.find("__PF_VZA_NETTO"), forged);
    test::WriteBytes(dir_.Path("program/rechnung.PC01"), rechnung_);
    test::WriteBytes(BookingPath(), test::WithEndMark(lines));
    ASSERT_TRUE(Book()) << logText_.str();
    ASSERT_TRUE(ReleaseHandedOverDocument(Handed(), log_));
    ids.push_back(invoice.kennung);
  }
  std::vector<std::string> recorded;
  for (const auto& row : test::QueryRows(*db_, "SELECT Kennung FROM QVUebergabe ORDER BY ID")) recorded.push_back(row[0]);
  EXPECT_EQ(recorded, ids);
  EXPECT_EQ(QueryText(*db_, "SELECT count(*) FROM QVRechnung"), "5");  // the demo's two and these three
}

// Only a regular file is read as the booking file, never through a link nor waiting on a
// FIFO, and no more than its limit: each is refused at once with its reason, its refusal
// deletes what lay there (a folder cannot be) and no other file, and the host books the
// next document.
TEST_P(DocumentBookingTest, OnlyARegularBookingFileOfBoundedSizeIsReadAndTheHostGoesOn) {
  const test::Document good;
  const std::string elsewhere = dir_.Path("elsewhere.PC01");
  test::WriteBytes(elsewhere, test::BookingFileText(good));
  std::string large;  // a good file but for its size
  while (large.size() <= kMaxBookingFileBytes) large += "PROJEKT=" + std::string(200, 'x') + "\r\n";
  large += test::BookingLines(good);
  struct Case {
    std::string name;
    std::function<void()> make;
    std::string reason;
    bool deleted;  // by the refusal
  };
  const std::string path = BookingPath();
  const std::vector<Case> cases = {
      {"FIFO", [&] { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); }, path + " is a FIFO, not a regular file", true},
      {"folder", [&] { fs::create_directory(path); }, path + " is a folder, not a regular file", false},
      {"link to a booking file", [&] { fs::create_symlink(elsewhere, path); },
       path + " is a symbolic link, not a regular file", true},
      {"link to a device", [&] { fs::create_symlink("/dev/zero", path); },
       path + " is a symbolic link, not a regular file", true},
      {"more than the limit", [&] { test::WriteBytes(path, test::WithEndMark(large)); },
       path + " has more than 1048576 bytes: it is not read", true},
  };
  const std::string before = Counts();
  for (const Case& c : cases) {
    test::WriteBytes(dir_.Path("program/rechnung.PC01"), rechnung_);
    fs::remove(dir_.Path("program/abgelehnt.PC01"));
    c.make();
    EXPECT_FALSE(Book()) << c.name;
    EXPECT_EQ(refusal_.rfind(c.reason, 0), 0u) << c.name << ": " << refusal_;
    EXPECT_EQ(RefuseHandedOverDocument(Handed(), refusal_, log_), c.deleted) << c.name;
    EXPECT_EQ(fs::exists(fs::symlink_status(path)), !c.deleted) << c.name;
    fs::remove(path);
  }
  EXPECT_EQ(Counts(), before);
  EXPECT_EQ(test::ReadBytes(elsewhere), test::BookingFileText(good));
  EXPECT_FALSE(fs::exists(dir_.Path("data/dokumente/1")));

  HandOver(test::Document{});
  EXPECT_TRUE(Book()) << logText_.str();
  EXPECT_TRUE(ReleaseHandedOverDocument(Handed(), log_));
}

// A file put in place of the booked one before the release (a new file under the name) is
// not the one that was booked: the release leaves it.
TEST_P(DocumentBookingTest, AFilePutInPlaceOfTheBookedOneIsNotDeletedByTheRelease) {
  HandOver(test::Document{});
  ASSERT_TRUE(Book()) << logText_.str();
  const std::string other = test::BookingFileText(test::Document{});
  test::WriteBytes(BookingPath() + ".neu", other);
  fs::rename(BookingPath() + ".neu", BookingPath());
  EXPECT_FALSE(ReleaseHandedOverDocument(Handed(), log_));
  EXPECT_EQ(test::ReadBytes(BookingPath()), other);
  EXPECT_NE(logText_.str().find("buchung.PC01 booked, but it cannot be deleted: another file has been put in its place"),
            std::string::npos)
      << logText_.str();
}

QV_INSTANTIATE_FOR_BACK_ENDS(DocumentBookingTest);

}  // namespace
}  // namespace qv
