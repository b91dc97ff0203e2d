#include "editions/first/PrintProviders.h"

#include "editions/first/PositionRecords.h"
#include "editions/newest/PrintProviders.h"
#include "editions/second/PrintProviders.h"
#include "engine/AnsatzBlocks.h"
#include "engine/RechnungstextStore.h"
#include "engine/ScriptVariable.h"

namespace edition1 {
namespace {

using A = gebaeudeAbsteckung_t;

// The current setting-out block; serial 0 for none.
struct ProviderState {
  A absteckung;
  int32_t absteckungSerial = 0;
};

ProviderState& State() {
  static ProviderState state;
  return state;
}

void SetNumber(char letter, const CPositionRecord& record, size_t field) {
  SetScriptNumber(letter, static_cast<double>(record.GetNumber(field)));
}

bool Absteckung(int index) {
  ProviderState& state = State();
  const int32_t serial = FindNextAnsatzBlock(A::kType, index == 0 ? 1 : state.absteckungSerial + 1);
  state.absteckungSerial = 0;
  if (serial <= 0 || !GetAnsatzBlock(A::kType, serial, state.absteckung.Bytes().data(), A::kSize)) return false;
  state.absteckungSerial = serial;
  const A& block = state.absteckung;
  SetScriptBetrag('i', block.GetNumber(A::kUN));
  SetScriptBetrag('j', block.GetNumber(A::kBetrag2));
  SetNumber('o', block, A::kVorhanden);
  SetNumber('s', block, A::kWert1);
  SetNumber('y', block, A::kWert200);
  const edition2::TableTotals totals = edition2::SumTableRows(block);
  SetScriptNumber('u', static_cast<double>(totals.value));
  SetScriptNumber('m', static_cast<double>(totals.items));
  SetScriptNumber('z', index + 1);
  return true;
}

bool AbsteckungEinzel(int index) {
  const ProviderState& state = State();
  if (state.absteckungSerial == 0 || index < 0 || static_cast<size_t>(index) >= A::kRows) return false;
  const auto row = static_cast<size_t>(index);
  const A& block = state.absteckung;
  SetNumber('a', block, A::Row(row, A::kAnzahl));
  SetNumber('b', block, A::Row(row, A::kWert));
  SetScriptNumber('c', 0);
  SetNumber('d', block, A::Row(row, A::kWort8));
  const auto text = static_cast<int32_t>(block.GetNumber(A::Row(row, A::kText)));
  SetScriptCString('e', static_cast<std::string_view>(LoadRechnungstext(text)));
  return true;
}

bool GebaeudeOhneGrenze(int index) { return edition2::Gebaeude(index, false); }

// The building setting-out: base 200 with base position 3.
void AbsteckungStep(edition2::NettoCount& count) {
  A block;
  count.Add(GetAnsatzBlock(A::kType, 1, block.Bytes().data(), A::kSize) && block.IsFieldSet(A::kVorhanden), 200, 3);
}

bool Netto(int index) { return edition2::Netto(index, AbsteckungStep); }

}  // namespace

std::span<const KeywordEntry> PrintProviders() {
  static const KeywordEntry providers[] = {
      {"12.1", edition2::Zerlegung},
      {"12.1.2_u_12.1.3", edition4::ZerlegungZeile},
      {"12.1_", edition4::ZerlegungGruppe},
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

void ResetProviderState() {
  edition2::ResetProviderState();
  State() = ProviderState{};
}

void FreeProviderState() { edition2::FreeProviderState(); }

}  // namespace edition1
