#pragma once
// The keyword providers of the two older editions (second and first), over their records:
// their headers keep the amounts of number 1 and number 2 (20002, 20005), their letters are
// their own, and their "NETTO" counts every building block. The 2008 edition's records are
// the 2011 edition's but type 7, so each edition hands its record types and its type-7 step.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <vector>

#include "editions/common/Providers.h"

namespace editions::older {

// "12.1", "12.2", "12.4" with the older letters.
bool Zerlegung(int index, const RecordLayout& headLayout);
bool Grenzfeststellung(int index, const RecordLayout& layout);
bool Lageplan(int index, const RecordLayout& layout);

// "14": the full sum of the counts of controls 1 to 6: the low bytes alone would bill 256
// certificates as none.
template <class Record>
bool Bescheinigung(int index) {
  return Certificates<Record>(index, 'a', 6);
}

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

// "12.5": the next building block; `withAboveLimit` sets r, the buildings above the value
// limit.
template <class Record>
bool Gebaeude(int index, bool withAboveLimit) {
  using R = Record;
  if (!NextBlock(R::kType, LayoutOf<R>(), index)) return false;
  const BlockWalk& walk = CurrentBlock(R::kType);
  const CPositionRecord& block = walk.block;
  SetNumber('s', block, R::kWert2);
  SetNumber('o', block, R::kVorhanden);
  SetMoney('i', block, R::kUN);
  SetMoney('j', block, R::kBetrag2);
  SetMoney('k', block, R::kUE);
  SetMoney('l', block, R::kBetrag1);
  const TableTotals totals = SumTableRows<R>(block);
  const bool flag = block.IsFieldSet(R::kWert2) && totals.anyWord6;
  SetScriptNumber('t', flag && totals.value <= kGebaeudeWertGrenze ? 1 : 0);
  SetScriptNumber('u', static_cast<double>(totals.value));
  SetScriptNumber('m', static_cast<double>(totals.items));
  SetScriptNumber('n', walk.serial);
  if (withAboveLimit) SetScriptNumber('r', static_cast<double>(totals.aboveLimit));
  SetNumber('y', block, R::kWert200);
  SetScriptNumber('z', index + 1);
  return true;
}

// "12.5_EINZEL": row `index` of the current building block.
template <class Record>
bool GebaeudeEinzel(int index) {
  using R = Record;
  const BlockWalk& walk = CurrentBlock(R::kType);
  if (walk.serial == 0 || index < 0 || static_cast<size_t>(index) >= R::kRows) return false;
  const auto row = static_cast<size_t>(index);
  SetNumber('a', walk.block, R::Row(row, R::kAnzahl));
  SetNumber('b', walk.block, R::Row(row, R::kWert));
  SetNumber('c', walk.block, R::Row(row, R::kWort6));
  SetNumber('d', walk.block, R::Row(row, R::kWort8));
  SetRechnungstext('e', walk.block, R::Row(row, R::kText));
  return true;
}

// Block 1 of the type is there with the flag of control 50 set.
template <class Record>
bool IsPresent() {
  Record record;
  return LoadBlock(record, 1) && record.IsFieldSet(Record::kVorhanden);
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

// "NETTO"'s installation flags a-d.
void SetNettoFlags();
// The parcel division's part of the count: present with the flag of control 50; base 350
// (position 1) when its first parcel has an area, else 200 (position 10) with control 1
// or 2 set.
void CountParcels(NettoCount& count, const uint8_t* division, const CPositionRecord& head);

// "NETTO" over the edition's records, with the edition's step for its type-7 position,
// taken after the boundary determination and before the site plan.
template <class ZerlegungRecord, class GrenzRecord, class LageplanRecord, class GebaeudeRecord>
bool Netto(int index, const std::function<void(NettoCount&)>& typeSevenStep) {
  if (index != 0) return false;
  SetNettoFlags();
  NettoCount count;
  ZerlegungRecord head;
  if (const uint8_t* division = GetAnsatzBlock(ZerlegungRecord::kType, 1, head.Bytes().data(), ZerlegungRecord::kSize))
    CountParcels(count, division + ZerlegungRecord::kSize, head);
  count.Add(IsPresent<GrenzRecord>(), 350, 2);
  typeSevenStep(count);
  count.Add(IsPresent<LageplanRecord>(), 350, 4);
  // Every building block that exists, also behind a gap in the serials.
  GebaeudeRecord building;
  for (int32_t serial = FindNextAnsatzBlock(GebaeudeRecord::kType, 1); serial > 0;
       serial = FindNextAnsatzBlock(GebaeudeRecord::kType, serial + 1))
    count.Add(LoadBlock(building, serial) && building.IsFieldSet(GebaeudeRecord::kVorhanden), 120, 5);
  SetScriptNumber('n', count.count);
  SetScriptNumber('e', count.position);
  return true;
}

// The keyword table of the 2011 and 2008 editions over their records: the edition hands
// its type-7 entries ("12.3..."), whether "12.5" sets r, and its type-7 "NETTO" step.
template <class ZerlegungRecord, class GrenzRecord, class LageplanRecord, class GebaeudeRecord, class BescheinigungRecord>
std::vector<KeywordEntry> Keywords(std::initializer_list<KeywordEntry> typeSeven, bool withAboveLimit,
                                   void (*typeSevenStep)(NettoCount&)) {
  std::vector<KeywordEntry> entries = {
      {"12.1", [](int index) { return older::Zerlegung(index, LayoutOf<ZerlegungRecord>()); }},
      {"12.1.2_u_12.1.3", ZerlegungZeile},
      {"12.1_", ZerlegungGruppe},
      {"12.2", [](int index) { return older::Grenzfeststellung(index, LayoutOf<GrenzRecord>()); }},
  };
  entries.insert(entries.end(), typeSeven);
  entries.insert(entries.end(), {
      {"12.4", [](int index) { return older::Lageplan(index, LayoutOf<LageplanRecord>()); }},
      {"12.5", [withAboveLimit](int index) { return older::Gebaeude<GebaeudeRecord>(index, withAboveLimit); }},
      {"12.5_EINZEL", GebaeudeEinzel<GebaeudeRecord>},
      {"14", Bescheinigung<BescheinigungRecord>},
      {"NETTO",
       [typeSevenStep](int index) {
         return Netto<ZerlegungRecord, GrenzRecord, LageplanRecord, GebaeudeRecord>(index, typeSevenStep);
       }},
  });
  return entries;
}

}  // namespace editions::older
