/*
 * Supplies the newest edition's print-template keywords. Each provider reads position blocks from
 * the block store, sets single-letter script variables and returns false when it has nothing more
 * to print. Index 0 starts a walk, and later indexes move on from the block the previous call
 * chose. All providers share one static ProviderState, so order matters: "12.1" loads the parcel
 * list before "12.1_" walks its groups and "12.1.2_u_12.1.3" their rows, "12.5_GE", "22_BLOCK" and
 * "11.3" pick the blocks their detail keywords read, and ResetProviderState opens the parcel walk.
 */
#include "editions/newest/PrintProviders.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/StringFunctions.h"
#include "editions/newest/PositionRecords.h"
#include "engine/AnsatzBlocks.h"
#include "engine/AnsatzKopf.h"
#include "engine/RechnungstextStore.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "platform/runtime/Format.h"

namespace edition4 {
namespace {

// Capacity of the parcel list: Zerlegung makes room for this many rows after the header, and the
// group walk stops at this row.
constexpr int kParcelRows = 400;
// Rows per stored block, passed to ReadAnsatzBlockList together with the row count and the row
// size.
constexpr int kParcelsPerBlock = 20;
// Parcel finds row r at the header's fixed size plus r times the row size inside this buffer.
constexpr size_t kParcelListSize = zerlegungHaupt_t::kSize + kParcelRows * flurStueckTyp::kSize;
// RuecknahmeZeit accepts only indexes 0 to 2.
constexpr int kWithdrawalHourPairs = 3;

// What the providers keep between their calls in one template run.
struct ProviderState {
  std::vector<uint8_t> parcels;  // header and 400 rows; empty when not read in this run
  // First row of the current group. ZerlegungZeile moves it up to parcelCursor once it runs past
  // the group, and that is what lets ZerlegungGruppe start the next group.
  int groupStart = 0;
  // One past the current group's last row. The default of 400 makes ZerlegungGruppe refuse to run
  // until ResetProviderState sets the cursor to 0.
  int parcelCursor = kParcelRows;
  // Serial 0: no current block.
  LaidOutRecord building;
  int32_t buildingSerial = 0;
  digitaleGeobasisdaten_t geobasis;
  int32_t geobasisSerial = 0;
  antragsruecknahme_t withdrawal;
  int32_t withdrawalSerial = 0;
};

// A function-local static, built on first use and kept for the whole program.
ProviderState& State() {
  static ProviderState state;
  return state;
}

// Swapping with an empty vector releases the storage, not just the contents. An empty list is what
// the parcel providers test for to mean no list.
void FreeParcels() { std::vector<uint8_t>().swap(State().parcels); }

// Copies Record::kSize bytes into a fresh record, so bytes must hold at least that many.
template <class Record>
Record RecordAt(const uint8_t* bytes) {
  Record record;
  std::copy_n(bytes, Record::kSize, record.Bytes().begin());
  return record;
}

// No bounds check here; callers keep row below kParcelRows.
flurStueckTyp Parcel(int row) {
  return RecordAt<flurStueckTyp>(State().parcels.data() + zerlegungHaupt_t::kSize + row * flurStueckTyp::kSize);
}

// The block (Record::kType, serial); false, and zeros, when it is missing.
template <class Record>
bool LoadBlock(Record& record, int32_t serial) {
  // Success is judged only by GetAnsatzBlock returning non-null.
  return GetAnsatzBlock(Record::kType, serial, record.Bytes().data(), Record::kSize) != nullptr;
}

// Used for records whose size comes from a runtime layout rather than from a type.
bool LoadBlock(int32_t type, CPositionRecord& record, int32_t serial) {
  return GetAnsatzBlock(type, serial, record.Bytes().data(), record.GetSize()) != nullptr;
}

// The next block of the type for a block iterator: from serial 1 for index 0, else after
// the previous one.
int32_t NextSerial(int32_t type, int index, int32_t previous) {
  // Example: index 0 searches from serial 1, and index 3 after block 12 searches from 13. Callers
  // treat a result of 0 or less as no block.
  return FindNextAnsatzBlock(type, index == 0 ? 1 : previous + 1);
}

void SetNumber(char letter, const CPositionRecord& record, size_t field) {
  SetScriptNumber(letter, static_cast<double>(record.GetNumber(field)));
}

// The stored hundredths as money: a set flag gives 0.01.
void SetMoney(char letter, const CPositionRecord& record, size_t field) { SetScriptBetrag(letter, record.GetNumber(field)); }

void SetInvoiceText(char letter, const CPositionRecord& record, size_t field) {
  // The field holds an invoice-text id; the loaded text, not the id, becomes the variable.
  SetScriptCString(letter, static_cast<std::string_view>(LoadRechnungstext(static_cast<int32_t>(record.GetNumber(field)))));
}

}  // namespace

void SetVariables(const CPositionRecord& record, std::span<const VariableSource> variables) {
  for (const VariableSource& variable : variables) {
    // kZero is handled before the control check, so it sets 0 even when the layout lacks the
    // control; its control value is never read.
    if (variable.put == Put::kZero) {
      SetScriptNumber(variable.letter, 0);
      continue;
    }
    // A variable whose control is unbound keeps the value it had before this call.
    if (!record.HasControl(variable.control)) continue;
    const size_t field = record.FieldOf(variable.control);
    switch (variable.put) {
      case Put::kNumber: SetNumber(variable.letter, record, field); break;
      case Put::kMoney: SetMoney(variable.letter, record, field); break;
      case Put::kText: SetInvoiceText(variable.letter, record, field); break;
      // Already handled above; listed so the switch covers every Put value.
      case Put::kZero: break;
    }
  }
}

namespace {

// In the tables below, k takes kUE and i takes kUN, both as money.
constexpr int kUE = layout::kHeaderNumber1;
constexpr int kUN = layout::kHeaderNumber2;

// Each table maps letters to one position record's controls; j, and l where it is listed, are
// always set to 0.
constexpr VariableSource kZerlegungVariables[] = {
    {'b', Put::kNumber, 51}, {'c', Put::kZero, 0},    {'o', Put::kNumber, 50},  {'i', Put::kMoney, kUN},
    {'j', Put::kZero, 0},    {'k', Put::kMoney, kUE}, {'l', Put::kZero, 0},     {'v', Put::kNumber, 201},
    {'x', Put::kNumber, 53}, {'y', Put::kNumber, 200},
};
constexpr VariableSource kGrenzVariables[] = {
    {'a', Put::kNumber, 2},  {'b', Put::kNumber, 51}, {'c', Put::kZero, 0},    {'d', Put::kText, 1},
    {'i', Put::kMoney, kUN}, {'j', Put::kZero, 0},    {'k', Put::kMoney, kUE}, {'l', Put::kZero, 0},
    {'o', Put::kNumber, 50}, {'v', Put::kNumber, 201}, {'x', Put::kNumber, 53}, {'y', Put::kNumber, 200},
};
constexpr VariableSource kUebertragungVariables[] = {
    {'a', Put::kNumber, 2},   {'c', Put::kText, 1},  {'o', Put::kNumber, 50}, {'i', Put::kMoney, kUN},
    {'j', Put::kZero, 0},     {'v', Put::kNumber, 201}, {'x', Put::kNumber, 53}, {'y', Put::kZero, 0},
};
constexpr VariableSource kAbmarkungVariables[] = {
    {'a', Put::kNumber, 3},  {'b', Put::kNumber, 5},   {'c', Put::kNumber, 2},   {'d', Put::kText, 1},
    {'e', Put::kNumber, 4},  {'i', Put::kMoney, kUN},  {'j', Put::kZero, 0},     {'k', Put::kMoney, kUE},
    {'l', Put::kZero, 0},    {'m', Put::kMoney, 6},    {'o', Put::kNumber, 50},  {'v', Put::kNumber, 201},
    {'x', Put::kNumber, 53}, {'y', Put::kNumber, 200},
};
constexpr VariableSource kLageplanVariables[] = {
    {'a', Put::kNumber, 2},   {'b', Put::kNumber, 1},    {'o', Put::kNumber, 50},
    {'i', Put::kMoney, kUN},  {'j', Put::kZero, 0},      {'v', Put::kNumber, 201},
    {'x', Put::kNumber, layout::kRoleReadByProvider},    {'y', Put::kZero, 0},
};
constexpr VariableSource kGebaeudeVariables[] = {
    {'s', Put::kNumber, 2},  {'o', Put::kNumber, 50},  {'i', Put::kMoney, kUN},  {'j', Put::kZero, 0},
    {'k', Put::kMoney, kUE}, {'l', Put::kZero, 0},     {'v', Put::kNumber, 201}, {'x', Put::kNumber, 53},
    {'y', Put::kNumber, 200},
};

// False for an empty list.
bool AnySet(const CPositionRecord& record, std::initializer_list<size_t> fields) {
  return std::any_of(fields.begin(), fields.end(), [&record](size_t field) { return record.IsFieldSet(field); });
}

std::string Installation(std::string_view key) { return GetTemplateEnvironment().GetInstallationString(key); }

// A flag of the installation file: 0 when absent.
int InstallationFlag(std::string_view key) {
  const std::string value = Installation(key);
  // Only the first character decides: a value starting with a yes character gives 1, and anything
  // else, including an empty value, gives 0.
  return !value.empty() && IsYesChar(value[0]) ? 1 : 0;
}

void SetDecimalCharacters() {
  // substr(0, 1) keeps the first character and gives an empty string when the setting is empty.
  SetScriptString('q', Installation("DEZPKT").substr(0, 1));
  SetScriptString('r', Installation("DEZSEP").substr(0, 1));
}

// ---- parcel division

}  // namespace

// Only index 0 does work, so the list loads once per walk.
bool Zerlegung(int index, const RecordLayout& headLayout) {
  if (index != 0) return false;
  ProviderState& state = State();
  // Sizes and zeroes the buffer, so rows the store leaves unfilled read as rows without an area.
  state.parcels.assign(kParcelListSize, 0);
  // A count of 0 or less means no list; freeing the buffer makes the group and row providers
  // return false.
  if (ReadAnsatzBlockList(zerlegungHaupt_t::kType, state.parcels.data(), kParcelRows, flurStueckTyp::kSize,
                          static_cast<int>(headLayout.size), kParcelsPerBlock) <= 0) {
    FreeParcels();
    return false;
  }
  // The rows follow the header as the newest edition places them.
  CPositionRecord head(headLayout);
  // Only the first headLayout.size bytes form the head record that feeds the variables.
  std::copy_n(state.parcels.begin(), headLayout.size, head.Bytes().begin());
  SetVariables(head, kZerlegungVariables);
  // groupStart and parcelCursor are left as they are; ResetProviderState is what sets both to 0.
  return true;
}

// The next group of parcels: the rows with an area up to the next row without one.
bool ZerlegungGruppe(int) {
  ProviderState& state = State();
  // Refuses when there is no list, when the walk is past the last row, or when ZerlegungZeile has
  // not yet run past the previous group.
  if (state.parcels.empty() || state.parcelCursor >= kParcelRows || state.groupStart < state.parcelCursor) return false;
  // Rows without an area before the group are skipped first.
  int first = state.groupStart;
  while (first < kParcelRows && !Parcel(first).IsFieldSet(flurStueckTyp::kFlaeche)) ++first;
  // No row with an area is left, so the list is freed and every later parcel call returns false.
  if (first == kParcelRows) {
    FreeParcels();
    return false;
  }
  // The row walk starts on the group's first row, not on the empty rows before it.
  state.groupStart = state.parcelCursor = first;
  // Example: rows 5 to 8 hold areas 120, 40 (a remainder), 300 and 60, and row 9 has none. The
  // loop gives f = 480 and n = 3 and stops with parcelCursor 9, while the row walk still shows all
  // four rows.
  int64_t area = 0;
  int count = 0;
  for (; state.parcelCursor < kParcelRows; ++state.parcelCursor) {
    const flurStueckTyp parcel = Parcel(state.parcelCursor);
    if (!parcel.IsFieldSet(flurStueckTyp::kFlaeche)) break;
    // Remainder rows stay in the group and in the row walk but add neither area nor count.
    if (parcel.IsFieldSet(flurStueckTyp::kReststueck)) continue;
    area += parcel.GetNumber(flurStueckTyp::kFlaeche);
    ++count;
  }
  // a is always 0 for a group.
  SetScriptNumber('a', 0);
  SetScriptNumber('f', static_cast<double>(area));
  SetScriptNumber('n', count);
  return true;
}

bool ZerlegungZeile(int index) {
  ProviderState& state = State();
  if (state.parcels.empty()) return false;
  // index counts from the group's first row, and remainder rows are included.
  const int row = state.groupStart + index;
  if (row >= state.parcelCursor) {
    // Running past the group copies the cursor into groupStart, which opens ZerlegungGruppe for
    // the next group.
    state.groupStart = state.parcelCursor;
    return false;
  }
  using R = flurStueckTyp;
  const R parcel = Parcel(row);
  SetNumber('o', parcel, R::kFlaeche);
  // Value per unit of area; the quotient is formed before the conversion to double.
  SetScriptNumber('p', static_cast<double>(parcel.GetNumber(R::kWert) / parcel.GetNumber(R::kFlaeche)));
  SetScriptString('l', static_cast<std::string_view>(parcel.GetText(R::kBezeichnung)));
  SetNumber('m', parcel, R::kReststueck);
  return true;
}

// ---- single-record positions

bool SingleRecord(int index, int32_t type, const RecordLayout& layout, std::span<const VariableSource> variables) {
  CPositionRecord record(layout);
  // Only index 0 and only block serial 1.
  if (index != 0 || !LoadBlock(type, record, 1)) return false;
  SetVariables(record, variables);
  return true;
}

bool Grenzfeststellung(int index, const RecordLayout& layout) {
  return SingleRecord(index, grenzfeststellung_t::kType, layout, kGrenzVariables);
}
bool Uebertragung(int index, const RecordLayout& layout) {
  return SingleRecord(index, uebertragungGp_t::kType, layout, kUebertragungVariables);
}
bool Abmarkung(int index, const RecordLayout& layout) {
  return SingleRecord(index, abmarkung_t::kType, layout, kAbmarkungVariables);
}
bool Lageplan(int index, const RecordLayout& layout) {
  return SingleRecord(index, lageplan_t::kType, layout, kLageplanVariables);
}

bool Bescheinigung(int index) {
  using R = bescheinigung_t;
  R record;
  // Only index 0 and only block serial 1.
  if (index != 0 || !LoadBlock(record, 1)) return false;
  int64_t certificates = 0;
  // Count k goes to letter 'b' + k, so the first count is b; only counts 0 to 4 enter the total in
  // m.
  for (size_t k = 0; k < R::kAnzahlen; ++k) {
    SetNumber(static_cast<char>('b' + k), record, R::Anzahl(k));
    if (k < 5) certificates += record.GetNumber(R::Anzahl(k));
  }
  SetScriptNumber('m', static_cast<double>(certificates));
  return true;
}

namespace {

bool Praesentationsausgaben(int index) {
  using R = praesentationsausgaben_t;
  R record;
  if (index != 0 || !LoadBlock(record, 1)) return false;
  // Count k goes to letter 'a' + k.
  for (size_t k = 0; k < R::kAnzahlen; ++k) SetNumber(static_cast<char>('a' + k), record, R::Anzahl(k));
  return true;
}

}  // namespace

// ---- building survey

namespace {

bool HasBuildings(const CPositionRecord& block, const GebaeudeLayout& layout) {
  // A block has buildings when the count field of any of its rows is set.
  for (size_t row = 0; row < layout::kGebaeudeRows; ++row)
    if (block.IsFieldSet(layout.Row(row, gebaeudeEinmessung_t::kAnzahl))) return true;
  return false;
}

// The next building block with a building after `start`; 0 when none is left. Blocks
// without buildings are passed over, so the blocks behind them are still billed.
int32_t NextBuildingBlock(int32_t start, CPositionRecord& block, const GebaeudeLayout& layout) {
  // Each candidate is loaded into block, so on a nonzero return block holds the found block.
  for (int32_t serial = FindNextAnsatzBlock(gebaeudeEinmessung_t::kType, start); serial > 0;
       serial = FindNextAnsatzBlock(gebaeudeEinmessung_t::kType, serial + 1)) {
    if (LoadBlock(gebaeudeEinmessung_t::kType, block, serial) && HasBuildings(block, layout)) return serial;
  }
  return 0;
}

}  // namespace

bool Gebaeude(int index, const GebaeudeLayout& layout) {
  ProviderState& state = State();
  // The layout's record is adopted before the search loads into it.
  state.building.Adopt(layout.record);
  // Index 0 searches from serial 1, and later indexes search after the current block. A failed
  // search leaves serial 0, which makes GebaeudeEinzel return false.
  state.buildingSerial = NextBuildingBlock(index == 0 ? 1 : state.buildingSerial + 1, state.building, layout);
  if (state.buildingSerial == 0) return false;
  SetVariables(state.building, kGebaeudeVariables);
  // n is the block's serial, and z is the 1-based number of blocks shown so far.
  SetScriptNumber('n', state.buildingSerial);
  SetScriptNumber('z', index + 1);
  return true;
}

bool GebaeudeEinzel(int index, const GebaeudeLayout& layout) {
  const ProviderState& state = State();
  using R = gebaeudeEinmessung_t;
  // Needs a current block from Gebaeude; index picks a row from 0 to kRows - 1.
  if (state.buildingSerial == 0 || index < 0 || static_cast<size_t>(index) >= R::kRows) return false;
  const auto row = static_cast<size_t>(index);
  const CPositionRecord& block = state.building;
  SetNumber('a', block, layout.Row(row, R::kAnzahl));
  SetNumber('b', block, layout.Row(row, R::kWert));
  SetNumber('c', block, layout.Row(row, R::kAnzahl2));
  SetNumber('d', block, layout.Row(row, R::kAnzahl3));
  SetInvoiceText('e', block, layout.Row(row, R::kText));
  // f is set only when the layout has a main-building field.
  if (layout.HasMainBuildings()) SetNumber('f', block, layout.Row(row, R::kHauptgebaeude));
  return true;
}

namespace {

// ---- digital base data

using Geo = digitaleGeobasisdaten_t;

// Control 7 does not count: it only qualifies the counts of 1 to 6.
bool IsEmptyGeobasis(const Geo& block) {
  // Any one of these controls being set makes the block non-empty.
  for (int control : {1, 2, 3, 4, 5, 6, 8, 10, 13, 15, 18, 19, 20, 21, 23, 24, 25})
    if (block.IsFieldSet(Geo::Control(control))) return false;
  return true;
}

bool GeobasisBlock(int index) {
  ProviderState& state = State();
  // Indexes at or beyond kMaxBlocks give -1, which ends the walk without a search.
  const int32_t serial = index < Geo::kMaxBlocks ? NextSerial(Geo::kType, index, state.geobasisSerial) : -1;
  // Cleared before loading, so a failed call leaves no current block and every "22.x" provider
  // returns false.
  state.geobasisSerial = 0;
  if (serial <= 0 || !LoadBlock(state.geobasis, serial)) return false;
  state.geobasisSerial = serial;
  // m = 1 marks a block with none of the counted controls set.
  SetScriptNumber('m', IsEmptyGeobasis(state.geobasis) ? 1 : 0);
  SetScriptNumber('z', index + 1);
  return true;
}

// One of the digital-base-data positions: the controls set into a, b, ... in order when
// any of `billed` is set in the current block.
struct GeobasisPosition {
  // The position prints only when at least one of these controls' fields is set.
  std::initializer_list<int> billed;
  std::initializer_list<int> controls;  // 0 sets the number 1
};

bool Geobasis(const GeobasisPosition& position) {
  const ProviderState& state = State();
  if (state.geobasisSerial == 0) return false;
  const Geo& block = state.geobasis;
  if (std::none_of(position.billed.begin(), position.billed.end(),
                   [&block](int control) { return block.IsFieldSet(Geo::Control(control)); }))
    return false;
  // Example: Geobasis1's controls {8, 0, 10, 11, 12} set a from control 8, b to 1, c from 10, d
  // from 11 and e from 12.
  char letter = 'a';
  for (int control : position.controls) {
    if (control == 0)
      SetScriptNumber(letter, 1);
    else
      SetNumber(letter, block, Geo::Control(control));
    ++letter;
  }
  return true;
}

bool Geobasis0(int) {
  // Controls 1 to 6 go to a to f, and h shows control 7 only when the position prints.
  if (!Geobasis({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}})) return false;
  SetNumber('h', State().geobasis, Geo::Control(7));
  return true;
}
bool Geobasis1(int) { return Geobasis({{8, 10}, {8, 0, 10, 11, 12}}); }
bool Geobasis2(int) { return Geobasis({{13, 15}, {13, 14, 15, 16}}); }
bool Geobasis3(int) { return Geobasis({{18}, {18, 17}}); }
bool Geobasis4(int) { return Geobasis({{19, 20, 21}, {19, 20, 21}}); }
// Billed only by control 23, though a also shows control 22.
bool Geobasis5(int) { return Geobasis({{23}, {22, 23}}); }
bool Geobasis6(int) { return Geobasis({{24, 25}, {24, 25}}); }

// ---- withdrawal

bool HasHours(const antragsruecknahme_t& block) {
  // True when either hour field of any group is set.
  for (size_t group = 0; group < antragsruecknahme_t::kGruppen; ++group)
    if (AnySet(block, {antragsruecknahme_t::Stunden(group, 0), antragsruecknahme_t::Stunden(group, 1)})) return true;
  return false;
}

bool Ruecknahme(int index) {
  ProviderState& state = State();
  using R = antragsruecknahme_t;
  // Unlike GeobasisBlock, the index has no cap.
  const int32_t serial = NextSerial(R::kType, index, state.withdrawalSerial);
  // Cleared first, so a failed call leaves RuecknahmeZeit without a block.
  state.withdrawalSerial = 0;
  if (serial <= 0 || !LoadBlock(state.withdrawal, serial)) return false;
  state.withdrawalSerial = serial;
  SetInvoiceText('q', state.withdrawal, R::kText);
  // r = 1 when the block holds any hours.
  SetScriptNumber('r', HasHours(state.withdrawal) ? 1 : 0);
  SetScriptNumber('n', serial);
  SetScriptNumber('z', index + 1);
  return true;
}

bool RuecknahmeZeit(int index) {
  const ProviderState& state = State();
  using R = antragsruecknahme_t;
  // Needs a current block with hours; index 0 to 2 picks the hour group.
  if (state.withdrawalSerial == 0 || index < 0 || index >= kWithdrawalHourPairs || !HasHours(state.withdrawal))
    return false;
  const auto group = static_cast<size_t>(index);
  // Index 0 gives "11.1.1" and index 2 gives "11.1.3". The name keys the time item's rate and
  // activities and is also printed as x.
  const std::string name = qv::Format("11.1.%d", index + 1);
  TimeItemSource& items = GetTimeItemSource();
  // a is the group's second hour field and b its first, both as money.
  SetMoney('a', state.withdrawal, R::Stunden(group, 1));
  SetMoney('b', state.withdrawal, R::Stunden(group, 0));
  // c is the rate GetZeitSatz gives for argument 1; d and e are the activities for arguments 1 and
  // 0.
  SetScriptBetrag('c', items.GetZeitSatz(name, 1));
  SetScriptString('d', items.GetZeitTaetigkeiten(name, 1));
  SetScriptString('e', items.GetZeitTaetigkeiten(name, 0));
  SetScriptString('x', name);
  return true;
}

}  // namespace

// ---- totals

namespace {

// The positions present (their flag of control 50 set) and the one of the highest base
// value, the first on a tie.
struct PresentPositions {
  // A buildings step adds one for each present block.
  int count = 0;
  // 0 when no position leads.
  int leading = 0;
  // Starts at 0, so only a base above 0 can lead.
  int leadingBase = 0;

  void Add(bool present, int position, int base, bool canLead = true) {
    if (!present) return;
    ++count;
    // The comparison is strict, so on equal bases the earlier position keeps the lead; with
    // canLead false the position is counted but never leads.
    if (canLead && base > leadingBase) {
      leading = position;
      leadingBase = base;
    }
  }
};

// Present only when the layout binds control 50 and that field is set.
bool IsPresent(const CPositionRecord& record) { return record.HasControl(50) && record.IsFieldSet(record.FieldOf(50)); }

PresentPositions FindPresentPositions(std::span<const NettoStep> steps) {
  PresentPositions present;
  for (const NettoStep& step : steps) {
    CPositionRecord record(step.layout);
    switch (step.kind) {
      case NettoStep::kParcels: {
        // The division leads only when its first row has an area.
        const uint8_t* division = GetAnsatzBlock(step.type, 1, record.Bytes().data(), record.GetSize());
        // The first row is read from just after the header in the returned bytes; hasArea is false
        // when no block was found.
        const bool hasArea =
            division && RecordAt<flurStueckTyp>(division + record.GetSize()).IsFieldSet(flurStueckTyp::kFlaeche);
        // Example with kNettoSteps: a present division without an area and a present border
        // survey, both at base 350, give n 2 and e 2. If the division has an area, it leads as
        // position 1, the first on the tie.
        present.Add(division && IsPresent(record), step.position, step.base, hasArea);
        break;
      }
      case NettoStep::kSingle:
        present.Add(LoadBlock(step.type, record, 1) && IsPresent(record), step.position, step.base);
        break;
      case NettoStep::kBuildings:
        // Every building block with buildings is checked, so two present blocks add 2 to the
        // count.
        for (int32_t serial = NextBuildingBlock(1, record, step.buildings); serial != 0;
             serial = NextBuildingBlock(serial + 1, record, step.buildings))
          present.Add(IsPresent(record), step.position, step.base);
        break;
    }
  }
  return present;
}

}  // namespace

bool Netto(int index, std::span<const NettoStep> steps, bool blankLineFlag) {
  // Only index 0, so the totals are set once.
  if (index != 0) return false;
  const std::pair<char, const char*> flags[] = {{'a', "ZWISCHENSUMME"},
                                                {'b', "VU_UEB_INFO"},
                                                {'c', "VU_EINZELN"},
                                                {'d', "UEB_EINZELN"},
                                                {'t', "LEERZEILE_ABRECHNUNGSBLOCK"}};
  for (const auto& [letter, key] : flags)
    if (letter != 't' || blankLineFlag) SetScriptNumber(letter, InstallationFlag(key));
  SetScriptNumber('x', GetKopfUE() ? 1 : 0);
  SetScriptNumber('z', GetKopfUN() ? 1 : 0);
  SetDecimalCharacters();
  const PresentPositions present = FindPresentPositions(steps);
  SetScriptNumber('n', present.count);
  // e is the leading position's number, or 0 when none leads.
  SetScriptNumber('e', present.leading);
  return true;
}

bool SetSeparator(int) {
  // Always succeeds.
  SetDecimalCharacters();
  return true;
}

namespace {

// Positions 1 to 6 with their bases. Step order matters, because an earlier step wins a tie.
const NettoStep kNettoSteps[] = {
    {NettoStep::kParcels, zerlegungHaupt_t::kType, LayoutOf<zerlegungHaupt_t>(), {}, 1, 350},
    {NettoStep::kSingle, grenzfeststellung_t::kType, LayoutOf<grenzfeststellung_t>(), {}, 2, 350},
    {NettoStep::kSingle, uebertragungGp_t::kType, LayoutOf<uebertragungGp_t>(), {}, 3, 200},
    {NettoStep::kSingle, abmarkung_t::kType, LayoutOf<abmarkung_t>(), {}, 4, 200},
    {NettoStep::kBuildings, gebaeudeEinmessung_t::kType, LayoutOf<gebaeudeEinmessung_t>(), kNewestGebaeudeLayout, 5, 120},
    {NettoStep::kSingle, lageplan_t::kType, LayoutOf<lageplan_t>(), {}, 6, 350},
};


}  // namespace

std::span<const KeywordEntry> PrintProviders() {
  // Keep the names strictly ascending by bytes. '.' sorts before '_', so "12.1" precedes
  // "12.1.2_u_12.1.3", which precedes "12.1_", and "22.6" precedes "22_BLOCK".
  static const KeywordEntry providers[] = {
      {"11.3", Ruecknahme},
      {"11.3_ZEIT", RuecknahmeZeit},
      {"12.1", [](int index) { return Zerlegung(index, LayoutOf<zerlegungHaupt_t>()); }},
      {"12.1.2_u_12.1.3", ZerlegungZeile},
      {"12.1_", ZerlegungGruppe},
      {"12.2", [](int index) { return Grenzfeststellung(index, LayoutOf<grenzfeststellung_t>()); }},
      {"12.3", [](int index) { return Uebertragung(index, LayoutOf<uebertragungGp_t>()); }},
      {"12.4_NACHTRAEGLICH", [](int index) { return Abmarkung(index, LayoutOf<abmarkung_t>()); }},
      {"12.5_GE", [](int index) { return Gebaeude(index, kNewestGebaeudeLayout); }},
      {"12.5_GE_EINZEL", [](int index) { return GebaeudeEinzel(index, kNewestGebaeudeLayout); }},
      {"12.5_LP", [](int index) { return Lageplan(index, LayoutOf<lageplan_t>()); }},
      {"14", Bescheinigung},
      {"21", Praesentationsausgaben},
      {"22.0", Geobasis0},
      {"22.1", Geobasis1},
      {"22.2", Geobasis2},
      {"22.3", Geobasis3},
      {"22.4", Geobasis4},
      {"22.5", Geobasis5},
      {"22.6", Geobasis6},
      {"22_BLOCK", GeobasisBlock},
      {"NETTO", [](int index) { return Netto(index, kNettoSteps, true); }},
      {"SETSEPERATOR", SetSeparator},
  };
  return providers;
}

// Returned by reference, so a caller can move the walk directly.
int& ParcelCursor() { return State().parcelCursor; }

void ResetProviderState() {
  // Replacing the whole state drops the parcel list and clears every current block.
  State() = ProviderState{};
  // Cursor 0 opens the group walk, which the default of 400 keeps closed.
  State().parcelCursor = 0;
}

void FreeProviderState() { FreeParcels(); }

}  // namespace edition4
