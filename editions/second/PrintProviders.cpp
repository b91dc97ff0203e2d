#include "editions/second/PrintProviders.h"

#include <utility>

#include "engine/AnsatzBlocks.h"
#include "engine/ScriptVariable.h"

namespace edition2 {
namespace {

using editions::Put;
using editions::SetMoney;
using editions::SetNumber;
using editions::VariableSource;

constexpr int32_t kUE = editions::layout::kHeaderNumber1;
constexpr int32_t kUN = editions::layout::kHeaderNumber2;
constexpr int32_t kBetrag1 = editions::layout::kHeaderAmount1;
constexpr int32_t kBetrag2 = editions::layout::kHeaderAmount2;

constexpr VariableSource kZerlegungVariables[] = {
    {'b', Put::kNumber, 1},  {'c', Put::kNumber, 2},      {'o', Put::kNumber, 50}, {'i', Put::kMoney, kUN},
    {'j', Put::kMoney, kBetrag2}, {'k', Put::kMoney, kUE}, {'l', Put::kMoney, kBetrag1}, {'y', Put::kNumber, 200},
};
constexpr VariableSource kGrenzVariables[] = {
    {'a', Put::kNumber, 2},       {'c', Put::kText, 1},     {'f', Put::kZero, 0},          {'h', Put::kZero, 0},
    {'i', Put::kMoney, kUN},      {'j', Put::kMoney, kBetrag2}, {'k', Put::kMoney, kUE},   {'l', Put::kMoney, kBetrag1},
    {'o', Put::kNumber, 50},      {'y', Put::kNumber, 200},
};
constexpr VariableSource kGrenzauskunftVariables[] = {
    {'a', Put::kNumber, 2},  {'c', Put::kText, 1},   {'i', Put::kMoney, kUN},
    {'j', Put::kMoney, kBetrag2}, {'o', Put::kNumber, 50}, {'y', Put::kNumber, 200},
};
constexpr VariableSource kLageplanVariables[] = {
    {'a', Put::kNumber, 2},  {'b', Put::kNumber, 1},  {'i', Put::kMoney, kUN},
    {'j', Put::kMoney, kBetrag2}, {'o', Put::kNumber, 50}, {'y', Put::kNumber, 200},
};

template <class Record>
bool IsPresent() {
  Record record;
  return editions::LoadBlock(record, 1) && record.IsFieldSet(Record::kVorhanden);
}

bool Grenzauskunft(int index) {
  return editions::SingleRecord(index, grenzauskunft_t::kType, LayoutOf<grenzauskunft_t>(), kGrenzauskunftVariables);
}

bool GebaeudeMitGrenze(int index) { return Gebaeude(index, true); }

// Official boundary information: base 200 with base position 2.
void GrenzauskunftStep(NettoCount& count) { count.Add(IsPresent<grenzauskunft_t>(), 200, 2); }

bool NettoZweiteFassung(int index) { return Netto(index, GrenzauskunftStep); }

}  // namespace

// ---- parcel division and single-record positions

bool Zerlegung(int index) { return editions::Zerlegung(index, LayoutOf<zerlegungHaupt_t>(), kZerlegungVariables); }

bool Grenzfeststellung(int index) {
  return editions::SingleRecord(index, grenzfeststellung_t::kType, LayoutOf<grenzfeststellung_t>(), kGrenzVariables);
}

bool Lageplan(int index) {
  return editions::SingleRecord(index, lageplan_t::kType, LayoutOf<lageplan_t>(), kLageplanVariables);
}

// The full sum of the counts of controls 1 to 6: the low bytes alone would bill 256
// certificates as none.
bool Bescheinigung(int index) { return editions::Certificates<bescheinigung_t>(index, 'a', 6); }

// ---- building survey

bool Gebaeude(int index, bool withAboveLimit) {
  using R = gebaeudeEinmessung_t;
  if (!editions::NextBlock(R::kType, LayoutOf<R>(), index)) return false;
  const editions::BlockWalk& walk = editions::CurrentBlock(R::kType);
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

bool GebaeudeEinzel(int index) {
  using R = gebaeudeEinmessung_t;
  const editions::BlockWalk& walk = editions::CurrentBlock(R::kType);
  if (walk.serial == 0 || index < 0 || static_cast<size_t>(index) >= R::kRows) return false;
  const auto row = static_cast<size_t>(index);
  SetNumber('a', walk.block, R::Row(row, R::kAnzahl));
  SetNumber('b', walk.block, R::Row(row, R::kWert));
  SetNumber('c', walk.block, R::Row(row, R::kWort6));
  SetNumber('d', walk.block, R::Row(row, R::kWort8));
  editions::SetInvoiceText('e', walk.block, R::Row(row, R::kText));
  return true;
}

// ---- totals

bool Netto(int index, const std::function<void(NettoCount&)>& typeSevenStep) {
  if (index != 0) return false;
  const std::pair<char, const char*> flags[] = {
      {'a', "ZWISCHENSUMME"}, {'b', "VU_UEB_INFO"}, {'c', "VU_EINZELN"}, {'d', "UEB_EINZELN"}};
  for (const auto& [letter, key] : flags) SetScriptNumber(letter, editions::InstallationFlag(key));

  NettoCount count;
  zerlegungHaupt_t head;
  if (const uint8_t* division = GetAnsatzBlock(zerlegungHaupt_t::kType, 1, head.Bytes().data(), zerlegungHaupt_t::kSize)) {
    if (head.IsFieldSet(zerlegungHaupt_t::kVorhanden)) count.count = 1;
    if (editions::RecordAt<flurStueckTyp>(division + zerlegungHaupt_t::kSize).IsFieldSet(flurStueckTyp::kFlaeche)) {
      count.base = 350;
      count.position = 1;
    } else if (head.IsFieldSet(zerlegungHaupt_t::kWert2) || head.IsFieldSet(zerlegungHaupt_t::kWert1)) {
      count.base = 200;
      count.position = 10;
    }
  }
  count.Add(IsPresent<grenzfeststellung_t>(), 350, 2);
  typeSevenStep(count);
  count.Add(IsPresent<lageplan_t>(), 350, 4);
  // Every building block that exists, also behind a gap in the serials.
  gebaeudeEinmessung_t building;
  for (int32_t serial = FindNextAnsatzBlock(gebaeudeEinmessung_t::kType, 1); serial > 0;
       serial = FindNextAnsatzBlock(gebaeudeEinmessung_t::kType, serial + 1))
    count.Add(editions::LoadBlock(building, serial) && building.IsFieldSet(gebaeudeEinmessung_t::kVorhanden), 120, 5);
  SetScriptNumber('n', count.count);
  SetScriptNumber('e', count.position);
  return true;
}

std::span<const KeywordEntry> PrintProviders() {
  static const KeywordEntry providers[] = {
      {"12.1", Zerlegung},
      {"12.1.2_u_12.1.3", editions::ZerlegungZeile},
      {"12.1_", editions::ZerlegungGruppe},
      {"12.2", Grenzfeststellung},
      {"12.3", Grenzauskunft},
      {"12.4", Lageplan},
      {"12.5", GebaeudeMitGrenze},
      {"12.5_EINZEL", GebaeudeEinzel},
      {"14", Bescheinigung},
      {"NETTO", NettoZweiteFassung},
  };
  return providers;
}

}  // namespace edition2
