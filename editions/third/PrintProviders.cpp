/*
 * Builds the third edition's keyword table for template printing. Most keywords call the newest
 * edition's providers with this edition's record layouts. The two type-15 keywords are implemented
 * here and share one function-local state: Nachweispflichtig finds the next type-15 block that has
 * hours, copies it and remembers its serial, and NachweispflichtZeit then reads hour rows from
 * that copy. NachweispflichtZeit is therefore only useful after a successful Nachweispflichtig.
 * ResetProviderState clears that state as well as the newest edition's, and index 0 restarts the
 * walk.
 */
#include "editions/third/PrintProviders.h"

#include <string>

#include "editions/newest/PrintProviders.h"
#include "editions/third/PositionRecords.h"
#include "engine/AnsatzBlocks.h"
#include "engine/ScriptServices.h"
#include "engine/ScriptVariable.h"
#include "platform/runtime/Format.h"

namespace edition3 {
namespace {

using edition4::Put;
using edition4::VariableSource;
using R15 = gebaeudeEinmessungNachweispflichtig_t;

// NachweispflichtZeit accepts only indices 0 to 2, and each index is used directly as the group
// passed to R15::Stunden.
constexpr int kHourRows = 3;

// The current type-15 block of "12.5_GE_NACHWEISPFL"; serial 0: none.
struct NachweispflichtState {
  // GetAnsatzBlock also writes the bytes of blocks that are passed over into this copy, so it
  // describes the current block only while serial is nonzero.
  R15 block;
  int32_t serial = 0;
};

// A single instance is created on first use and shared by both type-15 providers;
// ResetProviderState replaces it with a default value.
NachweispflichtState& State() {
  static NachweispflichtState state;
  return state;
}

// A block counts as having hours when either of the two hour fields of any group is set.
bool HasHours(const R15& block) {
  for (size_t group = 0; group < R15::kGruppen; ++group)
    if (block.IsFieldSet(R15::Stunden(group, 0)) || block.IsFieldSet(R15::Stunden(group, 1))) return true;
  return false;
}

// Script variables that edition4::SetVariables fills from the current type-15 block. The letters
// 'n' and 'z' are set separately in Nachweispflichtig.
constexpr VariableSource kNachweispflichtVariables[] = {
    {'a', Put::kNumber, 1},  {'s', Put::kNumber, 2},    {'o', Put::kNumber, 50},
    {'i', Put::kMoney, layout::kHeaderNumber2},         {'j', Put::kZero, 0},
    {'k', Put::kMoney, layout::kHeaderNumber1},         {'l', Put::kZero, 0},
    {'q', Put::kZero, 0},    {'x', Put::kNumber, 53},   {'y', Put::kNumber, 200},
};

// The next type-15 block with hours; blocks without hours are passed over, so the blocks
// behind them are still billed.
bool Nachweispflichtig(int index) {
  NachweispflichtState& state = State();
  // Index 0 starts the search at serial 1, and any later index continues after the remembered
  // serial. For example, if the last block found was 4, the search starts at 5.
  int32_t serial = FindNextAnsatzBlock(R15::kType, index == 0 ? 1 : state.serial + 1);
  // The serial is cleared before searching, so a failed search leaves no current block and
  // NachweispflichtZeit refuses every row.
  state.serial = 0;
  for (; serial > 0; serial = FindNextAnsatzBlock(R15::kType, serial + 1)) {
    // Blocks that cannot be read, or that have no hours, are skipped; FindNextAnsatzBlock
    // returning -1 ends the loop.
    if (GetAnsatzBlock(R15::kType, serial, state.block.Bytes().data(), R15::kSize) && HasHours(state.block)) break;
  }
  if (serial <= 0) return false;
  state.serial = serial;
  edition4::SetVariables(state.block, kNachweispflichtVariables);
  // 'n' holds the block's serial, and 'z' holds the 1-based position of this block in the walk.
  SetScriptNumber('n', serial);
  SetScriptNumber('z', index + 1);
  return true;
}

// Row k of the current type-15 block's staff hours, with the group's rate and activities.
bool NachweispflichtZeit(int index) {
  const NachweispflichtState& state = State();
  // Refuses when there is no current block, when the index is outside 0 to 2, or when the copied
  // block has no hours.
  if (state.serial == 0 || index < 0 || index >= kHourRows || !HasHours(state.block)) return false;
  const auto group = static_cast<size_t>(index);
  // Index 0 to 2 gives "11.1.1" to "11.1.3", which is the key for the rate and activity lookups
  // below.
  const std::string name = qv::Format("11.1.%d", index + 1);
  TimeItemSource& items = GetTimeItemSource();
  // 'a' takes the second hour field of the group and 'b' takes the first.
  SetScriptBetrag('a', state.block.GetNumber(R15::Stunden(group, 1)));
  SetScriptBetrag('b', state.block.GetNumber(R15::Stunden(group, 0)));
  SetScriptBetrag('c', items.GetZeitSatz(name, 1));
  SetScriptString('d', items.GetZeitTaetigkeiten(name, 1));
  SetScriptString('e', items.GetZeitTaetigkeiten(name, 0));
  SetScriptString('x', name);
  return true;
}

using edition4::NettoStep;

// Steps for the NETTO keyword, passed to edition4::Netto with false. Only the building step
// supplies kGebaeudeLayout as its fourth member.
const NettoStep kNettoSteps[] = {
    {NettoStep::kParcels, zerlegungHaupt_t::kType, LayoutOf<zerlegungHaupt_t>(), {}, 1, 350},
    {NettoStep::kSingle, grenzfeststellung_t::kType, LayoutOf<grenzfeststellung_t>(), {}, 2, 350},
    {NettoStep::kSingle, uebertragungGp_t::kType, LayoutOf<uebertragungGp_t>(), {}, 3, 200},
    {NettoStep::kSingle, abmarkung_t::kType, LayoutOf<abmarkung_t>(), {}, 4, 200},
    {NettoStep::kBuildings, gebaeudeEinmessung_t::kType, LayoutOf<gebaeudeEinmessung_t>(), kGebaeudeLayout, 5, 120},
    {NettoStep::kSingle, R15::kType, LayoutOf<R15>(), {}, 7, 120},
    {NettoStep::kSingle, lageplan_t::kType, LayoutOf<lageplan_t>(), {}, 6, 350},
};

}  // namespace

// The entries must stay strictly ascending by the bytes of their names. For example, "12.1" comes
// before "12.1.2_u_12.1.3", which comes before "12.1_", because '.' sorts below '_'. "14" comes
// before "NETTO" because digits sort below capital letters. A new keyword must be inserted at its
// byte position.
std::span<const KeywordEntry> PrintProviders() {
  static const KeywordEntry providers[] = {
      {"12.1", [](int index) { return edition4::Zerlegung(index, LayoutOf<zerlegungHaupt_t>()); }},
      {"12.1.2_u_12.1.3", edition4::ZerlegungZeile},
      {"12.1_", edition4::ZerlegungGruppe},
      {"12.2", [](int index) { return edition4::Grenzfeststellung(index, LayoutOf<grenzfeststellung_t>()); }},
      {"12.3", [](int index) { return edition4::Uebertragung(index, LayoutOf<uebertragungGp_t>()); }},
      {"12.4_NACHTRAEGLICH", [](int index) { return edition4::Abmarkung(index, LayoutOf<abmarkung_t>()); }},
      {"12.5_GE", [](int index) { return edition4::Gebaeude(index, kGebaeudeLayout); }},
      {"12.5_GE_EINZEL", [](int index) { return edition4::GebaeudeEinzel(index, kGebaeudeLayout); }},
      {"12.5_GE_NACHWEISPFL", Nachweispflichtig},
      {"12.5_GE_ZEIT_GEBUEHR", NachweispflichtZeit},
      {"12.5_LP", [](int index) { return edition4::Lageplan(index, LayoutOf<lageplan_t>()); }},
      {"14", edition4::Bescheinigung},
      {"NETTO", [](int index) { return edition4::Netto(index, kNettoSteps, false); }},
      {"SETSEPERATOR", edition4::SetSeparator},
  };
  return providers;
}

void ResetProviderState() {
  edition4::ResetProviderState();
  // Assigning a default state sets serial to 0, so the next walk starts afresh.
  State() = NachweispflichtState{};
}

// Only the newest edition's state is freed; the type-15 state stays until the next reset.
void FreeProviderState() { edition4::FreeProviderState(); }

}  // namespace edition3
