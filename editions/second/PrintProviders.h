#pragma once
// The second edition's template keywords: the shared providers with this edition's letters.
// The first edition's module takes most of them from here and replaces what it does
// otherwise.

#include <cstdint>
#include <functional>
#include <span>

#include "editions/common/Providers.h"
#include "editions/second/PositionRecords.h"
#include "engine/KeywordTable.h"

namespace edition2 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

using editions::FreeProviderState;
using editions::ResetProviderState;

// The providers the first edition shares.
bool Zerlegung(int index);          // "12.1"
bool Grenzfeststellung(int index);  // "12.2"
bool Lageplan(int index);           // "12.4"
bool GebaeudeEinzel(int index);     // "12.5_EINZEL"
bool Bescheinigung(int index);      // "14"
// "12.5"; `withAboveLimit` sets r, the buildings above the value limit.
bool Gebaeude(int index, bool withAboveLimit);

// The values above which a building counts in r, and up to which a block with the flag
// of control 2 is billed as one (t).
inline constexpr int64_t kGebaeudeWertGrenze = 50000;

// The totals of a block's ten table rows: a row with word +8 set stands for one item of the
// row's value, any other row for `count` items of it each.
struct TableTotals {
  int64_t value = 0;       // u
  int64_t items = 0;       // m
  int64_t aboveLimit = 0;  // r: items whose value is above kGebaeudeWertGrenze
  bool anyWord6 = false;
};

// The block is a Record, or a record in its layout.
template <class Record>
TableTotals SumTableRows(const CPositionRecord& block) {
  TableTotals totals;
  for (size_t row = 0; row < Record::kRows; ++row) {
    const int64_t count = block.GetNumber(Record::Row(row, Record::kAnzahl));
    const int64_t value = block.GetNumber(Record::Row(row, Record::kWert));
    const int64_t items = block.IsFieldSet(Record::Row(row, Record::kWort8)) ? 1 : count;
    totals.value += items * value;
    totals.items += items;
    if (value > kGebaeudeWertGrenze) totals.aboveLimit += items;
    if (block.IsFieldSet(Record::Row(row, Record::kWort6))) totals.anyWord6 = true;
  }
  return totals;
}

// "NETTO"'s count of the positions present (n) and the base position (e) of the highest
// base value so far.
struct NettoCount {
  int count = 0;
  int base = 0;
  int position = 0;

  // A present position counts; its base leads when it is higher than every one before.
  void Add(bool present, int positionBase, int basePosition) {
    if (!present) return;
    ++count;
    if (base < positionBase) {
      base = positionBase;
      position = basePosition;
    }
  }
};

// "NETTO" with the edition's step for its type-7 position, taken after the boundary
// determination and before the site plan.
bool Netto(int index, const std::function<void(NettoCount&)>& typeSevenStep);

}  // namespace edition2
