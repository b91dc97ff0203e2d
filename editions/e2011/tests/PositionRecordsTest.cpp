/*
 * Pins the byte layout of every 2011 position record. Each placement gives a field index, its byte
 * offset and width, and the control it belongs to, and each record also states its total size. A
 * layout change that moves, resizes or rebinds any field, or changes a record's size, fails here.
 */
#include "editions/e2011/PositionRecords.h"

#include <gtest/gtest.h>

#include "editions/common/tests/RecordGolden.h"

namespace {

namespace golden = qv::test::golden;

using namespace edition2011;
using golden::ExpectGoldenImage;

TEST(Edition2011PositionRecordsTest, GoldenRoundTripOfEveryRecord) {
  using Z = zerlegungHaupt_t;
  // Header numbers 1 and 2 are bound to controls 20001 and 20004, and their amounts to 20002 and
  // 20005.
  ExpectGoldenImage("zerlegungHaupt_t", Z(), 24,
                    {{Z::kWert1, 0, 4, 1}, {Z::kWert2, 4, 4, 2}, {Z::kUE, 8, 2, 20001}, {Z::kBetrag1, 10, 4, 20002},
                     {Z::kUN, 14, 2, 20004}, {Z::kBetrag2, 16, 4, 20005}, {Z::kWert200, 20, 2, 200},
                     {Z::kVorhanden, 22, 2, 50}});
  using F = flurStueckTyp;
  // The designation is a 10-byte text at +10, the only text-coded field among these records.
  ExpectGoldenImage("flurStueckTyp", F(), 22,
                    {{F::kFlaeche, 0, 4, 142}, {F::kWert, 4, 4, 144}, {F::kKostentraeger, 8, 2, 146},
                     {F::kBezeichnung, 10, 10, 141, FieldCoding::kText}, {F::kReststueck, 20, 2, 145}});
  using G = grenzfeststellung_t;
  // Nothing is placed at +8 to +11: kText ends at +8 and kUE starts at +12.
  ExpectGoldenImage("grenzfeststellung_t", G(), 28,
                    {{G::kPunkte, 0, 4, 2}, {G::kText, 4, 4, 1}, {G::kUE, 12, 2, 20001}, {G::kBetrag1, 14, 4, 20002},
                     {G::kUN, 18, 2, 20004}, {G::kWert200, 20, 2, 200}, {G::kBetrag2, 22, 4, 20005},
                     {G::kVorhanden, 26, 2, 50}});
  using A = grenzauskunft_t;
  // This record has neither kUE nor kBetrag1, so its fields pack into 18 bytes.
  ExpectGoldenImage("grenzauskunft_t", A(), 18,
                    {{A::kPunkte, 0, 4, 2}, {A::kText, 4, 4, 1}, {A::kVorhanden, 8, 2, 50}, {A::kUN, 10, 2, 20004},
                     {A::kWert200, 12, 2, 200}, {A::kBetrag2, 14, 4, 20005}});
  using L = lageplan_t;
  ExpectGoldenImage("lageplan_t", L(), 16,
                    {{L::kBaukosten, 0, 4, 1}, {L::kAnzahl, 4, 2, 2}, {L::kVorhanden, 6, 2, 50}, {L::kUN, 8, 2, 20004},
                     {L::kBetrag2, 10, 4, 20005}, {L::kWert200, 14, 2, 200}});
  // Seven 2-byte counts at +2k; field k belongs to control k + 1.
  ExpectGoldenImage("bescheinigung_t", bescheinigung_t(), 14,
                    {{0, 0, 2, 1}, {1, 2, 2, 2}, {2, 4, 2, 3}, {3, 6, 2, 4}, {4, 8, 2, 5}, {5, 10, 2, 6}, {6, 12, 2, 7}});
  using B = gebaeudeEinmessung_t;
  // Ten rows of 14 bytes fill +0 to +139, so the position's fields start at +140. The last field,
  // control 200 at +156, ends the 158-byte record.
  ExpectGoldenImage("gebaeudeEinmessung_t", B(), 158,
                    golden::Rows(10, 14,
                                 {{B::kAnzahl, 0, 2, 141}, {B::kWert, 2, 4, 142}, {B::kWort6, 6, 2, 143},
                                  {B::kWort8, 8, 2, 144}, {B::kText, 10, 4, 145}}) +
                        golden::Placements{{B::kVorhanden, 140, 2, 50}, {B::kWert2, 142, 2, 2}, {B::kUE, 144, 2, 20001},
                                           {B::kBetrag1, 146, 4, 20002}, {B::kUN, 150, 2, 20004},
                                           {B::kBetrag2, 152, 4, 20005}, {B::kWert200, 156, 2, 200}});
}

}  // namespace
