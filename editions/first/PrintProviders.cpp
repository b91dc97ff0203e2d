/*
 * Template keyword handlers for the first edition. Each fills one-letter script variables and
 * answers whether there was data. Absteckung steps the walk to the next type-7 block and sets its
 * values and row totals. AbsteckungEinzel reads a row of whatever block that walk holds, so it
 * needs Absteckung to have positioned it first. PrintProviders hands out the static table of names
 * and handlers.
 */
#include "editions/first/PrintProviders.h"

#include "editions/first/PositionRecords.h"
#include "editions/second/PrintProviders.h"
#include "engine/ScriptVariable.h"

namespace edition1 {
namespace {

using A = gebaeudeAbsteckung_t;
using editions::SetMoney;
using editions::SetNumber;

bool Absteckung(int index) {
  if (!editions::NextBlock(A::kType, LayoutOf<A>(), index)) return false;
  const CPositionRecord& block = editions::CurrentBlock(A::kType).block;
  SetMoney('i', block, A::kUN);
  SetMoney('j', block, A::kBetrag2);
  SetNumber('o', block, A::kVorhanden);
  SetNumber('s', block, A::kWert1);
  SetNumber('y', block, A::kWert200);
  const edition2::TableTotals totals = edition2::SumTableRows<A>(block);
  SetScriptNumber('u', static_cast<double>(totals.value));
  SetScriptNumber('m', static_cast<double>(totals.items));
  // 'z' is the 1-based block number: index 0 gives 1.
  SetScriptNumber('z', index + 1);
  return true;
}

bool AbsteckungEinzel(int index) {
  const editions::BlockWalk& walk = editions::CurrentBlock(A::kType);
  // Serial 0 means the walk holds no block; indices outside 0 to 9 also answer false.
  if (walk.serial == 0 || index < 0 || static_cast<size_t>(index) >= A::kRows) return false;
  const auto row = static_cast<size_t>(index);
  SetNumber('a', walk.block, A::Row(row, A::kAnzahl));
  SetNumber('b', walk.block, A::Row(row, A::kWert));
  // 'c' is always 0, not read from the row's word +6.
  SetScriptNumber('c', 0);
  SetNumber('d', walk.block, A::Row(row, A::kWort8));
  editions::SetInvoiceText('e', walk.block, A::Row(row, A::kText));
  return true;
}

bool GebaeudeOhneGrenze(int index) { return edition2::Gebaeude(index, false); }

// The building setting-out: base 200 with base position 3.
void AbsteckungStep(edition2::NettoCount& count) {
  A block;
  // Base 200 counts only when block 1 loads and its control 50 field is set.
  count.Add(editions::LoadBlock(block, 1) && block.IsFieldSet(A::kVorhanden), 200, 3);
}

bool Netto(int index) { return edition2::Netto(index, AbsteckungStep); }

}  // namespace

std::span<const KeywordEntry> PrintProviders() {
  // The byte order puts "12.1.2_u_12.1.3" before "12.1_", since '.' sorts below '_'.
  static const KeywordEntry providers[] = {
      {"12.1", edition2::Zerlegung},
      {"12.1.2_u_12.1.3", editions::ZerlegungZeile},
      {"12.1_", editions::ZerlegungGruppe},
      {"12.2", edition2::Grenzfeststellung},
      {"12.3", Absteckung},
      {"12.3_EINZEL", AbsteckungEinzel},
      {"12.4", edition2::Lageplan},
      {"12.5", GebaeudeOhneGrenze},
      {"12.5_EINZEL", edition2::GebaeudeEinzel},
      {"14", edition2::Bescheinigung},
      {"NETTO", Netto},
  };
  return providers;
}

}  // namespace edition1
