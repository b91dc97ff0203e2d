// Worked examples: for each edition's demo files, order 1001 of the demo office with every
// kind of position the edition offers, split 5/3/2 among its three cost bearers, an advance
// invoice for each bearer and a final invoice crediting it, written and booked as the
// program does. Every amount the documents print is written here as computed by hand from
// the demo fee tables and template. No program offers purchased articles, so no edition's
// documents have article lines.

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "calc/PauschalLines.h"
#include "calc/ZeitRecord.h"
#include "calc/ZeitRecordBuffer.h"
#include "editions/common/tests/EditionsOfTheBuild.h"
#include "editions/e2008/Descriptor.h"
#include "editions/e2008/PositionRecords.h"
#include "editions/e2018/Descriptor.h"
#include "editions/e2018/PositionRecords.h"
#include "editions/e2018/tests/DemoDocuments.h"
#include "editions/e2011/Descriptor.h"
#include "editions/e2011/PositionRecords.h"
#include "editions/e2014/Descriptor.h"
#include "editions/e2014/PositionRecords.h"
#include "engine/AnsatzBlocks.h"
#include "engine/DocumentWriter.h"
#include "engine/FeeOrdinanceDescriptor.h"
#include "engine/Kostentraeger.h"
#include "engine/PrintDialog.h"
#include "engine/RechAnsatz.h"
#include "engine/ScriptServices.h"
#include "engine/VzaRecord.h"
#include "engine/ZeitDaten.h"
#include "forms/UIInputError.h"

namespace worked_examples_test {
namespace {

namespace demo = qv::test::demo;

constexpr int kAdvance = 2;
constexpr int kFinal = 0;

// The print dialog confirmed with the next number; a final invoice credits the bearer's
// advance invoices written by this test (the demo office has an older one of its own).
class PrintDialogOfTheExample : public PrintDialog {
 public:
  PrintDialogAnswer Run(const PrintDialogRequest& request, std::vector<CVzaRecord>& prepayments,
                        int& earlierPartials) override {
    const int32_t number = nextNumber++;
    if (request.kind == kAdvance) advances.insert(number);
    const VzaLoad load = LoadVza(request.bearer, number, 0);
    for (const CVzaRecord& record : load.shown)
      if (advances.contains(record.nummer)) prepayments.push_back(record);
    earlierPartials = load.earlierPartials;
    return {1, request.bearer, std::to_string(number), 0, demo::kMay6th2024, 0};
  }
  int32_t nextNumber = 2024101;
  std::set<int32_t> advances;
};

template <class Record>
void Put(CRechAnsatz& ansatz, const Record& record, int32_t serial = 1) {
  ASSERT_EQ(ansatz.PutBlock(Record::kType, serial, record.Bytes().data(), Record::kSize), 0);
}

// Parcel division: one group of parcel 118/5, 600 m² (stored in hundredths of a m²) valued
// at the order's 190.00 per m², not a remainder.
template <class Head, class Row>
void PutParcelDivision() {
  Head head;
  head.SetNumber(Head::kVorhanden, 1);
  std::vector<uint8_t> list(Head::kSize + 400 * Row::kSize, 0);
  std::copy(head.Bytes().begin(), head.Bytes().end(), list.begin());
  Row row;
  row.SetNumber(Row::kFlaeche, 60000);
  row.SetNumber(Row::kWert, 60000 * 190);
  row.SetText(Row::kBezeichnung, "118/5");
  std::copy(row.Bytes().begin(), row.Bytes().end(), list.begin() + Head::kSize);
  ASSERT_EQ(WriteAnsatzBlockList(Head::kType, list.data(), 400, Row::kSize, Head::kSize, 20), 0);
}

// A block of the record with the fields set to the values.
template <class Record>
void PutRecord(CRechAnsatz& ansatz, std::initializer_list<std::pair<size_t, int64_t>> fields) {
  Record record;
  for (const auto& [field, value] : fields) record.SetNumber(field, value);
  Put(ansatz, record);
}

// Boundary determination: 14 boundary points.
template <class R>
void PutBoundary(CRechAnsatz& ansatz) {
  PutRecord<R>(ansatz, {{R::kPunkte, 14}, {R::kVorhanden, 1}});
}

// Site plan: 3 plans on building costs of 650,000.
template <class R>
void PutSitePlan(CRechAnsatz& ansatz) {
  PutRecord<R>(ansatz, {{R::kAnzahl, 3}, {R::kBaukosten, 650000}, {R::kVorhanden, 1}});
}

// Building survey: one building of 420,000 and two of 35,000.
template <class R>
void PutBuildings(CRechAnsatz& ansatz) {
  using F = typename R::RowField;
  PutRecord<R>(ansatz, {{R::kVorhanden, 1},
                        {R::Row(0, F::kAnzahl), 1},
                        {R::Row(0, F::kWert), 420000},
                        {R::Row(1, F::kAnzahl), 2},
                        {R::Row(1, F::kWert), 35000}});
}

// Certificates: two of the first kind and one of the last.
template <class R>
void PutCertificates(CRechAnsatz& ansatz) {
  PutRecord<R>(ansatz, {{R::Anzahl(0), 2}, {R::Anzahl(R::kAnzahlen - 1), 1}});
}

// Transfer of boundary points (2018 and 2014 edition), official boundary information
// (second): 6 points.
template <class R>
void PutTransfer(CRechAnsatz& ansatz) {
  PutRecord<R>(ansatz, {{R::kPunkte, 6}, {R::kVorhanden, 1}});
}

// Subsequent marking (2018 and 2014 edition): counts 1 to 4 of controls 2 to 5 and 12.50.
template <class R>
void PutMarking(CRechAnsatz& ansatz) {
  PutRecord<R>(ansatz, {{R::kAnzahl2, 1}, {R::kAnzahl3, 2}, {R::kAnzahl4, 3}, {R::kAnzahl5, 4}, {R::kBetrag, 1250}});
}

// Each edition's example: a block of every kind of position its program offers, over its
// records.
void Put2018Positions(CRechAnsatz& ansatz) {
  using namespace edition2018;
  PutParcelDivision<zerlegungHaupt_t, flurStueckTyp>();
  PutBoundary<grenzfeststellung_t>(ansatz);
  PutTransfer<uebertragungGp_t>(ansatz);
  PutMarking<abmarkung_t>(ansatz);
  PutBuildings<gebaeudeEinmessung_t>(ansatz);
  PutSitePlan<lageplan_t>(ansatz);
  PutCertificates<bescheinigung_t>(ansatz);
  // Presentation outputs: counts 0, 1, 2, 0, 1, 2 of the six kinds.
  using P = praesentationsausgaben_t;
  PutRecord<P>(ansatz, {{P::Anzahl(1), 1}, {P::Anzahl(2), 2}, {P::Anzahl(4), 1}, {P::Anzahl(5), 2}});
  // Digital base data: 40 units of control 1, 250 points of control 8.
  using G = digitaleGeobasisdaten_t;
  PutRecord<G>(ansatz, {{G::Control(1), 40}, {G::Control(8), 250}});
  // Withdrawal: 11.1.1 1.50 h field and 0.50 h office, 11.1.3 1.00 h office.
  using W = antragsruecknahme_t;
  PutRecord<W>(ansatz, {{W::Stunden(0, 1), 150}, {W::Stunden(0, 0), 50}, {W::Stunden(2, 0), 100}});
}

void Put2014Positions(CRechAnsatz& ansatz) {
  using namespace edition2014;
  PutParcelDivision<zerlegungHaupt_t, flurStueckTyp>();
  PutBoundary<grenzfeststellung_t>(ansatz);
  PutTransfer<uebertragungGp_t>(ansatz);
  PutMarking<abmarkung_t>(ansatz);
  PutBuildings<gebaeudeEinmessung_t>(ansatz);
  PutSitePlan<lageplan_t>(ansatz);
  PutCertificates<bescheinigung_t>(ansatz);
  // Structures that must be recorded: 2, and 11.1.1 1.00 h field work.
  using R15 = gebaeudeEinmessungNachweispflichtig_t;
  PutRecord<R15>(ansatz, {{R15::kAnzahl1, 2}, {R15::kVorhanden, 1}, {R15::Stunden(0, 1), 100}});
}

void Put2011Positions(CRechAnsatz& ansatz) {
  using namespace edition2011;
  PutParcelDivision<zerlegungHaupt_t, flurStueckTyp>();
  PutBoundary<grenzfeststellung_t>(ansatz);
  PutTransfer<grenzauskunft_t>(ansatz);  // official boundary information on 6 points
  PutSitePlan<lageplan_t>(ansatz);
  PutBuildings<gebaeudeEinmessung_t>(ansatz);
  PutCertificates<bescheinigung_t>(ansatz);
}

void Put2008Positions(CRechAnsatz& ansatz) {
  using namespace edition2008;
  PutParcelDivision<zerlegungHaupt_t, flurStueckTyp>();
  PutBoundary<grenzfeststellung_t>(ansatz);
  // Setting-out: 2 buildings, and 1 building set out as one.
  using A = gebaeudeAbsteckung_t;
  PutRecord<A>(ansatz, {{A::kVorhanden, 1},
                        {A::Row(0, A::kAnzahl), 2},
                        {A::Row(0, A::kWert), 420000},
                        {A::Row(1, A::kAnzahl), 1},
                        {A::Row(1, A::kWert), 35000},
                        {A::Row(1, A::kWort8), 1}});
  PutSitePlan<lageplan_t>(ansatz);
  PutBuildings<gebaeudeEinmessung_t>(ansatz);
  PutCertificates<bescheinigung_t>(ansatz);
}

// Lump sums: 180.01 on the fees account (its odd cent is split too), 24.00 on incidental
// costs.
void PutPauschalen() {
  CPauschalLines lines;
  lines.SetCode(0, "P1");
  lines.SetText(0, "Abstimmung mit dem Bauamt");
  lines.SetAmount(0, 18001);
  lines.SetAccount(0, 1);
  lines.SetCode(1, "P2");
  lines.SetText(1, "Lichtpausen Baugesuch");
  lines.SetAmount(1, 2400);
  lines.SetAccount(1, 3);
  ASSERT_TRUE(lines.Write());
}

// One bearer's documents, in cents: the advance invoice and the final invoice crediting it.
struct Bearer {
  const char* shares;     // as the share line prints them
  int64_t share;          // the bearer's part of the net amounts (both documents)
  int64_t vatBase;        // its part of the amounts VAT is charged on
  int64_t vat;            // 19 % of it, printed and booked (both documents)
  int64_t rounding;       // of the advance invoice, down to the step (1.00; 5.00 from 1,000.00)
  int64_t advanceTotal;   // share + VAT + rounding
  int64_t deductedNet;    // the advance's net as booked (share + rounding), credited in the final
  int64_t finalTotal;     // share + VAT - the advance's net and VAT
};

struct Edition {
  const char* edition;
  const FeeOrdinanceDescriptor& (*descriptor)();
  void (*putPositions)(CRechAnsatz&);
  // The position lines every document prints, down to "Summe Auslagen".
  std::vector<std::string> positions;
  int presentPositions;  // what "Zwischensumme netto" counts
  int64_t net;           // the calculation's net amount
  Bearer bearers[3];
};

std::ostream& operator<<(std::ostream& out, const Edition& edition) { return out << edition.edition; }

// Lines every edition's documents share, after its own fee positions: time billing at the
// staff groups' rates, the lump sums and the demo order's incidental costs (Grundbuchauszug
// 20.00 is of kind 3, which the lists keep out) and disbursements.
std::vector<std::string> WithCommonLines(std::vector<std::string> fees, const char* feeSum) {
  fees.insert(fees.end(), {
                              "DIPL / 3,50 h zu 96,00 EUR/h: 336,00",  // 3.50 x 96.00
                              "TECH / 3,25 h zu 74,00 EUR/h: 240,50",  // 3.25 x 74.00
                              "MESS / 3,50 h zu 52,00 EUR/h: 182,00",  // 3.50 x 52.00
                              "Summe Zeitaufwand: 758,50",
                              "P1 / Abstimmung mit dem Bauamt: 180,01",
                              "P2 / Lichtpausen Baugesuch: 24,00",
                          });
  fees.push_back(std::string("Summe Gebühren: ") + feeSum);
  fees.insert(fees.end(), {
                              "Lichtpausen: 27,50",  // Lichtpausen A0 18.50 + Lichtpause A3 9.00
                              "5.3 / Kopien: 12,00",
                              // km 24.00 (12 km at the 2.00 charged) + travel 15.00
                              "Reisekosten, 2 Fahrten / je km 2,00 EUR: 39,00",
                              "Summe Nebenkosten: 78,50",
                              "5.1 / Katasterunterlagen: 36,00",  // Flurkartenauszug
                              "Katasteramt Gebühr: 45,00",
                              "Summe Auslagen: 81,00",
                          });
  return fees;
}

// Fee positions shared by the editions, by the demo fee tables:
// 12.1: table 3 at 600 m², 250.00 + 600 / 1000 x (480.00 - 250.00) = 388.00, and 35.00 for the
//       parcel, which is no remainder: 423.00.
// 12.2: table 1, 14 points: 660.00 up to 12 points, 95.00 for the open step of 4 beyond: 755.00.
// Buildings: table 2 ("<"): 420,000 lies in [250,000, 500,000): 560.00; 35,000 below
//       100,000: 310.00, twice 620.00.
// Site plan: table 4, 650,000 in the column up to 1,000,000, 3 plans: 1,100.00 for 2 + 60.00.
// 14: 2 certificates x 36.00 + 1 x 55.00 = 127.00.
const std::vector<std::string> kParcelDivision = {
    "Flurstück 118/5 / 600 m²: 35,00",
    "600 m²: 423,00",
    "Summe Zerlegung: 423,00",
};
const std::vector<std::string> kBoundary = {"12.2 / Grenzfeststellung / 14 Grenzpunkte: 755,00"};
const std::vector<std::string> kBuildings = {
    "1 Gebäude / Wert 420.000 EUR: 560,00",
    "2 Gebäude / Wert 35.000 EUR: 620,00",
    "Summe Gebäudeeinmessung 1: 1.180,00",
};
const std::string kCertificates = "14 / Bescheinigungen und Zeugnisse / 2 Bescheinigungen, 1 Zeugnisse: 127,00";

template <class... Parts>
std::vector<std::string> Lines(const Parts&... parts) {
  std::vector<std::string> lines;
  const auto add = [&lines](const auto& part) {
    if constexpr (std::is_convertible_v<decltype(part), std::string>)
      lines.emplace_back(part);
    else
      lines.insert(lines.end(), part.begin(), part.end());
  };
  (add(parts), ...);
  return lines;
}

// Accounts of the demo office: 1 fees, 2 material, 3 incidental costs (VAT is charged on these,
// group 0), -7 disbursements (free of VAT, group 1). Each account and group is split at the
// running total of the shares: bearer i's part of A is round(A x C(i) / 10) - round(A x
// C(i-1) / 10) with C = 5, 8, 10. Every advance invoice is rounded down to a step of 5.00.
const Edition kEditions[] = {
    {"e2018",
     &edition2018::Descriptor,
     Put2018Positions,
     WithCommonLines(Lines(kParcelDivision, kBoundary,
                           "12.3 / Übertragung von Grenzpunkten / 6 Grenzpunkte: 288,00",  // 6 x 48.00
                           // 2 x 62.00 + 4 x 41.00 + 1 x 27.00 + 3 x 14.00 + 12.50
                           "12.4 / Nachträgliche Abmarkung / 2/4/1/3 Punkte: 369,50", kBuildings,
                           "12.5.3 / Qualifizierter Lageplan / 3 Lagepläne: 1.160,00", kCertificates,
                           // 1 x 24.00 + 2 x 36.00 + 1 x 12.00 + 2 x 15.00
                           "21 / Präsentationsausgaben: 138,00",
                           "22.0 / Datenabgabe: 168,00",  // table 5, 40 units up to 100: 40 x 4.20
                           "22.1 / Punktdaten: 200,00",   // 250 points x 0.80
                           "Summe Geobasisdaten 1: 368,00",
                           // 1.50 h x 96.00 + 0.50 h x 96.00; 1.00 h x 52.00
                           "11.1.1 Bearbeitung des Antrags / 1,50 h außen, 0,50 h innen: 192,00",
                           "11.1.3 Bearbeitung des Antrags / 0 h außen, 1 h innen: 52,00",
                           "Summe Antragsrücknahme: 244,00"),
                     // 423.00 + 755.00 + 288.00 + 369.50 + 1,180.00 + 1,160.00 + 127.00 + 138.00
                     // + 368.00 + 244.00 + 758.50 + 180.01 + 24.00
                     "6.015,01"),
     5,
     // 6,015.01 + 78.50 + 81.00; accounts 1 5,853.01 (less 21 on 2, P2 on 3), 2 138.00,
     // 3 102.50 (78.50 + 24.00): group 0 6,093.51; -7 81.00.
     617451,
     {// 1 2,926.505 -> 2,926.51; 2 69.00; 3 51.25; group 0 3,046.755 -> 3,046.76; -7 40.50.
      // VAT 3,046.76 x 0.19 = 578.8844; 3,666.14 rounded -1.14.
      {"5 von 10", 308726, 304676, 57888, -114, 366500, 308612, 114},
      // 1 4,682.408 -> 4,682.41 - 2,926.51 = 1,755.90; 2 41.40; 3 30.75; group 0 4,874.808 ->
      // 4,874.81 - 3,046.76 = 1,828.05; -7 24.30. VAT 347.3295; 2,199.68 rounded -4.68.
      {"3 von 10", 185235, 182805, 34733, -468, 219500, 184767, 468},
      // The rest: 1 1,170.60; 2 27.60; 3 20.50; group 0 1,218.70; -7 16.20. VAT 231.553;
      // 1,466.45 rounded -1.45.
      {"2 von 10", 123490, 121870, 23155, -145, 146500, 123345, 145}}},
    {"e2014",
     &edition2014::Descriptor,
     Put2014Positions,
     WithCommonLines(Lines(kParcelDivision, kBoundary,
                           "12.3 / Übertragung von Grenzpunkten / 6 Grenzpunkte: 288,00",
                           "12.4 / Nachträgliche Abmarkung / 2/4/1/3 Punkte: 369,50", kBuildings,
                           "11.1.1 Einmessung baulicher Anlagen / 1 h außen, 0 h innen: 96,00",  // 1.00 h x 96.00
                           "Summe nachweispflichtige Anlagen 1: 266,00",  // 2 x 85.00 + 96.00
                           "12.5.3 / Qualifizierter Lageplan / 3 Lagepläne: 1.160,00", kCertificates),
                     // 423.00 + 755.00 + 288.00 + 369.50 + 1,180.00 + 266.00 + 1,160.00 + 127.00
                     // + 758.50 + 180.01 + 24.00
                     "5.531,01"),
     6,
     // 5,531.01 + 78.50 + 81.00; accounts 1 5,507.01, 3 102.50: group 0 5,609.51; -7 81.00.
     569051,
     {// 1 2,753.505 -> 2,753.51; 3 51.25; group 0 2,804.755 -> 2,804.76; -7 40.50.
      // VAT 532.9044; 3,378.16 rounded -3.16.
      {"5 von 10", 284526, 280476, 53290, -316, 337500, 284210, 316},
      // 1 4,405.608 -> 4,405.61 - 2,753.51 = 1,652.10; 3 30.75; group 0 4,487.608 -> 4,487.61
      // - 2,804.76 = 1,682.85; -7 24.30. VAT 319.7415; 2,026.89 rounded -1.89.
      {"3 von 10", 170715, 168285, 31974, -189, 202500, 170526, 189},
      // 1 1,101.40; 3 20.50; group 0 1,121.90; -7 16.20. VAT 213.161; 1,351.26 rounded -1.26.
      {"2 von 10", 113810, 112190, 21316, -126, 135000, 113684, 126}}},
    {"e2011",
     &edition2011::Descriptor,
     Put2011Positions,
     WithCommonLines(Lines(kParcelDivision, kBoundary,
                           "12.3 / Amtliche Grenzauskunft / 6 Grenzpunkte: 288,00",  // 6 x 48.00
                           "12.4 / Lageplan / 3 Lagepläne: 1.160,00", kBuildings, kCertificates),
                     // 423.00 + 755.00 + 288.00 + 1,160.00 + 1,180.00 + 127.00 + 758.50 + 180.01
                     // + 24.00
                     "4.895,51"),
     5,
     // 4,895.51 + 78.50 + 81.00; accounts 1 4,871.51, 3 102.50: group 0 4,974.01; -7 81.00.
     505501,
     {// 1 2,435.755 -> 2,435.76; 3 51.25; group 0 2,487.005 -> 2,487.01; -7 40.50.
      // VAT 472.5319; 3,000.04 rounded -0.04.
      {"5 von 10", 252751, 248701, 47253, -4, 300000, 252747, 4},
      // 1 3,897.208 -> 3,897.21 - 2,435.76 = 1,461.45; 3 30.75; group 0 3,979.208 -> 3,979.21
      // - 2,487.01 = 1,492.20; -7 24.30. VAT 283.518; 1,800.02 rounded -0.02.
      {"3 von 10", 151650, 149220, 28352, -2, 180000, 151648, 2},
      // 1 974.30; 3 20.50; group 0 994.80; -7 16.20. VAT 189.012; 1,200.01 rounded -0.01.
      {"2 von 10", 101100, 99480, 18901, -1, 120000, 101099, 1}}},
    {"e2008",
     &edition2008::Descriptor,
     Put2008Positions,
     WithCommonLines(Lines(kParcelDivision, kBoundary,
                           "2 Absteckungen / Wert 420.000 EUR: 240,00",  // 2 x 120.00
                           "1 Absteckungen / Wert 35.000 EUR: 120,00",   // set out as one: 120.00
                           "Summe Gebäudeabsteckung 1: 360,00",
                           "12.4 / Lageplan / 3 Lagepläne: 1.160,00", kBuildings, kCertificates),
                     // 423.00 + 755.00 + 360.00 + 1,160.00 + 1,180.00 + 127.00 + 758.50 + 180.01
                     // + 24.00
                     "4.967,51"),
     5,
     // 4,967.51 + 78.50 + 81.00; accounts 1 4,943.51, 3 102.50: group 0 5,046.01; -7 81.00.
     512701,
     {// 1 2,471.755 -> 2,471.76; 3 51.25; group 0 2,523.005 -> 2,523.01; -7 40.50.
      // VAT 479.3719; 3,042.88 rounded -2.88.
      {"5 von 10", 256351, 252301, 47937, -288, 304000, 256063, 288},
      // 1 3,954.808 -> 3,954.81 - 2,471.76 = 1,483.05; 3 30.75; group 0 4,036.808 -> 4,036.81
      // - 2,523.01 = 1,513.80; -7 24.30. VAT 287.622; 1,825.72 rounded -0.72.
      {"3 von 10", 153810, 151380, 28762, -72, 182500, 153738, 72},
      // 1 988.70; 3 20.50; group 0 1,009.20; -7 16.20. VAT 191.748; 1,217.15 rounded -2.15.
      {"2 von 10", 102540, 100920, 19175, -215, 121500, 102325, 215}}},
};

// An amount as the documents print it: "1.234,56".
std::string Printed(int64_t cents) {
  const int64_t magnitude = cents < 0 ? -cents : cents;
  std::string units = std::to_string(magnitude / 100);
  for (size_t at = units.size(); at > 3; at -= 3) units.insert(at - 3, ".");
  return (cents < 0 ? "-" : "") + units + "," + std::to_string(magnitude % 100 / 10) + std::to_string(magnitude % 10);
}

// The lines after the positions: the bearer's share, its VAT, in the advance its rounding,
// in the final invoice the credited advance; then the total.
std::vector<std::string> Tail(const Bearer& bearer, int presentPositions, bool final) {
  std::vector<std::string> lines = {
      std::string("Anteil des Kostenträgers: ") + bearer.shares + ": " + Printed(bearer.share),
      "Zwischensumme netto / " + std::to_string(presentPositions) + " Positionen: " + Printed(bearer.share),
      "Umsatzsteuer nach § 12 UStG / 19,00 von " + Printed(bearer.vatBase) + ": " + Printed(bearer.vat),
  };
  if (final)
    lines.insert(lines.end(), {"Summe netto: " + Printed(-bearer.deductedNet),
                               "Umsatzsteuer der Abschläge: " + Printed(-bearer.vat),
                               "Summe der Abzüge: " + Printed(-bearer.advanceTotal),
                               "Rechnungsbetrag: " + Printed(bearer.finalTotal)});
  else
    lines.insert(lines.end(), {"Rundung: " + Printed(bearer.rounding), "Rechnungsbetrag: " + Printed(bearer.advanceTotal)});
  return lines;
}

class WorkedExampleTest : public demo::EditionDocumentsTest, public ::testing::WithParamInterface<Edition> {
 protected:
  // Each edition books its documents into an office of its own.
  static void SetUpTestSuite() {}
  static void TearDownTestSuite() {}

  void SetUp() override {
    DemoOfficeTest::SetUpTestSuite();
    EditionDocumentsTest::SetUp();
    SetUpEdition(GetParam().descriptor(), environment);
    EXPECT_EQ(LoadEditionFiles(), "");
    InstallDocumentWriting(dialog);
    // No credit limit asks in between: the example is about amounts.
    ASSERT_TRUE(session->Execute("UPDATE QVAdresse SET Kreditrahmen = NULL"));

    BeginAnsatz();
    GetParam().putPositions(ansatz);
    // Time billing as the dialog stores it from the day sheets: DIPL 3.50 h, TECH 3.25 h,
    // MESS 3.50 h (groups of both kinds are billed as field work).
    demo::PutTimeBlock(ansatz, {{"DIPL", 3, 350, 9600}, {"TECH", 3, 325, 7400}, {"MESS", 2, 350, 5200}}, {"ZA"}, 0);
    PutPauschalen();
    EndAnsatz(2, {{1, 500}, {2, 300}, {3, 200}});  // MEYER, WESERBAU, STADT
  }

  void TearDown() override {
    EditionDocumentsTest::TearDown();
    DemoOfficeTest::TearDownTestSuite();
  }

  TemplateEnvironment environment;
  PrintDialogOfTheExample dialog;
};

TEST_P(WorkedExampleTest, EveryDocumentPrintsTheFiguresComputedByHandAndBooksThem) {
  const Edition& edition = GetParam();
  const int64_t shares = SumKostentraegerAnteile();
  for (const int kind : {kAdvance, kFinal})
    for (int bearer = 1; bearer <= 3; ++bearer)
      ASSERT_EQ(WriteInvoiceForBearer(bearer, shares, false, kind, false), bearer) << testing::PrintToString(fatalTexts);
  ASSERT_EQ(host->booked, 6) << host->log.str();

  int64_t shared = 0;
  for (size_t document = 0; document < 6; ++document) {
    SCOPED_TRACE(document < 3 ? "advance invoice of bearer " + std::to_string(document + 1)
                              : "final invoice of bearer " + std::to_string(document - 2));
    const Bearer& bearer = edition.bearers[document % 3];
    const bool final = document >= 3;
    std::vector<std::string> expected = edition.positions;
    const std::vector<std::string> tail = Tail(bearer, edition.presentPositions, final);
    expected.insert(expected.end(), tail.begin(), tail.end());
    const std::string rechnung =
        qv::test::ReadBytes(office->Path("data/dokumente/1/") + std::to_string(document + 1) + "/rechnung");
    EXPECT_EQ(demo::AmountLines(rechnung), expected);
    // The advances' VAT is printed once, as booked (not again as their whole net at the rate).
    size_t vatOfAdvances = 0;
    for (size_t at = rechnung.find("Umsatzsteuer der Abschl"); at != std::string::npos;
         at = rechnung.find("Umsatzsteuer der Abschl", at + 1))
      ++vatOfAdvances;
    EXPECT_EQ(vatOfAdvances, final ? 1u : 0u);

    // Booked as printed: the total, the VAT on -1 and the credited advance's VAT on -3.
    const std::string& booking = host->bookingFiles[document];
    EXPECT_EQ(demo::Booked(booking), final ? bearer.finalTotal : bearer.advanceTotal);
    EXPECT_EQ(demo::Booked(booking, -1), bearer.vat);
    EXPECT_EQ(demo::Booked(booking, -3), final ? -bearer.vat : 0);
    if (!final) shared += bearer.share;
  }
  // The split adds up to the calculation's net amount, and the hand figures add up too.
  EXPECT_EQ(shared, edition.net);
  for (const Bearer& bearer : edition.bearers) {
    EXPECT_EQ(bearer.share + bearer.vat + bearer.rounding, bearer.advanceTotal);
    EXPECT_EQ(bearer.share + bearer.rounding, bearer.deductedNet);
    EXPECT_EQ(bearer.share + bearer.vat - bearer.deductedNet - bearer.vat, bearer.finalTotal);
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, WorkedExampleTest, ::testing::ValuesIn(kEditions),
                         ::testing::PrintToStringParamName());

TEST(WorkedExampleTable, EveryEditionOfTheBuildHasAWorkedExample) {
  EXPECT_EQ(qv::test::EditionsWithoutRow(kEditions, &Edition::edition,
                                          "kEditions (programs/tests/WorkedExamplesTest.cpp)"),
            std::vector<std::string>{});
}

// Edge cases on the newest edition's demo files, order 1001 with one cost bearer (MEYER):
// time blocks whose hours net to zero, VAT on half a cent of a large base, a negative
// share, hours typed with a third decimal or an exponent.
class WorkedEdgeCaseTest : public demo::EditionDocumentsTest {
 protected:
  static void SetUpTestSuite() {}
  static void TearDownTestSuite() {}

  void SetUp() override {
    DemoOfficeTest::SetUpTestSuite();
    EditionDocumentsTest::SetUp();
    SetUpEdition(edition2018::Descriptor(), environment);
    EXPECT_EQ(LoadEditionFiles(), "");
    InstallDocumentWriting(dialog);
    ASSERT_TRUE(session->Execute("UPDATE QVAdresse SET Kreditrahmen = NULL"));
    BeginAnsatz();
  }

  void TearDown() override {
    EditionDocumentsTest::TearDown();
    DemoOfficeTest::TearDownTestSuite();
  }

  TemplateEnvironment environment;
  PrintDialogOfTheExample dialog;
};

TEST_F(WorkedEdgeCaseTest, ABlockOfPlusAndMinusOneHourBills22AndVatOnHalfACentRoundsUp) {
  // A block of DIPL +1.00 h at 96.00 and TECH -1.00 h at 74.00: no hours, 96.00 - 74.00 = 22.00;
  // then the block of the worked example, 758.50.
  demo::PutTimeBlock(ansatz, {{"DIPL", 3, 100, 9600}, {"TECH", 3, -100, 7400}}, {"ZA1"}, 0, 1);
  demo::PutTimeBlock(ansatz, {{"DIPL", 3, 350, 9600}, {"TECH", 3, 325, 7400}, {"MESS", 2, 350, 5200}}, {"ZA2"}, 0, 2);
  // A lump sum that makes the base of the VAT 689,856.50: 689,856.50 - 780.50 time - 78.50
  // incidental costs with VAT = 688,997.50.
  CPauschalLines lines;
  lines.SetCode(0, "P1");
  lines.SetText(0, "Projektsteuerung");
  lines.SetAmount(0, 68899750);
  lines.SetAccount(0, 1);
  ASSERT_TRUE(lines.Write());
  EndAnsatz(2, {{1, 100}});

  ASSERT_EQ(WriteInvoiceForBearer(1, SumKostentraegerAnteile(), false, kFinal, false), 1)
      << testing::PrintToString(fatalTexts);
  ASSERT_EQ(host->booked, 1) << host->log.str();
  const std::string rechnung = qv::test::ReadBytes(office->Path("data/dokumente/1/1/rechnung"));
  EXPECT_EQ(demo::AmountLines(rechnung),
            (std::vector<std::string>{
                "DIPL / 1,00 h zu 96,00 EUR/h: 96,00",
                "TECH / -1,00 h zu 74,00 EUR/h: -74,00",
                "Summe Zeitaufwand: 22,00",  // 96.00 - 74.00
                "DIPL / 3,50 h zu 96,00 EUR/h: 336,00",
                "TECH / 3,25 h zu 74,00 EUR/h: 240,50",
                "MESS / 3,50 h zu 52,00 EUR/h: 182,00",
                "Summe Zeitaufwand: 758,50",
                "P1 / Projektsteuerung: 688.997,50",
                "Summe Gebühren: 689.778,00",  // 22.00 + 758.50 + 688,997.50
                "Lichtpausen: 27,50",
                "5.3 / Kopien: 12,00",
                "Reisekosten, 2 Fahrten / je km 2,00 EUR: 39,00",
                "Summe Nebenkosten: 78,50",
                "5.1 / Katasterunterlagen: 36,00",
                "Katasteramt Gebühr: 45,00",
                "Summe Auslagen: 81,00",
                // 689,778.00 + 78.50 + 81.00
                "Anteil des Kostenträgers: 1 von 1: 689.937,50",
                "Zwischensumme netto / 0 Positionen: 689.937,50",  // no fee position of the ordinance
                // 689,856.50 x 0.19 = 131,072.735: half a cent, up
                "Umsatzsteuer nach § 12 UStG / 19,00 von 689.856,50: 131.072,74",
                "Rechnungsbetrag: 821.010,24",  // 689,937.50 + 131,072.74
            }));
  const std::string& booking = host->bookingFiles[0];
  EXPECT_EQ(demo::Booked(booking), 82101024);
  EXPECT_EQ(demo::Booked(booking, -1), 13107274);
}

TEST_F(WorkedEdgeCaseTest, ANegativeShareIsRefusedAndNothingIsWritten) {
  // Shares 0 / -1 / 3 (sum 2) would give WESERBAU -50 % and STADT 150 % of the net.
  EndAnsatz(2, {{1, 0}, {2, -100}, {3, 300}});
  ASSERT_EQ(WriteInvoiceForBearer(3, SumKostentraegerAnteile(), false, kAdvance, false), 0);
  EXPECT_EQ(host->booked, 0);
  EXPECT_EQ(dialog.nextNumber, 2024101);  // no print dialog came up
  std::vector<std::string> errors;
  for (const CMSGPacket& packet : box.calls) errors.emplace_back(packet.text);
  EXPECT_EQ(errors, std::vector<std::string>{
                        "Kostentr\xE4ger 2: Negative Anteile sind nicht erlaubt! Bitte \xE4ndern Sie die Aufteilung!"});
}

TEST_F(WorkedEdgeCaseTest, TypedHoursWithAThirdDecimalOrAnExponentAreRefused) {
  zeitAbrechnung_t record;
  CWnd dialog;
  CZeitRecordBuffer hours(dialog, record);
  hours.SetRows(1, {"Dipl.-Ingenieure"});
  ASSERT_EQ(hours.SetCurrentRecord(0), 0);
  ASSERT_EQ(hours.BeginEdit(0), 0);
  const struct {
    const char* typed;
    int32_t stored;     // hundredths of an hour
    const char* error;  // of a refused text
  } typed[] = {
      {"3,5", 350, ""},                                 // 3.50 h, at 96.00 336.00
      {"0.175", 350, "Nur 2 Nachkommastellen erlaubt"},  // not 0.18
      {"1e2", 350, "Keine Festkommazahl"},              // neither 100 nor 12
  };
  for (const auto& t : typed) {
    SCOPED_TRACE(t.typed);
    SetInputErrorText("");
    EXPECT_EQ(hours.SetValue(CZeitRecordBuffer::kFieldStunden, CFeldInhalt(t.typed)), t.error[0] ? -1 : 0);
    EXPECT_EQ(std::string(GetInputErrorText()), t.error);
    EXPECT_EQ(record.GetNumber(zeitAbrechnung_t::Stunden(0)), t.stored);
  }
  EXPECT_EQ(StundenBetrag(350, 9600), 33600);
}

}  // namespace
}  // namespace worked_examples_test
