#pragma once
// The template keyword providers the editions share, driven by each edition's record
// layouts and variable tables, and the working state they keep during a template run: the
// parcel list with its group walk and the current block of each block walk.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include "calc/PositionRecord.h"
#include "editions/common/PositionLayout.h"
#include "engine/AnsatzBlocks.h"
#include "engine/KeywordTable.h"
#include "engine/ScriptVariable.h"

namespace editions {

// The parcel providers' position in the parcel list: 400 at start, 0 from the start of
// every template run.
int& ParcelCursor();
// Before every template run: the parcel list and the current blocks are forgotten, the
// walks start afresh.
void ResetProviderState();
// After every template run: the parcel list's buffer is freed.
void FreeProviderState();

// ---- reading blocks and setting variables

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
bool LoadBlock(int32_t type, CPositionRecord& record, int32_t serial);

void SetNumber(char letter, const CPositionRecord& record, size_t field);
// The stored hundredths as money; a header number passes here too, a set one giving 0.01.
void SetMoney(char letter, const CPositionRecord& record, size_t field);
void SetRechnungstext(char letter, const CPositionRecord& record, size_t field);
// A flag of the installation file: 0 when absent.
int InstallationFlag(std::string_view key);

// How a template variable is set from the field a control (or a role) shows: as a number,
// as money (the stored hundredths), as the invoice text its id names; kZero sets 0.
enum class Put : uint8_t { kNumber, kMoney, kText, kZero };
struct VariableSource {
  char letter;
  Put put;
  int32_t control;
};
// A variable whose control the record's layout does not bind is not set.
void SetVariables(const CPositionRecord& record, std::span<const VariableSource> variables);

// Block 1 of the type, its variables set from the table; only for index 0.
bool SingleRecord(int index, int32_t type, const RecordLayout& layout, std::span<const VariableSource> variables);

// The counts of a certificates record into the letters from `firstLetter` on, and m, the
// full sum of the first `summed` counts.
template <class Record>
bool Certificates(int index, char firstLetter, size_t summed) {
  Record record;
  if (index != 0 || !LoadBlock(record, 1)) return false;
  int64_t sum = 0;
  for (size_t k = 0; k < Record::kAnzahlen; ++k) {
    SetNumber(static_cast<char>(firstLetter + k), record, Record::Anzahl(k));
    if (k < summed) sum += record.GetNumber(Record::Anzahl(k));
  }
  SetScriptNumber('m', static_cast<double>(sum));
  return true;
}

// ---- block walks

// The current block of a walk over the blocks of one type; serial 0 for none.
struct BlockWalk {
  LaidOutRecord block;
  int32_t serial = 0;
};
BlockWalk& CurrentBlock(int32_t type);
// The walk's next block in the layout: for index 0 from serial 1, else after the current
// block. Blocks that `accept` rejects are passed over, so the blocks behind them are still
// billed. False, and no current block, when none is left.
bool NextBlock(int32_t type, const RecordLayout& layout, int index,
               const std::function<bool(const CPositionRecord&)>& accept = {});

// The staff-hour groups of a block: Field(group, kind) holds kind 0 (inside) or kind 1
// (outside) hours, in hundredths.
using StaffHourField = size_t (*)(size_t group, int kind);
inline constexpr int kStaffHourGroups = 3;
bool HasStaffHours(const CPositionRecord& block, StaffHourField field);
// Group `index` of the hours of the walk's current block of the type: a outside, b inside,
// the rate of group "11.1.<n>" in c, its activities outside and inside in d and e, the
// group's name in x. False without a current block, past the third group and for a block
// without hours.
bool StaffHours(int index, int32_t type, StaffHourField field);

// ---- parcel division

// "12.1": the parcel list under a header of the layout, its variables from the table.
bool Zerlegung(int index, const RecordLayout& headLayout, std::span<const VariableSource> headVariables);
// "12.1_" and "12.1.2_u_12.1.3": the groups of the parcel list and their rows.
bool ZerlegungGruppe(int index);
bool ZerlegungZeile(int index);

// ---- the positions with the letters of the 2018 and 2014 editions

// "12.1", "12.2", "12.3", "12.4_NACHTRAEGLICH", "12.5_LP": block 1 of the type.
bool Zerlegung(int index, const RecordLayout& headLayout);
bool Grenzfeststellung(int index, const RecordLayout& layout);
bool Uebertragung(int index, const RecordLayout& layout);
bool Abmarkung(int index, const RecordLayout& layout);
bool Lageplan(int index, const RecordLayout& layout);
// "12.5_GE" walks the building blocks that have buildings; "12.5_GE_EINZEL" the rows of
// the current one.
bool Gebaeude(int index, const GebaeudeLayout& layout);
bool GebaeudeEinzel(int index, const GebaeudeLayout& layout);

// One step of "NETTO"'s count of present positions (flag of control 50 set): the parcel
// division (leading only when its first row has an area), block 1 of a type, or every
// building block with buildings. The position with the highest base leads, the first on a
// tie.
struct NettoStep {
  enum Kind { kParcels, kSingle, kBuildings } kind;
  int32_t type;
  RecordLayout layout;
  GebaeudeLayout buildings;  // kBuildings only
  int position;
  int base;
};
// The steps of the 2018 and 2014 editions' shared positions, over the edition's records:
// parcel division, boundary determination, transfer, marking, building survey, site plan.
template <class Zerlegung, class Grenz, class Uebertragung, class Abmarkung, class Gebaeude,
          const GebaeudeLayout& Buildings, class Lageplan>
std::array<NettoStep, 6> SurveyNettoSteps() {
  return {{
      {NettoStep::kParcels, Zerlegung::kType, LayoutOf<Zerlegung>(), {}, 1, 350},
      {NettoStep::kSingle, Grenz::kType, LayoutOf<Grenz>(), {}, 2, 350},
      {NettoStep::kSingle, Uebertragung::kType, LayoutOf<Uebertragung>(), {}, 3, 200},
      {NettoStep::kSingle, Abmarkung::kType, LayoutOf<Abmarkung>(), {}, 4, 200},
      {NettoStep::kBuildings, Gebaeude::kType, LayoutOf<Gebaeude>(), Buildings, 5, 120},
      {NettoStep::kSingle, Lageplan::kType, LayoutOf<Lageplan>(), {}, 6, 350},
  }};
}
// "NETTO": installation and header flags, n the count and e the leading position; t only
// with the blank-line flag.
bool Netto(int index, std::span<const NettoStep> steps, bool blankLineFlag);
// "SETSEPERATOR": the decimal characters.
bool SetSeparator(int index);

// ---- keyword tables

// The keywords 12.1 to 12.5_GE_EINZEL of the 2018 and 2014 editions, over the edition's
// records.
template <class ZerlegungRecord, class GrenzRecord, class UebertragungRecord, class AbmarkungRecord,
          const GebaeudeLayout& Buildings>
std::vector<KeywordEntry> SurveyKeywords() {
  return {
      {"12.1", [](int index) { return Zerlegung(index, LayoutOf<ZerlegungRecord>()); }},
      {"12.1.2_u_12.1.3", ZerlegungZeile},
      {"12.1_", ZerlegungGruppe},
      {"12.2", [](int index) { return Grenzfeststellung(index, LayoutOf<GrenzRecord>()); }},
      {"12.3", [](int index) { return Uebertragung(index, LayoutOf<UebertragungRecord>()); }},
      {"12.4_NACHTRAEGLICH", [](int index) { return Abmarkung(index, LayoutOf<AbmarkungRecord>()); }},
      {"12.5_GE", [](int index) { return Gebaeude(index, Buildings); }},
      {"12.5_GE_EINZEL", [](int index) { return GebaeudeEinzel(index, Buildings); }},
  };
}

// An edition's keyword table: its entries before the shared ones, the shared ones, its
// entries after them (each part strictly ascending and after the one before).
std::vector<KeywordEntry> JoinedKeywords(std::initializer_list<KeywordEntry> before, std::vector<KeywordEntry> shared,
                                         std::initializer_list<KeywordEntry> after);

}  // namespace editions
