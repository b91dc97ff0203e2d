// The statements of the fee-ordinance engine (calculation store, order context, day
// sheets, incidental costs, prepayments and credit limit), written as the engine writes
// them, run through CSqlCursor against the office schema with a few rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "data/SqlCursor.h"
#include "data/tests/CursorTestSupport.h"
#include "platform/runtime/Literal.h"

using namespace qv::literals;

namespace qv {
namespace {

using Rows = std::vector<std::vector<std::string>>;

// A table name with a non-ASCII letter, quoted and converted to code page 1252 like the schema's
// names. The second constant is the day sheet's column that refers to it.
const std::string kTaetigkeitsart(R"("QVTätigkeitsart")"_cp);
const std::string kTaetigkeitsartRef(R"("#Tätigkeitsart")"_cp);

// Two orders: B-24/01 with the rows 10 (no section), 12 (section 1) and 11 (section 2),
// and B-24/02 (row 20), each with calculations, day sheets, incidental costs, processes,
// invoices and bookings; rows the statements must leave out are marked.
const std::string_view kOffice[] = {
    "INSERT INTO QVFirma (ID, Kurzname) VALUES (1, 'Vermessung Nord'), (2, 'Vermessung Ost')",
    R"(INSERT INTO QVAuftragsart (ID, "#Firma") VALUES (7, 2))",
    R"(INSERT INTO QVAuftrag (ID, Nummer, Objekt, Lage, "Gebäudewert", Bodenwert, gesperrt_seit, Abschnitt,
         Abschnittname, Festpreis, "#Auftragsart", "#Firma")
       VALUES (10, 'B-24/01', 'Wohnhaus', 'Am Deich 3', 123456.78, 5000, '2024-05-01', NULL, 'Haupt', 1500, 7, 1),
              (11, 'B-24/01', 'Wohnhaus', 'Am Deich 3', 0, 0, NULL, 2, 'Garage', NULL, 7, 1),
              (12, 'B-24/01', 'Wohnhaus', 'Am Deich 3', 0, 0, NULL, 1, 'Teilung', NULL, 7, 1),
              (20, 'B-24/02', 'Lager', 'Hafen 1', 0, 0, NULL, NULL, 'Haupt', NULL, 7, NULL))"_cp,
    "INSERT INTO QVGemarkung (ID, entfernung) VALUES (1, 300), (2, 1250), (3, 9000)",
    R"(INSERT INTO QVAuftragGemarkung ("#Auftrag", "#Gemarkung") VALUES (10, 1), (10, 2), (20, 3))",
    "INSERT INTO QVAdresse (ID, Kurzname, Kreditrahmen) VALUES (50, 'Meier', 5000), (51, 'Schulz', NULL)",
    R"(INSERT INTO QVVorgang (ID, "#Auftrag", "#Vorgangsart", Datum, Ende, Frist, Korrespondenznr, "#Adresse",
         "#Dokument", _Erzeugt, Bemerkung)
       VALUES (100, 10, 1, '2024-03-01', NULL, '2024-06-30', 0, 50, NULL, '2024-03-01 09:15:00', 'angelegt'),
              (101, 10, 3, '2024-04-01', '2024-04-15', NULL, 5001, 50, 900, NULL, 'Teilrechnung'),
              (102, 11, 2, '2024-05-02', NULL, NULL, 5002, 50, NULL, NULL, NULL),
              (103, 10, 5, '2024-05-10', '2024-05-11', NULL, 5003, 50, NULL, NULL, NULL),
              (104, 20, 3, '2024-05-20', '2024-05-21', NULL, 5004, 51, NULL, NULL, NULL))",
    R"(INSERT INTO QVRechnung (ID, Nummer, "#Vorgang", "#Auftrag", Rechnungsansatz, "#Rechnung#angerechnet_in")
       VALUES (200, 5001, 101, 10, 1, NULL), (201, 5002, 102, 11, 1, 200), (202, 5003, 103, 10, 1, NULL),
              (203, 5004, 104, 20, 1, NULL))",
    R"(INSERT INTO QVBuchung ("#Rechnung", "#Buchungsart", Betrag)
       VALUES (200, 1, 1000), (200, 3, 190), (200, -1, -500), (200, 110, -90),
              (201, 2, 200), (201, 203, 38), (201, 101, -50), (201, 103, -9.5),
              (202, 1, 300), (203, 1, 700))",
    "INSERT INTO QVParameter (Name, Wert) VALUES ('Umsatzsteuer', '1900'), ('Datenversion', '143')",
    "INSERT INTO QVMitarbeitergruppe (ID, Kurzname, Name) VALUES (1, 'VI', 'Ingenieur'), (2, 'MT', 'Messtrupp')",
    R"(INSERT INTO QVMitarbeiter (ID, "#Mitarbeitergruppe") VALUES (30, 1), (31, 2))",
    R"(INSERT INTO "QVTätigkeitsart" (ID, Kurzname, Name, auftragsbezogen, aussen, SperreIgnorieren, besonders)
       VALUES (1, 'AM', 'Aufmessung', 1, 1, 0, 0), (2, 'IN', 'Innendienst', 1, 0, 1, 0),
              (3, 'NA', 'Nachtarbeit', 1, 1, 0, 1))"_cp,
    // Left out by the order filter: billed (4.4.), after the period (1.5.), another order.
    R"(INSERT INTO QVTagezeile ("#Auftrag", Datum, abgerechnet, "#Mitarbeiter", "Soll#Dauer", "#Tätigkeitsart",
         "#Mitarbeitergruppe#abrechnen_als")
       VALUES (10, '2024-04-02', 0, 30, 2.5, 1, NULL), (12, '2024-04-03', 0, 31, 1.25, 2, 1),
              (11, '2024-04-30', 0, 31, 3, 3, NULL), (10, '2024-04-04', 1, 30, 8, 1, NULL),
              (10, '2024-05-01', 0, 30, 4, 1, NULL), (20, '2024-04-02', 0, 30, 6, 1, NULL))"_cp,
    R"(INSERT INTO QVNebenkostengruppe (ID, Name, Positionsnr_Rechnung, "#Abrechnungsart")
       VALUES (5, 'Kopien', '9.1', 1))",
    R"(INSERT INTO QVNebenkostenart (ID, "#Abrechnungsart", "#Nebenkostengruppe", Name, Positionsnr_Rechnung)
       VALUES (1, 1, 5, 'Kopie A4', '9.1.1'), (2, 0, NULL, 'Katasterauszug', '9.2'))",
    // Left out: billed, another order.
    R"(INSERT INTO QVNebenkosten ("#Auftrag", Datum, abgerechnet, "#Nebenkostenart", "#Abrechnungsart", Anzahl,
         Betrag, Text)
       VALUES (10, '2024-04-05', 0, 1, 1, 12, 6, NULL), (11, '2024-04-06', 0, 2, 0, 1, 25.5, NULL),
              (12, '2024-04-07', 0, 256, 2, 1, 10, 'Lichtpausen A0'), (10, '2024-04-08', 1, 2, 0, 1, 99, NULL),
              (20, '2024-04-05', 0, 1, 1, 1, 1, NULL))",
    R"(INSERT INTO QVRechnungsansatz (ID, typ, Ansatznr, lfdNummer, "#Auftrag", Ansatzname, Daten)
       VALUES (1, 0, 1, 0, 10, 'Haupt', '0x01'), (2, 9, 1, 2, 10, 'Haupt', '0x92'), (3, 9, 1, 1, 10, 'Haupt', '0x91'),
              (4, 0, 2, 0, 10, 'Zweit', '0x02'), (5, 0, 1, 0, 20, 'Lager', '0x03'))",
};

// Runs once per back end. SetUp fills the office rows, and TearDown checks every statement the
// tests sent through the recording session.
class EngineStatementsTest : public test::BackEndCursorTest {
 protected:
  void SetUp() override {
    BackEndCursorTest::SetUp();
    // When the back end is unavailable the test is already skipped and no session exists, so
    // nothing may be inserted.
    if (IsSkipped()) return;
    // Inserts go through the real session, bypassing the recording, so the quoted literals in
    // kOffice do not trip the check in TearDown.
    for (const std::string_view sql : kOffice) ASSERT_TRUE(real->Execute(sql)) << real->Errors().front().message;
    // The ids given above move the server's counters on.
    if (GetParam() == test::BackEnd::Postgres) {
      // Without this, a generated id could land on one of the explicit ids 1 to 5. The save test
      // expects new ids above 5.
      ASSERT_TRUE(real->Execute("SELECT qv_sync_ids()"));
    }
  }

  // Every statement that reached the session binds its values: none holds a quoted literal.
  void TearDown() override {
    // Null when SetUp returned early for a skipped back end.
    if (recording) {
      // A quote anywhere means a value was inlined instead of bound. The apostrophe in the save
      // test's name would show up here if it were.
      for (const std::string& sql : recording->statements) EXPECT_EQ(sql.find('\''), std::string::npos) << sql;
    }
    // No error reached the box sink during the test.
    EXPECT_TRUE(Errors().empty());
    BackEndCursorTest::TearDown();
  }
};

// The rows of the cursor's result, columns 1 to `columns`.
Rows ReadRows(CSqlCursor& cursor, int columns) {
  // Stops at the first result other than SQL_OK, so an error and the end of the rows look the
  // same; a failing query shows up as missing rows. Columns are numbered from 1.
  Rows rows;
  while (cursor.MoveNext() == SQL_OK) {
    std::vector<std::string>& row = rows.emplace_back();
    for (int c = 1; c <= columns; ++c) row.emplace_back(std::string_view(cursor.GetColumnText(c)));
  }
  return rows;
}

// The condition on rows of the order's sections and a period, with the alias of the
// table: "<alias>."#Auftrag" in (...) AND <alias>.Datum >= ? AND <alias>.Datum < ? AND
// abgerechnet = 0", the end bound being the day after the period.
std::string OrderFilter(const std::string& alias, std::span<const LONG> ids, DbDate from, DbDate dayAfter,
                        DbParams& params) {
  // InCondition adds the ids to params first, then the two dates follow, in the order of their
  // placeholders. With no ids, as for "day sheets of no section", the condition matches no rows.
  std::string condition = CSqlCursor::InCondition(alias + R"(."#Auftrag")", ids, params);
  // The end bound is exclusive. A row dated on the day after the period is left out, as is the
  // billed row.
  condition += " AND " + alias + ".Datum >= ? AND " + alias + ".Datum < ? AND abgerechnet = 0";
  params.push_back(from);
  params.push_back(dayAfter);
  return condition;
}

TEST_P(EngineStatementsTest, QueriesReturnTheirRows) {
  const std::vector<LONG> order{10, 12, 11};
  const DbDate april1{2024, 4, 1}, may1{2024, 5, 1};
  // Each list collects the values of one condition, since OrderFilter and InCondition append to
  // the list they are given.
  DbParams daySheet, noSection, costs, prepayments, prepaymentsReplacing;
  const std::string daySheetFilter = OrderFilter("QVTagezeile", order, april1, may1, daySheet);
  const std::string noSectionFilter = OrderFilter("QVTagezeile", {}, april1, may1, noSection);
  const std::string costFilter = OrderFilter("QVNebenkosten", order, april1, may1, costs);
  std::string prepaymentCondition = CSqlCursor::InCondition("QVAuftrag.ID", order, prepayments);
  prepaymentCondition +=
      R"( AND (QVVorgang."#Vorgangsart" = ? OR QVVorgang."#Vorgangsart" = ?) AND QVVorgang."#Adresse" = ?)"
      R"( AND QVVorgang.Korrespondenznr != ?)"
      R"( GROUP BY QVVorgang.ID, QVVorgang."#Vorgangsart", QVVorgang.Datum, QVVorgang.Ende, QVBuchung."#Rechnung",)"
      R"( QVRechnung.Nummer, QVAuftrag.Abschnitt, QVRechnung."#Rechnung#angerechnet_in")"
      R"( HAVING NOT ABS(SUM(CASE WHEN "#Buchungsart" = -1 THEN 0 ELSE Betrag END)) < 0.005)";
  // Copied before the last four values, so both lists share the order ids and differ only in the
  // excluded correspondence number.
  prepaymentsReplacing = prepayments;
  // Process kinds 2 or 3, address 50, and a correspondence number to exclude. 9999 matches none,
  // while 5002 drops process 102.
  for (const int64_t value : {2, 3, 50, 9999}) prepayments.emplace_back(value);
  for (const int64_t value : {2, 3, 50, 5002}) prepaymentsReplacing.emplace_back(value);

  const std::string daySheetJoin =
      R"(QVTagezeile INNER JOIN QVMitarbeiter ON QVTagezeile."#Mitarbeiter" = QVMitarbeiter.ID INNER JOIN )" +
      kTaetigkeitsart + " ON QVTagezeile." + kTaetigkeitsartRef + " = " + kTaetigkeitsart + ".ID";
  const std::string prepaymentJoin =
      R"(QVRechnung INNER JOIN QVBuchung ON QVRechnung.ID = QVBuchung."#Rechnung")"
      R"( INNER JOIN QVVorgang ON QVRechnung."#Vorgang" = QVVorgang.ID)"
      R"( INNER JOIN QVAuftrag ON QVRechnung."#Auftrag" = QVAuftrag.ID)";
  const std::string creditJoin =
      R"(QVRechnung INNER JOIN QVBuchung ON QVRechnung.ID = QVBuchung."#Rechnung")"
      R"( INNER JOIN QVVorgang ON QVRechnung."#Vorgang" = QVVorgang.ID)"
      R"( INNER JOIN QVAdresse ON QVVorgang."#Adresse" = QVAdresse.ID)";
  const std::string creditCondition =
      R"(QVVorgang.Ende IS NOT NULL AND QVVorgang."#Vorgangsart" != ? AND QVVorgang.Korrespondenznr != ?)"
      R"( AND QVVorgang."#Adresse" = ?)";

  // Each entry is one Select: table or join, column list, condition, bound values, ORDER BY text
  // and the expected rows as text.
  const struct {
    const char* what;
    std::string table, columns, condition;
    DbParams params;
    std::string order;  // rows in this order; without one, in any order
    Rows rows;
  } queries[] = {
      // Calculation store: one calculation, all of an order, the headers of an order.
      {"calculation", "QVRechnungsansatz", "ID, typ, lfdNummer, Ansatzname, Daten",
       R"("#Auftrag" = ? AND Ansatznr = ?)", {10, 1}, "Ansatznr, typ, lfdnummer",
       {{"1", "0", "0", "Haupt", "0x01"}, {"3", "9", "1", "Haupt", "0x91"}, {"2", "9", "2", "Haupt", "0x92"}}},
      {"calculations of the order", "QVRechnungsansatz", "ID", R"("#Auftrag" = ?)", {10}, "Ansatznr, typ, lfdnummer",
       {{"1"}, {"3"}, {"2"}, {"4"}}},
      {"calculation headers", "QVRechnungsansatz", "Ansatznr, Daten", R"(Typ = ? AND "#Auftrag" = ?)", {0, 10},
       "Ansatznr", {{"1", "0x01"}, {"2", "0x02"}}},
      // Order context: the order's rows, the largest distance, the firm on the order or
      // on its type, a process of the order.
      {"order rows", "QVAuftrag",
       R"(QVAuftrag.ID, QVAuftrag.Nummer, QVAuftrag.Objekt, QVAuftrag.Lage, )" +
           std::string(R"(QVAuftrag."Gebäudewert",)"_cp) +
           R"( QVAuftrag.Bodenwert, QVAuftrag.gesperrt_seit, QVAuftrag.Abschnitt, QVAuftrag.Festpreis,)"
           R"( QVAuftrag.Abschnittname, QVAuftrag."#Auftragsart")",
       "Nummer = ?", {"B-24/01"}, "Abschnitt",
       {{"10", "B-24/01", "Wohnhaus", "Am Deich 3", "123456.78", "5000", "01.05.2024", "", "1500", "Haupt", "7"},
        {"12", "B-24/01", "Wohnhaus", "Am Deich 3", "0", "0", "", "1", "", "Teilung", "7"},
        {"11", "B-24/01", "Wohnhaus", "Am Deich 3", "0", "0", "", "2", "", "Garage", "7"}}},
      {"largest distance", R"(QVAuftragGemarkung JOIN QVGemarkung ON QVAuftragGemarkung."#Gemarkung" = QVGemarkung.ID)",
       "max(entfernung)", R"("#Auftrag" = ?)", {10}, "", {{"1250"}}},
      {"firm of the order", R"(QVAuftrag INNER JOIN QVFirma ON QVAuftrag."#Firma" = QVFirma.ID)",
       R"(QVAuftrag.ID, QVAuftrag."#Firma", QVFirma.Kurzname)", "QVAuftrag.ID = ?", {10}, "",
       {{"10", "1", "Vermessung Nord"}}},
      {"firm of the order type", R"(QVAuftragsart INNER JOIN QVFirma ON QVAuftragsart."#Firma" = QVFirma.ID)",
       R"(QVAuftragsart.ID, QVAuftragsart."#Firma", QVFirma.Kurzname)", "QVAuftragsart.ID = ?", {7}, "",
       {{"7", "2", "Vermessung Ost"}}},
      {"process", "QVVorgang",
       R"(ID, "#Auftrag", "#Vorgangsart", Datum, Ende, Frist, Korrespondenznr, "#Adresse", "#Dokument", _Erzeugt,)"
       R"( Bemerkung)",
       R"("#Auftrag" = ? AND "#Vorgangsart" = ?)", {10, 1}, "",
       {{"100", "10", "1", "01.03.2024", "", "30.06.2024", "0", "50", "", "01.03.2024 09:15:00", "angelegt"}}},
      // Time billing: data version, office groups, activities, day sheets of both versions.
      {"data version", "QVParameter", "Wert", "Name = ?", {"Datenversion"}, "", {{"143"}}},
      {"office groups", "QVMitarbeitergruppe", "ID, Kurzname, Name", "", {}, "ID",
       {{"1", "VI", "Ingenieur"}, {"2", "MT", "Messtrupp"}}},
      {"activities", kTaetigkeitsart, "ID, Kurzname, Name, auftragsbezogen, aussen, SperreIgnorieren, besonders", "",
       {}, "ID",
       {{"1", "AM", "Aufmessung", "1", "1", "0", "0"},
        {"2", "IN", "Innendienst", "1", "0", "1", "0"},
        {"3", "NA", "Nachtarbeit", "1", "1", "0", "1"}}},
      {"day sheets", daySheetJoin,
       R"(Datum, "#Mitarbeiter", "Soll#Dauer",)"
       R"( COALESCE("#Mitarbeitergruppe#abrechnen_als", QVMitarbeiter."#Mitarbeitergruppe") "#Mitarbeitergruppe",)"
       " aussen, besonders, " + kTaetigkeitsartRef,
       daySheetFilter, daySheet, "",
       {{"02.04.2024", "30", "2.5", "1", "1", "0", "1"},
        {"03.04.2024", "31", "1.25", "1", "0", "0", "2"},
        {"30.04.2024", "31", "3", "2", "1", "1", "3"}}},
      {"day sheets before version 143", daySheetJoin,
       R"(Datum, "#Mitarbeiter", "Soll#Dauer", QVMitarbeiter."#Mitarbeitergruppe", aussen, besonders, )" +
           kTaetigkeitsartRef,
       daySheetFilter, daySheet, "",
       {{"02.04.2024", "30", "2.5", "1", "1", "0", "1"},
        {"03.04.2024", "31", "1.25", "2", "0", "0", "2"},
        {"30.04.2024", "31", "3", "2", "1", "1", "3"}}},
      {"day sheets of no section", daySheetJoin, "Datum", noSectionFilter, noSection, "", {}},
      // Incidental costs: kind, free text and group.
      {"incidental costs",
       R"(QVNebenkosten INNER JOIN QVNebenkostenart ON QVNebenkosten."#Nebenkostenart" = QVNebenkostenart.ID)"
       R"( LEFT OUTER JOIN QVNebenkostengruppe ON QVNebenkostenart."#Nebenkostengruppe" = QVNebenkostengruppe.ID)",
       R"(QVNebenkosten."#Nebenkostenart", QVNebenkosten."#Abrechnungsart", QVNebenkosten.Anzahl,)"
       R"( QVNebenkosten.Betrag, QVNebenkosten.Text, QVNebenkostenart."#Abrechnungsart",)"
       R"( QVNebenkostenart."#Nebenkostengruppe", QVNebenkostenart.Name, QVNebenkostenart.Positionsnr_Rechnung,)"
       R"( QVNebenkostengruppe.Name, QVNebenkostengruppe.Positionsnr_Rechnung, QVNebenkostengruppe."#Abrechnungsart")",
       costFilter, costs, "",
       {{"1", "1", "12", "6", "", "1", "5", "Kopie A4", "9.1.1", "Kopien", "9.1", "1"},
        {"2", "0", "1", "25.5", "", "0", "", "Katasterauszug", "9.2", "", "", ""},
        {"256", "2", "1", "10", "Lichtpausen A0", "", "", "Freitext", "", "", "", ""}}},
      // Prepayments of the bearer: the partial invoice and the prepayment credited into
      // it; the invoice being replaced is left out.
      {"prepayments", prepaymentJoin,
       R"(QVVorgang.ID, QVVorgang."#Vorgangsart", QVVorgang.Datum, QVVorgang.Ende, QVBuchung."#Rechnung",)"
       R"( QVRechnung.Nummer, QVAuftrag.Abschnitt,)"
       R"( SUM(CASE WHEN "#Buchungsart" IN (1, 2, 201, 202) THEN QVBuchung.Betrag ELSE 0 END) ford,)"
       R"( SUM(CASE WHEN "#Buchungsart" = -1 OR "#Buchungsart" / 100 = 1 THEN QVBuchung.Betrag ELSE 0 END) zahl,)"
       R"( SUM(CASE WHEN "#Buchungsart" IN (3, 203) THEN QVBuchung.Betrag ELSE 0 END) ust,)"
       R"( SUM(CASE WHEN "#Buchungsart" IN (101, 102) THEN QVBuchung.Betrag ELSE 0 END) vzaAnrech,)"
       R"( SUM(CASE WHEN "#Buchungsart" = 103 THEN QVBuchung.Betrag ELSE 0 END) vzaUst,)"
       R"( QVRechnung."#Rechnung#angerechnet_in")",
       prepaymentCondition, prepayments, "",
       {{"101", "3", "01.04.2024", "15.04.2024", "200", "5001", "", "1000", "-590", "190", "0", "0", ""},
        {"102", "2", "02.05.2024", "", "201", "5002", "2", "200", "-59.5", "38", "-50", "-9.5", "200"}}},
      {"prepayments replacing 5002", prepaymentJoin, "QVVorgang.ID", prepaymentCondition, prepaymentsReplacing, "",
       {{"101"}}},
      // Credit: the bookings of the bearer's finished processes, and the limit.
      {"open bookings", creditJoin, "SUM(QVBuchung.Betrag) AS betrag", creditCondition, {5, 9999, 50}, "",
       {{"600"}}},
      {"open bookings without the invoice", creditJoin, "SUM(QVBuchung.Betrag) AS betrag", creditCondition,
       {5, 5001, 50}, "", {{""}}},
      {"credit limit", "QVAdresse", "Kreditrahmen", "ID = ?", {50}, "", {{"5000"}}},
  };

  // The column count comes from the first expected row, or 1 when none is expected. Queries
  // without an ORDER BY have both sides sorted, so row order does not matter.
  for (const auto& q : queries) {
    CSqlCursor cursor(q.table);
    ASSERT_TRUE(cursor.Select(q.columns, q.condition, q.params, q.order)) << q.what;
    Rows rows = ReadRows(cursor, q.rows.empty() ? 1 : static_cast<int>(q.rows.front().size()));
    Rows expected = q.rows;
    if (q.order.empty()) {
      std::sort(rows.begin(), rows.end());
      std::sort(expected.begin(), expected.end());
    }
    EXPECT_EQ(rows, expected) << q.what;
  }
}

// Saves a header and a block for order 11 with a name holding an apostrophe and a percent sign,
// which must round-trip as bound values. It then updates the block, deletes the header and reads
// back what remains.
TEST_P(EngineStatementsTest, CalculationsAreSavedAndDeletedAndTheFixedPriceUpdated) {
  CSqlCursor store("QVRechnungsansatz", "ID");
  const std::string insert =
      R"(INSERT INTO QVRechnungsansatz (typ, Ansatznr, lfdNummer, "#Auftrag", Ansatzname, Daten))"
      " VALUES (?, ?, ?, ?, ?, ?)";
  const std::string name = "Meier's 50%";
  const int64_t header = store.InsertReturningId(insert, {0, 3, 0, 11, name, "0x00"});
  const int64_t block = store.InsertReturningId(insert, {9, 3, 1, 11, name, "0x09"});
  // New ids lie above the five inserted calculation rows and increase with each insert.
  EXPECT_GT(header, 5);
  EXPECT_GT(block, header);

  EXPECT_TRUE(store.Execute(R"(UPDATE QVRechnungsansatz SET typ = ?, Ansatznr = ?, lfdNummer = ?, "#Auftrag" = ?,)"
                            " Ansatzname = ?, Daten = ? WHERE ID = ?",
                            {9, 3, 2, 11, name, "0x92", block}));
  EXPECT_TRUE(store.DeleteById(header));
  ASSERT_TRUE(store.Select("ID, typ, lfdNummer, Ansatzname, Daten", R"("#Auftrag" = ? AND Ansatznr = ?)", {11, 3},
                           "Ansatznr, typ, lfdnummer"));
  EXPECT_EQ(ReadRows(store, 5), (Rows{{std::to_string(block), "9", "2", name, "0x92"}}));

  // Deleting a calculation leaves the other calculations of the order.
  EXPECT_TRUE(store.DeleteWhere(R"("#Auftrag" = ? AND Ansatznr = ?)", {10, 1}));
  ASSERT_TRUE(store.Select("ID", {}, {}, "ID"));
  EXPECT_EQ(ReadRows(store, 1), (Rows{{"4"}, {"5"}, {std::to_string(block)}}));

  CSqlCursor order("QVAuftrag", "ID");
  // DbDecimal{123450} reads back as 1234.5, so the value holds hundredths and the trailing zero is
  // dropped.
  EXPECT_TRUE(order.Execute("UPDATE QVAuftrag SET Festpreis = ? WHERE ID = ?", {DbDecimal{123450}, 10}));
  ASSERT_TRUE(order.SelectById("Festpreis", 10));
  EXPECT_EQ(order.GetColumnText(1), "1234.5");
}

QV_INSTANTIATE_FOR_BACK_ENDS(EngineStatementsTest);

}  // namespace
}  // namespace qv
