/*
 * Checks the 2008 setting-out record, 152 bytes, against a golden byte image for each field's
 * offset, width and control.
 */
#include "editions/e2008/PositionRecords.h"

#include <gtest/gtest.h>

#include "editions/common/tests/RecordGolden.h"

namespace {

namespace golden = qv::test::golden;

// The other records are the 2011 edition's, whose table covers them.
TEST(Edition2008PositionRecordsTest, GoldenRoundTripOfTheSettingOutRecord) {
  using A = edition2008::gebaeudeAbsteckung_t;
  // Ten rows of 14 bytes fill bytes 0 to 139; for example, row r's value sits at 14r + 2, is 4
  // bytes wide and has control 142. The header takes bytes 140 to 151, ending with kWert1 at 150,
  // 2 bytes wide.
  golden::ExpectGoldenImage("gebaeudeAbsteckung_t", A(), 152,
                            golden::Rows(10, 14,
                                         {{A::kAnzahl, 0, 2, 141}, {A::kWert, 2, 4, 142}, {A::kWort6, 6, 2, 0},
                                          {A::kWort8, 8, 2, 143}, {A::kText, 10, 4, 144}}) +
                                golden::Placements{{A::kUN, 140, 2, 20004}, {A::kBetrag2, 142, 4, 20005},
                                                   {A::kWert200, 146, 2, 200}, {A::kVorhanden, 148, 2, 50},
                                                   {A::kWert1, 150, 2, 1}});
}

}  // namespace
