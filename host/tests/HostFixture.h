#pragma once
// Test fixtures of the host: a demo office in a temporary folder, and booking and
// exchange files written as a program writes them when it hands over a document.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/Setup.h"
#include "platform/db/tests/TestDatabase.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Literal.h"

namespace qv::test {

using namespace qv::literals;

// A hold that outlasts every test: the booking stays held, "buchung" with it, until the
// test writes "release" to the host, however slowly a loaded machine runs the test.
inline constexpr char kHoldUntilReleased[] = "600000";

// A hand-over id not given before in this process.
inline std::string NewKennung() {
  static int issued = 0;
  return Format("%032x", ++issued);
}

// A document as the booking file describes it; the defaults are a final invoice of
// bearer 1 on order 1001 (id 1) of the demo office.
struct Document {
  std::string art = std::string("Schlußrechnung"_cp);
  int order = 1;
  int address = 1;
  std::string number = "2024010";  // empty: a document without a number
  int replaced = 0;                // LRECH
  bool preview = false;
  int abschlagsnummer = 0;  // written for a partial invoice
  std::string date = "30.04.2024";
  std::vector<int> prepayments;                    // VZA
  std::vector<std::pair<int, double>> bookings;  // BUCHUNG: account, euro
  std::string kennung = NewKennung();             // __KENNUNG
};

// The booking file's lines in the order and formats in which a program writes them,
// without the end mark.
inline std::string BookingLines(const Document& d) {
  std::vector<std::string> lines = {
      "KO=HB,18.12.18", "EURO_BUCHUNG=J", "__koformat=%.V,%2N", "ART=" + d.art, std::string("ÖRF=N"_cp),
      "FORMULAR=RECHNUNG", Format("AUFTRAG=%ld", d.order), Format("ADRESSE=%ld", d.address), "ABSCHNITT=0",
      "ABSCHNITTBIS=2", "ANTEIL_ZAEHLER=100", "ANTEIL_NENNER=100", "ANTEILIGE_ANTEILE=0.00", "RECHNR=" + d.number};
  if (!d.number.empty() && d.replaced != 0) lines.push_back(Format("LRECH=%ld", d.replaced));
  for (const std::string& line :
       {std::string("ANSATZ=1"), std::string("RECHNUNGSANLAGE=0"), std::string("ABRECHVON=01.01.2000"),
        "ABRECHBIS=" + d.date, "RECHDAT=" + d.date, std::string("UST_ALT=N"), std::string("USTSATZ=1900"),
        std::string("IST_VZA_NETTO=J"), std::string("EURO=J"), std::string(d.preview ? "VORANSICHT=J" : "VORANSICHT=N"),
        std::string("ADR_ZWISCHEN=N")})
    lines.push_back(line);
  if (d.abschlagsnummer != 0) lines.push_back(Format("ABSCHLAGSNUMMER=%d", d.abschlagsnummer));
  lines.push_back("PROJEKT=Am Deich 12");  // an extra of the template
  lines.push_back("__PF_VZA_NETTO=0.00EUR");
  lines.push_back("__PF_VZA_UST=0.00EUR");
  for (const int invoice : d.prepayments) lines.push_back(Format("VZA=%ld", invoice));
  for (const auto& [account, euro] : d.bookings) lines.push_back(Format("BUCHUNG=%d,%.02lfEUR", account, euro));
  lines.push_back("__KENNUNG=" + d.kennung);
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The lines with the end mark that counts them.
inline std::string WithEndMark(const std::string& lines) {
  return lines + Format("__ENDE=%u\r\n", static_cast<unsigned>(lines.size()));
}

// The booking file as a program writes it.
inline std::string BookingFileText(const Document& d) { return WithEndMark(BookingLines(d)); }

// One line of an exchange file: 11 fields written as "text",.
inline std::string ExchangeLine(std::vector<std::string> fields) {
  fields.resize(11);
  std::string line;
  for (const std::string& field : fields) line += "\"" + field + "\",";
  return line + "\r\n";
}

// A demo office with its data folder, set up as "quovel setup --demo" does; with a
// connection string its database is that empty one on a server ("--postgres").
inline void SetUpDemoOffice(const std::string& dataFolder, const std::string& postgres = {}) {
  std::string schema = QV_OFFICE_SCHEMA;
  if (!postgres.empty()) schema.replace(schema.size() - 4, 4, ".pg.sql");
  std::string error;
  ASSERT_TRUE(SetupOffice({dataFolder, schema, QV_DEMO_SCRIPT, postgres}, error)) << error;
}

using Rows = std::vector<std::vector<std::string>>;

inline Rows QueryRows(DbSession& db, const std::string& sql, const DbParams& params = {}) {
  const auto result = db.Execute(sql, params);
  EXPECT_TRUE(result) << sql << ": " << (db.Errors().empty() ? "" : db.Errors()[0].message);
  return result ? result->rows : Rows{};
}

// The first column of the first row, "" when there is none.
inline std::string QueryText(DbSession& db, const std::string& sql, const DbParams& params = {}) {
  const Rows rows = QueryRows(db, sql, params);
  return rows.empty() ? std::string() : rows[0][0];
}

}  // namespace qv::test
