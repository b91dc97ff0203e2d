#pragma once
// The newest edition's template keywords and the working state their providers share
// during a template run: the parcel list with its group walk, and the current building,
// digital-base-data and withdrawal blocks.

#include <cstdint>
#include <span>

#include "editions/newest/PositionRecords.h"
#include "engine/KeywordTable.h"

namespace edition4 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

// The parcel providers' position in the parcel list: 400 at start, 0 from the start of
// every template run.
int& ParcelCursor();
// Before every template run: the parcel list is forgotten, the walks start afresh.
void ResetProviderState();
// After every template run: the parcel list's buffer is freed.
void FreeProviderState();

// ---- the providers an older edition shares, over its own record layouts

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

// "12.1": the parcel list under a header of the layout.
bool Zerlegung(int index, const RecordLayout& headLayout);
// "12.1_" and "12.1.2_u_12.1.3": the groups of the parcel list and their rows.
bool ZerlegungGruppe(int index);
bool ZerlegungZeile(int index);
// "12.2", "12.3", "12.4_NACHTRAEGLICH", "12.5_LP": block 1 of the type.
bool Grenzfeststellung(int index, const RecordLayout& layout);
bool Uebertragung(int index, const RecordLayout& layout);
bool Abmarkung(int index, const RecordLayout& layout);
bool Lageplan(int index, const RecordLayout& layout);
// "12.5_GE" walks the building blocks that have buildings; "12.5_GE_EINZEL" the rows of
// the current one.
bool Gebaeude(int index, const GebaeudeLayout& layout);
bool GebaeudeEinzel(int index, const GebaeudeLayout& layout);
// "14": the certificates; m is the full sum of the first five counts.
bool Bescheinigung(int index);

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
// "NETTO": installation and header flags, n the count and e the leading position; t only
// with the blank-line flag.
bool Netto(int index, std::span<const NettoStep> steps, bool blankLineFlag);
// "SETSEPERATOR": the decimal characters.
bool SetSeparator(int index);

}  // namespace edition4
