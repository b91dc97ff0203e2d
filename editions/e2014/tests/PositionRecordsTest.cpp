/*
 * Checks each 2014 record against a golden byte image. Each case lists the record's fields with
 * offset, width and control. Every field is set to a sentinel over background bytes, and the bytes
 * must equal an image where each placed byte is 0x81 + its offset and each unplaced byte keeps the
 * background. After Clear zeroes the record, the image is copied back and every field must read
 * its sentinel again.
 */
#include "editions/e2014/PositionRecords.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editions/common/tests/RecordGolden.h"

namespace {

namespace golden = qv::test::golden;

using namespace edition2014;

using golden::kBackground;
using golden::Placed;
using golden::Sentinel;

// The building table has rows of 14 bytes: count at +0, value at +2 (4 bytes), two counts at +6
// and +8, text id at +10. Row 2 thus runs from byte 28 to 41. The fixed fields start at byte 140
// and end with control 53 at 158 to 159 of the 160 bytes.
std::vector<Placed> GebaeudeTable() {
  using R = gebaeudeEinmessung_t;
  std::vector<Placed> table;
  for (size_t r = 0; r < R::kRows; ++r) {
    const auto at = static_cast<uint16_t>(14 * r);
    table.push_back({R::Row(r, R::RowField::kAnzahl), at, 2, 141});
    table.push_back({R::Row(r, R::RowField::kWert), static_cast<uint16_t>(at + 2), 4, 142});
    table.push_back({R::Row(r, R::RowField::kAnzahl2), static_cast<uint16_t>(at + 6), 2, 143});
    table.push_back({R::Row(r, R::RowField::kAnzahl3), static_cast<uint16_t>(at + 8), 2, 144});
    table.push_back({R::Row(r, R::RowField::kText), static_cast<uint16_t>(at + 10), 4, 145});
  }
  table.insert(table.end(), {{R::kVorhanden, 140, 2, 50},
                             {R::kWert2, 142, 2, 2},
                             {R::kUE, 144, 2, 20001},
                             {R::kUN, 150, 2, 20004},
                             {R::kWert200, 156, 2, 200},
                             {R::kWert53, 158, 2, 53}});
  return table;
}

// One record under test: its name for the trace, a factory for a fresh instance, its byte size,
// and where each field must land.
struct RecordCase {
  const char* name;
  std::function<std::unique_ptr<CPositionRecord>()> make;
  size_t size;
  std::vector<Placed> table;
};

// Returns a factory so each case gets a new record of type R behind the base class.
template <class R>
std::function<std::unique_ptr<CPositionRecord>()> Make() {
  return [] { return std::make_unique<R>(); };
}

// Every record, filled with a distinct value per field over bytes that are not zero,
// gives the bytes its stored layout places (unbound bytes keep theirs), and reads every
// value back from them.
TEST(Edition2014PositionRecordsTest, EveryRecordRoundTripsThroughItsGoldenImage) {
  using Z = zerlegungHaupt_t;
  using G = grenzfeststellung_t;
  using U = uebertragungGp_t;
  using A = abmarkung_t;
  using L = lageplan_t;
  using B = bescheinigung_t;
  using N = gebaeudeEinmessungNachweispflichtig_t;
  // Bytes not listed must keep the background. In the parcel division header, for instance, bytes
  // 6 to 7, 10 to 13 and 16 to 19 are not listed. The certificates have fields 0 to 5 at offsets 2
  // to 12, which leaves bytes 0 and 1 unlisted.
  const std::vector<RecordCase> cases = {
      {"parcel division header", Make<Z>(), 24,
       {{Z::kWert51, 0, 4, 51}, {Z::kWert53, 4, 2, 53}, {Z::kUE, 8, 2, 20001}, {Z::kUN, 14, 2, 20004},
        {Z::kWert200, 20, 2, 200}, {Z::kVorhanden, 22, 2, 50}}},
      {"boundary determination", Make<G>(), 38,
       {{G::kPunkte, 0, 4, 2}, {G::kText, 4, 4, 1}, {G::kUE, 12, 2, 20001}, {G::kUN, 18, 2, 20004},
        {G::kWert200, 20, 2, 200}, {G::kVorhanden, 26, 2, 50}, {G::kWert51, 28, 4, 51}, {G::kWert53, 36, 2, 53}}},
      {"transfer of boundary points", Make<U>(), 20,
       {{U::kPunkte, 0, 4, 2}, {U::kText, 4, 4, 1}, {U::kVorhanden, 8, 2, 50}, {U::kUN, 10, 2, 20004},
        {U::kWert53, 18, 2, 53}}},
      {"subsequent marking", Make<A>(), 42,
       {{A::kText, 0, 4, 1}, {A::kAnzahl2, 4, 4, 2}, {A::kAnzahl3, 8, 4, 3}, {A::kAnzahl4, 12, 4, 4},
        {A::kAnzahl5, 16, 4, 5}, {A::kUE, 20, 2, 20001}, {A::kUN, 26, 2, 20004}, {A::kWert200, 28, 2, 200},
        {A::kVorhanden, 34, 2, 50}, {A::kWert53, 36, 2, 53}, {A::kBetrag, 38, 4, 6}}},
      {"site plan", Make<L>(), 18,
       {{L::kBaukosten, 0, 4, 1}, {L::kAnzahl, 4, 2, 2}, {L::kVorhanden, 6, 2, 50}, {L::kUN, 8, 2, 20004},
        {L::kWort14, 14, 2, layout::kRoleClearedOnRead}, {L::kWort16, 16, 2, layout::kRoleReadByProvider}}},
      {"building survey", Make<gebaeudeEinmessung_t>(), 160, GebaeudeTable()},
      {"certificates", Make<B>(), 14,
       {{0, 2, 2, 2}, {1, 4, 2, 3}, {2, 6, 2, 4}, {3, 8, 2, 5}, {4, 10, 2, 6}, {5, 12, 2, 7}}},
      {"structures subject to proof", Make<N>(), 46,
       {{N::kAnzahl1, 0, 2, 1}, {N::kVorhanden, 2, 2, 50}, {N::kAnzahl2, 4, 2, 2}, {N::kUE, 6, 2, 20001},
        {N::kUN, 12, 2, 20004}, {N::kWert200, 18, 2, 200}, {N::kWert53, 20, 2, 53},
        {N::Stunden(0, 0), 22, 4, 61}, {N::Stunden(0, 1), 26, 4, 60}, {N::Stunden(1, 0), 30, 4, 63},
        {N::Stunden(1, 1), 34, 4, 62}, {N::Stunden(2, 0), 38, 4, 65}, {N::Stunden(2, 1), 42, 4, 64}}},
  };
  for (const RecordCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::unique_ptr<CPositionRecord> record = c.make();
    // Equal counts mean every field of the layout appears in the table exactly once, or the next
    // loop reads a wrong index.
    ASSERT_EQ(record->GetSize(), c.size);
    ASSERT_EQ(record->GetLayout().size(), c.table.size());
    // The image starts as all background; each placed byte then becomes 0x81 + offset + k, so a
    // 4-byte field at offset 4 expects 0x85 to 0x88. Sentinel(placed) has to encode to exactly
    // those bytes.
    std::vector<uint8_t> golden(c.size, kBackground);
    std::fill(record->Bytes().begin(), record->Bytes().end(), kBackground);
    for (const Placed& placed : c.table) {
      const RecordField& field = record->GetLayout()[placed.field];
      EXPECT_EQ(field.control, placed.control) << "field " << placed.field;
      // Every field of these records uses signed coding.
      EXPECT_EQ(field.coding, FieldCoding::kSigned) << "field " << placed.field;
      ASSERT_TRUE(record->SetNumber(placed.field, Sentinel(placed))) << "field " << placed.field;
      for (uint16_t k = 0; k < placed.width; ++k)
        golden[placed.offset + k] = static_cast<uint8_t>(0x81 + placed.offset + k);
    }
    EXPECT_EQ(std::vector<uint8_t>(record->Bytes().begin(), record->Bytes().end()), golden);

    // Clear must zero every byte, unbound ones included.
    record->Clear();
    EXPECT_EQ(std::vector<uint8_t>(record->Bytes().begin(), record->Bytes().end()), std::vector<uint8_t>(c.size, 0));
    // Reading from the golden bytes proves decoding matches encoding at each offset and width.
    std::copy(golden.begin(), golden.end(), record->Bytes().begin());
    for (const Placed& placed : c.table)
      EXPECT_EQ(record->GetNumber(placed.field), Sentinel(placed)) << "field " << placed.field;
  }
}

}  // namespace
