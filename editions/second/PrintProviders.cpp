#include "editions/second/PrintProviders.h"

#include <algorithm>
#include <string>

#include "base/StringFunctions.h"
#include "editions/newest/PrintProviders.h"
#include "engine/AnsatzBlocks.h"
#include "engine/RechnungstextStore.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"

namespace edition2 {
namespace {

// The current building block between the calls of one template run; serial 0 for none.
struct ProviderState {
  gebaeudeEinmessung_t building;
  int32_t buildingSerial = 0;
};

ProviderState& State() {
  static ProviderState state;
  return state;
}

template <class Record>
Record RecordAt(const uint8_t* bytes) {
  Record record;
  std::copy_n(bytes, Record::kSize, record.Bytes().begin());
  return record;
}

// The block (Record::kType, serial); false, and zeros, when it is missing.
template <class Record>
bool LoadBlock(Record& record, int32_t serial) {
  return GetAnsatzBlock(Record::kType, serial, record.Bytes().data(), Record::kSize) != nullptr;
}

template <class Record>
bool IsPresent() {
  Record record;
  return LoadBlock(record, 1) && record.IsFieldSet(Record::kVorhanden);
}

void SetNumber(char letter, const CPositionRecord& record, size_t field) {
  SetScriptNumber(letter, static_cast<double>(record.GetNumber(field)));
}

// Stored hundredths as money; a header number passes here too, a set one giving 0.01.
void SetMoney(char letter, const CPositionRecord& record, size_t field) { SetScriptBetrag(letter, record.GetNumber(field)); }

void SetInvoiceText(char letter, const CPositionRecord& record, size_t field) {
  SetScriptCString(letter, static_cast<std::string_view>(LoadRechnungstext(static_cast<int32_t>(record.GetNumber(field)))));
}

// A flag of the installation file: 0 when absent.
int InstallationFlag(std::string_view key) {
  const std::string value = GetTemplateEnvironment().GetInstallationString(key);
  return !value.empty() && IsYesChar(value[0]) ? 1 : 0;
}

bool Grenzauskunft(int index) {
  using R = grenzauskunft_t;
  R record;
  if (index != 0 || !LoadBlock(record, 1)) return false;
  SetNumber('a', record, R::kPunkte);
  SetInvoiceText('c', record, R::kText);
  SetMoney('i', record, R::kUN);
  SetMoney('j', record, R::kBetrag2);
  SetNumber('o', record, R::kVorhanden);
  SetNumber('y', record, R::kWert200);
  return true;
}

bool GebaeudeMitGrenze(int index) { return Gebaeude(index, true); }

// Official boundary information: base 200 with base position 2.
void GrenzauskunftStep(NettoCount& count) { count.Add(IsPresent<grenzauskunft_t>(), 200, 2); }

bool NettoZweiteFassung(int index) { return Netto(index, GrenzauskunftStep); }

}  // namespace

// ---- parcel division

// The parcel list and its walk are the newest edition's; the header's letters are this
// edition's.
bool Zerlegung(int index) {
  if (!edition4::Zerlegung(index, LayoutOf<zerlegungHaupt_t>())) return false;
  using Put = edition4::Put;
  static constexpr edition4::VariableSource kHeadVariables[] = {
      {'b', Put::kNumber, 1},
      {'c', Put::kNumber, 2},
      {'o', Put::kNumber, 50},
      {'i', Put::kMoney, layout::kHeaderNumber2},
      {'j', Put::kMoney, layout::kHeaderAmount2},
      {'k', Put::kMoney, layout::kHeaderNumber1},
      {'l', Put::kMoney, layout::kHeaderAmount1},
      {'y', Put::kNumber, 200},
  };
  zerlegungHaupt_t head;
  LoadBlock(head, 1);
  edition4::SetVariables(head, kHeadVariables);
  return true;
}

// ---- single-record positions

bool Grenzfeststellung(int index) {
  using R = grenzfeststellung_t;
  R record;
  if (index != 0 || !LoadBlock(record, 1)) return false;
  SetNumber('a', record, R::kPunkte);
  SetInvoiceText('c', record, R::kText);
  SetScriptNumber('f', 0);
  SetScriptNumber('h', 0);
  SetMoney('i', record, R::kUN);
  SetMoney('j', record, R::kBetrag2);
  SetMoney('k', record, R::kUE);
  SetMoney('l', record, R::kBetrag1);
  SetNumber('o', record, R::kVorhanden);
  SetNumber('y', record, R::kWert200);
  return true;
}

bool Lageplan(int index) {
  using R = lageplan_t;
  R record;
  if (index != 0 || !LoadBlock(record, 1)) return false;
  SetNumber('a', record, R::kAnzahl);
  SetNumber('b', record, R::kBaukosten);
  SetMoney('i', record, R::kUN);
  SetMoney('j', record, R::kBetrag2);
  SetNumber('o', record, R::kVorhanden);
  SetNumber('y', record, R::kWert200);
  return true;
}

// The full sum of the counts of controls 1 to 6: the low bytes alone would bill 256
// certificates as none.
bool Bescheinigung(int index) {
  using R = bescheinigung_t;
  R record;
  if (index != 0 || !LoadBlock(record, 1)) return false;
  int64_t sum = 0;
  for (size_t k = 0; k < R::kAnzahlen; ++k) {
    SetNumber(static_cast<char>('a' + k), record, R::Anzahl(k));
    if (k < 6) sum += record.GetNumber(R::Anzahl(k));
  }
  SetScriptNumber('m', static_cast<double>(sum));
  return true;
}

// ---- building survey

bool Gebaeude(int index, bool withAboveLimit) {
  ProviderState& state = State();
  using R = gebaeudeEinmessung_t;
  const int32_t serial = FindNextAnsatzBlock(R::kType, index == 0 ? 1 : state.buildingSerial + 1);
  state.buildingSerial = 0;
  if (serial <= 0 || !LoadBlock(state.building, serial)) return false;
  state.buildingSerial = serial;
  const R& block = state.building;
  SetNumber('s', block, R::kWert2);
  SetNumber('o', block, R::kVorhanden);
  SetMoney('i', block, R::kUN);
  SetMoney('j', block, R::kBetrag2);
  SetMoney('k', block, R::kUE);
  SetMoney('l', block, R::kBetrag1);
  const TableTotals totals = SumTableRows(block);
  const bool flag = block.IsFieldSet(R::kWert2) && totals.anyWord6;
  SetScriptNumber('t', flag && totals.value <= kGebaeudeWertGrenze ? 1 : 0);
  SetScriptNumber('u', static_cast<double>(totals.value));
  SetScriptNumber('m', static_cast<double>(totals.items));
  SetScriptNumber('n', serial);
  if (withAboveLimit) SetScriptNumber('r', static_cast<double>(totals.aboveLimit));
  SetNumber('y', block, R::kWert200);
  SetScriptNumber('z', index + 1);
  return true;
}

bool GebaeudeEinzel(int index) {
  const ProviderState& state = State();
  using R = gebaeudeEinmessung_t;
  if (state.buildingSerial == 0 || index < 0 || static_cast<size_t>(index) >= R::kRows) return false;
  const auto row = static_cast<size_t>(index);
  const R& block = state.building;
  SetNumber('a', block, R::Row(row, R::kAnzahl));
  SetNumber('b', block, R::Row(row, R::kWert));
  SetNumber('c', block, R::Row(row, R::kWort6));
  SetNumber('d', block, R::Row(row, R::kWort8));
  SetInvoiceText('e', block, R::Row(row, R::kText));
  return true;
}

// ---- totals

bool Netto(int index, const std::function<void(NettoCount&)>& typeSevenStep) {
  if (index != 0) return false;
  const std::pair<char, const char*> flags[] = {
      {'a', "ZWISCHENSUMME"}, {'b', "VU_UEB_INFO"}, {'c', "VU_EINZELN"}, {'d', "UEB_EINZELN"}};
  for (const auto& [letter, key] : flags) SetScriptNumber(letter, InstallationFlag(key));

  NettoCount count;
  zerlegungHaupt_t head;
  if (const uint8_t* division = GetAnsatzBlock(zerlegungHaupt_t::kType, 1, head.Bytes().data(), zerlegungHaupt_t::kSize)) {
    if (head.IsFieldSet(zerlegungHaupt_t::kVorhanden)) count.count = 1;
    if (RecordAt<flurStueckTyp>(division + zerlegungHaupt_t::kSize).IsFieldSet(flurStueckTyp::kFlaeche)) {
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
    count.Add(LoadBlock(building, serial) && building.IsFieldSet(gebaeudeEinmessung_t::kVorhanden), 120, 5);
  SetScriptNumber('n', count.count);
  SetScriptNumber('e', count.position);
  return true;
}

std::span<const KeywordEntry> PrintProviders() {
  static const KeywordEntry providers[] = {
      {"12.1", Zerlegung},
      {"12.1.2_u_12.1.3", edition4::ZerlegungZeile},
      {"12.1_", edition4::ZerlegungGruppe},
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

void ResetProviderState() {
  edition4::ResetProviderState();
  State() = ProviderState{};
}

void FreeProviderState() { edition4::FreeProviderState(); }

}  // namespace edition2
