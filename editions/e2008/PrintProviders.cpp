/*
 * Supplies the 2008 keyword table: the older shared keywords for the 2011 records, plus 12.3 and
 * 12.3_EINZEL for block type 7. 12.3 moves to the next stored block and sets the position's values
 * and row totals. 12.3_EINZEL then reads one row of that current block, so it gives nothing until
 * 12.3 has found a block.
 */
#include "editions/e2008/PrintProviders.h"

#include <vector>

#include "editions/common/OlderProviders.h"
#include "editions/e2008/PositionRecords.h"
#include "engine/ScriptVariable.h"

namespace edition2008 {
namespace {

using A = gebaeudeAbsteckung_t;
using editions::SetMoney;
using editions::SetNumber;
namespace older = editions::older;

bool Absteckung(int index) {
  // Fails once no further block is found, which ends the template's walk over the blocks.
  if (!editions::NextBlock(A::kType, LayoutOf<A>(), index)) return false;
  const CPositionRecord& block = editions::CurrentBlock(A::kType).block;
  SetMoney('i', block, A::kUN);
  SetMoney('j', block, A::kBetrag2);
  SetNumber('o', block, A::kVorhanden);
  SetNumber('s', block, A::kWert1);
  SetNumber('y', block, A::kWert200);
  const older::TableTotals totals = older::SumTableRows<A>(block);
  SetScriptNumber('u', static_cast<double>(totals.value));
  SetScriptNumber('m', static_cast<double>(totals.items));
  // The 1-based block number: index 0 gives 1.
  SetScriptNumber('z', index + 1);
  return true;
}

bool AbsteckungEinzel(int index) {
  const editions::BlockWalk& walk = editions::CurrentBlock(A::kType);
  // Serial 0 means no block is current; only rows 0 to 9 exist.
  if (walk.serial == 0 || index < 0 || static_cast<size_t>(index) >= A::kRows) return false;
  const auto row = static_cast<size_t>(index);
  SetNumber('a', walk.block, A::Row(row, A::kAnzahl));
  SetNumber('b', walk.block, A::Row(row, A::kWert));
  // The word at +6 has no control, so 'c' is always 0.
  SetScriptNumber('c', 0);
  SetNumber('d', walk.block, A::Row(row, A::kWort8));
  editions::SetRechnungstext('e', walk.block, A::Row(row, A::kText));
  return true;
}

// The building setting-out: base 200 with base position 3.
void AbsteckungStep(older::NettoCount& count) { count.Add(older::IsPresent<A>(), 200, 3); }

}  // namespace

std::span<const KeywordEntry> PrintProviders() {
  // Eleven entries in all, and they must stay strictly ascending by name for the search.
  static const std::vector<KeywordEntry> providers =
      older::Keywords<zerlegungHaupt_t, grenzfeststellung_t, lageplan_t, gebaeudeEinmessung_t, bescheinigung_t>(
          {{"12.3", Absteckung}, {"12.3_EINZEL", AbsteckungEinzel}}, false, AbsteckungStep);
  return providers;
}

}  // namespace edition2008
