/*
 * Template keyword providers read calculation blocks and set the script's lettered variables from
 * them, returning false when there is nothing for the index asked. The state shared between calls
 * lives in one static ProviderState. It holds the parcel buffer, which Zerlegung loads and
 * ZerlegungGruppe and ZerlegungZeile then walk alternately, and one block walk per type, which
 * NextBlock advances and StaffHours, Gebaeude and GebaeudeEinzel read. ResetProviderState has to
 * run before a template run and FreeProviderState after it. Netto scans the blocks named by its
 * steps to count the present positions and pick the leading one.
 */
#include "editions/common/Providers.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/StringFunctions.h"
#include "engine/AnsatzKopf.h"
#include "engine/RechnungstextStore.h"
#include "engine/ScriptServices.h"
#include "platform/runtime/Format.h"

namespace editions {
namespace {

constexpr int32_t kZerlegungType = flurStueckTyp::kType;
constexpr int32_t kGebaeudeType = 2;
constexpr int kParcelRows = 400;
constexpr int kParcelsPerBlock = 20;

// What the providers keep between their calls in one template run.
struct ProviderState {
  std::vector<uint8_t> parcels;  // header and 400 rows; empty when not read in this run
  // The head record's size; parcel row r starts at parcelHeadSize + r * flurStueckTyp::kSize.
  size_t parcelHeadSize = 0;
  // The first row of the current group; ZerlegungZeile's index counts from it.
  int groupStart = 0;
  // 400 keeps ZerlegungGruppe returning false until ResetProviderState sets it to 0.
  int parcelCursor = kParcelRows;
  // An entry is created the first time CurrentBlock is called for a type.
  std::map<int32_t, BlockWalk> walks;  // by block type
};

ProviderState& State() {
  // A function-local static, so there is one state for the whole process, shared by all editions.
  static ProviderState state;
  return state;
}

// Swapping with an empty vector frees the capacity as well; an empty buffer is what the parcel
// providers test for.
void FreeParcels() { std::vector<uint8_t>().swap(State().parcels); }

flurStueckTyp Parcel(int row) {
  const ProviderState& state = State();
  return RecordAt<flurStueckTyp>(state.parcels.data() + state.parcelHeadSize + row * flurStueckTyp::kSize);
}

std::string Installation(std::string_view key) { return GetTemplateEnvironment().GetInstallationString(key); }

void SetDecimalCharacters() {
  // Only the first character is used; an empty installation string gives an empty variable.
  SetScriptString('q', Installation("DEZPKT").substr(0, 1));
  SetScriptString('r', Installation("DEZSEP").substr(0, 1));
}

}  // namespace

int& ParcelCursor() { return State().parcelCursor; }

void ResetProviderState() {
  // A fresh state would start the cursor at 400, so it is set to 0 afterwards.
  State() = ProviderState{};
  State().parcelCursor = 0;
}

void FreeProviderState() { FreeParcels(); }

// ---- reading blocks and setting variables

bool LoadBlock(int32_t type, CPositionRecord& record, int32_t serial) {
  return GetAnsatzBlock(type, serial, record.Bytes().data(), record.GetSize()) != nullptr;
}

void SetNumber(char letter, const CPositionRecord& record, size_t field) {
  SetScriptNumber(letter, static_cast<double>(record.GetNumber(field)));
}

void SetMoney(char letter, const CPositionRecord& record, size_t field) { SetScriptBetrag(letter, record.GetNumber(field)); }

void SetRechnungstext(char letter, const CPositionRecord& record, size_t field) {
  SetScriptCString(letter, static_cast<std::string_view>(LoadRechnungstext(static_cast<int32_t>(record.GetNumber(field)))));
}

int InstallationFlag(std::string_view key) {
  const std::string value = Installation(key);
  // Only the first character is tested; an empty value gives 0.
  return !value.empty() && IsYesChar(value[0]) ? 1 : 0;
}

void SetVariables(const CPositionRecord& record, std::span<const VariableSource> variables) {
  for (const VariableSource& variable : variables) {
    // kZero is handled before the binding check, so it sets 0 even when the record lacks the
    // control.
    if (variable.put == Put::kZero) {
      SetScriptNumber(variable.letter, 0);
      continue;
    }
    // An unbound variable keeps whatever value an earlier provider left in it.
    if (!record.HasControl(variable.control)) continue;
    const size_t field = record.FieldOf(variable.control);
    switch (variable.put) {
      case Put::kNumber: SetNumber(variable.letter, record, field); break;
      case Put::kMoney: SetMoney(variable.letter, record, field); break;
      case Put::kText: SetRechnungstext(variable.letter, record, field); break;
      case Put::kZero: break;
    }
  }
}

bool SingleRecord(int index, int32_t type, const RecordLayout& layout, std::span<const VariableSource> variables) {
  CPositionRecord record(layout);
  // Because of the short-circuit, no block is loaded for an index other than 0; only serial 1 is
  // read.
  if (index != 0 || !LoadBlock(type, record, 1)) return false;
  SetVariables(record, variables);
  return true;
}

// ---- block walks

BlockWalk& CurrentBlock(int32_t type) { return State().walks[type]; }

bool NextBlock(int32_t type, const RecordLayout& layout, int index,
               const std::function<bool(const CPositionRecord&)>& accept) {
  BlockWalk& walk = CurrentBlock(type);
  // The layout is adopted before every search, so walk.block always has the layout of the current
  // call.
  walk.block.Adopt(layout);
  int32_t serial = FindNextAnsatzBlock(type, index == 0 ? 1 : walk.serial + 1);
  // Cleared before the search, so a failed search leaves no current block. Example: with current
  // serial 3 and index 1, the search starts at 4; if 4 is rejected and 6 is accepted, the serial
  // becomes 6.
  walk.serial = 0;
  for (; serial > 0; serial = FindNextAnsatzBlock(type, serial + 1)) {
    if (LoadBlock(type, walk.block, serial) && (!accept || accept(walk.block))) {
      walk.serial = serial;
      return true;
    }
  }
  return false;
}

bool HasStaffHours(const CPositionRecord& block, StaffHourField field) {
  for (size_t group = 0; group < kStaffHourGroups; ++group)
    if (block.IsFieldSet(field(group, 0)) || block.IsFieldSet(field(group, 1))) return true;
  return false;
}

bool StaffHours(int index, int32_t type, StaffHourField field) {
  const BlockWalk& walk = CurrentBlock(type);
  const CPositionRecord& block = walk.block;
  // Groups 0-2 only, and only while the walk has a current block.
  if (walk.serial == 0 || index < 0 || index >= kStaffHourGroups || !HasStaffHours(block, field)) return false;
  const auto group = static_cast<size_t>(index);
  // Index 0 gives the name "11.1.1".
  const std::string name = qv::Format("11.1.%d", index + 1);
  TimeItemSource& items = GetTimeItemSource();
  SetMoney('a', block, field(group, 1));
  SetMoney('b', block, field(group, 0));
  SetScriptBetrag('c', items.GetZeitSatz(name, 1));
  SetScriptString('d', items.GetZeitTaetigkeiten(name, 1));
  SetScriptString('e', items.GetZeitTaetigkeiten(name, 0));
  SetScriptString('x', name);
  return true;
}

// ---- parcel division

bool Zerlegung(int index, const RecordLayout& headLayout, std::span<const VariableSource> headVariables) {
  if (index != 0) return false;
  ProviderState& state = State();
  state.parcelHeadSize = headLayout.size;
  // The header followed by 400 zeroed rows. The list is read in after the header bytes, 20 rows
  // per block.
  state.parcels.assign(headLayout.size + kParcelRows * flurStueckTyp::kSize, 0);
  if (ReadAnsatzBlockList(kZerlegungType, state.parcels.data(), kParcelRows, flurStueckTyp::kSize,
                          static_cast<int>(headLayout.size), kParcelsPerBlock) <= 0) {
    // On a failed read the buffer is freed, so the group and row providers return false.
    FreeParcels();
    return false;
  }
  CPositionRecord head(headLayout);
  // The head is taken from the buffer's first bytes to set its variables.
  std::copy_n(state.parcels.begin(), headLayout.size, head.Bytes().begin());
  SetVariables(head, headVariables);
  return true;
}

// The next group of parcels: the rows with an area up to the next row without one.
bool ZerlegungGruppe(int) {
  ProviderState& state = State();
  // groupStart below the cursor means ZerlegungZeile has not yet run past the previous group. The
  // order is therefore: one ZerlegungGruppe, then ZerlegungZeile until it returns false, then the
  // next group.
  if (state.parcels.empty() || state.parcelCursor >= kParcelRows || state.groupStart < state.parcelCursor) return false;
  int first = state.groupStart;
  while (first < kParcelRows && !Parcel(first).IsFieldSet(flurStueckTyp::kFlaeche)) ++first;
  // No row with an area is left, so the list is freed.
  if (first == kParcelRows) {
    FreeParcels();
    return false;
  }
  // The row walk starts on the group's first row, not on the empty rows before it.
  state.groupStart = state.parcelCursor = first;
  int64_t area = 0;
  int count = 0;
  // A group ends at the first row without an area. Rest parcels stay in the group for
  // ZerlegungZeile but not in f or n. Example: rows with areas 100, 50 (a rest parcel) and 30,
  // then an empty row, give f 130, n 2 and a cursor of 3.
  for (; state.parcelCursor < kParcelRows; ++state.parcelCursor) {
    const flurStueckTyp parcel = Parcel(state.parcelCursor);
    if (!parcel.IsFieldSet(flurStueckTyp::kFlaeche)) break;
    if (parcel.IsFieldSet(flurStueckTyp::kReststueck)) continue;
    area += parcel.GetNumber(flurStueckTyp::kFlaeche);
    ++count;
  }
  SetScriptNumber('a', 0);
  SetScriptNumber('f', static_cast<double>(area));
  SetScriptNumber('n', count);
  return true;
}

bool ZerlegungZeile(int index) {
  ProviderState& state = State();
  if (state.parcels.empty()) return false;
  // The index counts from the group's first row.
  const int row = state.groupStart + index;
  if (row >= state.parcelCursor) {
    // Running past the group moves groupStart to the cursor, which lets the next ZerlegungGruppe
    // proceed.
    state.groupStart = state.parcelCursor;
    return false;
  }
  using R = flurStueckTyp;
  const R parcel = Parcel(row);
  SetNumber('o', parcel, R::kFlaeche);
  // An integer quotient of the stored numbers, taken before conversion: a value of 1000 over an
  // area of 300 gives 3.
  SetScriptNumber('p', static_cast<double>(parcel.GetNumber(R::kWert) / parcel.GetNumber(R::kFlaeche)));
  SetScriptString('l', static_cast<std::string_view>(parcel.GetText(R::kBezeichnung)));
  SetNumber('m', parcel, R::kReststueck);
  return true;
}

// ---- the positions with the letters of the 2018 and 2014 editions

namespace {

constexpr int kUE = layout::kHeaderNumber1;
constexpr int kUN = layout::kHeaderNumber2;
// The single-record positions' types, the same in these editions.
constexpr int32_t kGrenzType = 6;
constexpr int32_t kUebertragungType = 7;
constexpr int32_t kAbmarkungType = 8;
constexpr int32_t kLageplanType = 5;

// Each entry sets a letter from the field that a control or role shows. The kZero entries clear
// their letter whatever the record holds.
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

bool HasBuildings(const CPositionRecord& block, const GebaeudeLayout& layout) {
  for (size_t row = 0; row < GebaeudeLayout::kRows; ++row)
    if (block.IsFieldSet(layout.Row(row, GebaeudeLayout::kAnzahl))) return true;
  return false;
}

}  // namespace

bool Zerlegung(int index, const RecordLayout& headLayout) { return Zerlegung(index, headLayout, kZerlegungVariables); }
bool Grenzfeststellung(int index, const RecordLayout& layout) {
  return SingleRecord(index, kGrenzType, layout, kGrenzVariables);
}
bool Uebertragung(int index, const RecordLayout& layout) {
  return SingleRecord(index, kUebertragungType, layout, kUebertragungVariables);
}
bool Abmarkung(int index, const RecordLayout& layout) {
  return SingleRecord(index, kAbmarkungType, layout, kAbmarkungVariables);
}
bool Lageplan(int index, const RecordLayout& layout) {
  return SingleRecord(index, kLageplanType, layout, kLageplanVariables);
}

bool Gebaeude(int index, const GebaeudeLayout& layout) {
  if (!NextBlock(kGebaeudeType, layout.record, index,
                 [&layout](const CPositionRecord& block) { return HasBuildings(block, layout); }))
    return false;
  const BlockWalk& walk = CurrentBlock(kGebaeudeType);
  SetVariables(walk.block, kGebaeudeVariables);
  // n is the block's serial and z the 1-based index of the walk.
  SetScriptNumber('n', walk.serial);
  SetScriptNumber('z', index + 1);
  return true;
}

bool GebaeudeEinzel(int index, const GebaeudeLayout& layout) {
  const BlockWalk& walk = CurrentBlock(kGebaeudeType);
  using R = GebaeudeLayout;
  // Needs a current block from Gebaeude; the rows run from 0 to 9.
  if (walk.serial == 0 || index < 0 || static_cast<size_t>(index) >= R::kRows) return false;
  const auto row = static_cast<size_t>(index);
  SetNumber('a', walk.block, layout.Row(row, R::kAnzahl));
  SetNumber('b', walk.block, layout.Row(row, R::kWert));
  SetNumber('c', walk.block, layout.Row(row, R::kAnzahl2));
  SetNumber('d', walk.block, layout.Row(row, R::kAnzahl3));
  SetRechnungstext('e', walk.block, layout.Row(row, R::kText));
  // Without main buildings, f keeps its earlier value.
  if (layout.HasMainBuildings()) SetNumber('f', walk.block, layout.Row(row, R::kHauptgebaeude));
  return true;
}

// ---- totals

namespace {

// The positions present (their flag of control 50 set) and the one of the highest base
// value, the first on a tie.
struct PresentPositions {
  int count = 0;
  int leading = 0;
  // A base must exceed the current leader's, so the first of equal bases leads and a base of 0
  // never leads. Example: the division and the boundary determination are both at 350, so the
  // division stays the leader when it is present and has an area.
  int leadingBase = 0;

  void Add(bool present, int position, int base, bool canLead = true) {
    if (!present) return;
    ++count;
    if (canLead && base > leadingBase) {
      leading = position;
      leadingBase = base;
    }
  }
};

// Present means the layout binds control 50 and its field is set.
bool IsPresent(const CPositionRecord& record) { return record.HasControl(50) && record.IsFieldSet(record.FieldOf(50)); }

PresentPositions FindPresentPositions(std::span<const NettoStep> steps) {
  PresentPositions present;
  for (const NettoStep& step : steps) {
    CPositionRecord record(step.layout);
    switch (step.kind) {
      case NettoStep::kParcels: {
        // The division leads only when its first row has an area.
        const uint8_t* division = GetAnsatzBlock(step.type, 1, record.Bytes().data(), record.GetSize());
        const bool hasArea =
            division && RecordAt<flurStueckTyp>(division + record.GetSize()).IsFieldSet(flurStueckTyp::kFlaeche);
        // The division counts as present without an area, but only leads with one.
        present.Add(division && IsPresent(record), step.position, step.base, hasArea);
        break;
      }
      case NettoStep::kSingle:
        present.Add(LoadBlock(step.type, record, 1) && IsPresent(record), step.position, step.base);
        break;
      case NettoStep::kBuildings:
        // Each building block with buildings is counted, so n can exceed the number of steps.
        for (int32_t serial = FindNextAnsatzBlock(step.type, 1); serial > 0;
             serial = FindNextAnsatzBlock(step.type, serial + 1))
          if (LoadBlock(step.type, record, serial) && HasBuildings(record, step.buildings))
            present.Add(IsPresent(record), step.position, step.base);
        break;
    }
  }
  return present;
}

}  // namespace

bool Netto(int index, std::span<const NettoStep> steps, bool blankLineFlag) {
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
  // e is 0 when no position is present or none has a base above 0.
  SetScriptNumber('e', present.leading);
  return true;
}

// The index is ignored; it always succeeds.
bool SetSeparator(int) {
  SetDecimalCharacters();
  return true;
}

std::vector<KeywordEntry> JoinedKeywords(std::initializer_list<KeywordEntry> before, std::vector<KeywordEntry> shared,
                                         std::initializer_list<KeywordEntry> after) {
  // The entries of before are prepended and those of after appended; their order is not checked
  // here.
  shared.insert(shared.begin(), before);
  shared.insert(shared.end(), after);
  return shared;
}

}  // namespace editions
