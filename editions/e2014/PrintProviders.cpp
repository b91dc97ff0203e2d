/*
 * Builds the 2014 edition's keyword table: the shared survey keywords over this edition's records,
 * joined with entries of its own for block type 15, the site plan, certificates, NETTO and the
 * separator. The keyword for the structures subject to proof picks the next type-15 block that has
 * hours and puts its fields into script variables. The staff-hours keyword reads the block that
 * this pick made current. NETTO walks the shared survey steps with one more step for type 15
 * appended at the end.
 */
#include "editions/e2014/PrintProviders.h"

#include <vector>

#include "editions/common/Joined.h"
#include "editions/e2014/PositionRecords.h"
#include "engine/ScriptVariable.h"

namespace edition2014 {
namespace {

using editions::NettoStep;
using editions::Put;
using editions::VariableSource;
using R15 = gebaeudeEinmessungNachweispflichtig_t;

// A block counts only if its staff-hour fields hold hours; a block whose hours are all 0 is passed
// over.
bool HasHours(const CPositionRecord& block) { return editions::HasStaffHours(block, R15::Stunden); }

// Each entry names a script variable, how it is put, and its source, mostly the field's control (1
// is the count, 50, 53 and 200 as the records place them). So with a count of 6, 'a' reads 6.
constexpr VariableSource kNachweispflichtVariables[] = {
    {'a', Put::kNumber, 1},  {'s', Put::kNumber, 2},    {'o', Put::kNumber, 50},
    {'i', Put::kMoney, layout::kHeaderNumber2},         {'j', Put::kZero, 0},
    {'k', Put::kMoney, layout::kHeaderNumber1},         {'l', Put::kZero, 0},
    {'q', Put::kZero, 0},    {'x', Put::kNumber, 53},   {'y', Put::kNumber, 200},
};

// "12.5_GE_NACHWEISPFL": the next type-15 block with hours.
bool Nachweispflichtig(int index) {
  // The index selects which of the blocks with hours to take; when there is no such block, nothing
  // is set and the keyword reports false.
  if (!editions::NextBlock(R15::kType, LayoutOf<R15>(), index, HasHours)) return false;
  const editions::BlockWalk& walk = editions::CurrentBlock(R15::kType);
  editions::SetVariables(walk.block, kNachweispflichtVariables);
  // 'n' is the block's serial and 'z' is the 1-based index. The second stored block, reached with
  // index 0, gives n = 2 and z = 1.
  SetScriptNumber('n', walk.serial);
  SetScriptNumber('z', index + 1);
  return true;
}

// The structures subject to proof count as position 7; their base never leads over the site
// plan's, so they follow it.
const auto kNettoSteps = editions::Joined(
    editions::SurveyNettoSteps<zerlegungHaupt_t, grenzfeststellung_t, uebertragungGp_t, abmarkung_t,
                               gebaeudeEinmessung_t, kGebaeudeLayout, lageplan_t>(),
    {NettoStep{NettoStep::kSingle, R15::kType, LayoutOf<R15>(), {}, 7, 120}});

}  // namespace

// The table is built once, on the first call, into a function-local static, so the returned span
// stays valid for the rest of the program.
std::span<const KeywordEntry> PrintProviders() {
  using namespace editions;
  // The entries of the last list are written in ascending byte order of their names: "12.5_G…" <
  // "12.5_L…" < "14" < "NETTO" < "SETSEPERATOR".
  static const std::vector<KeywordEntry> providers = JoinedKeywords(
      {},
      SurveyKeywords<zerlegungHaupt_t, grenzfeststellung_t, uebertragungGp_t, abmarkung_t, kGebaeudeLayout>(),
      {
          {"12.5_GE_NACHWEISPFL", Nachweispflichtig},
          {"12.5_GE_ZEIT_GEBUEHR", [](int index) { return StaffHours(index, R15::kType, R15::Stunden); }},
          {"12.5_LP", [](int index) { return Lageplan(index, LayoutOf<lageplan_t>()); }},
          {"14", [](int index) { return Certificates<bescheinigung_t>(index, 'b', 5); }},
          {"NETTO", [](int index) { return Netto(index, kNettoSteps, false); }},
          {"SETSEPERATOR", SetSeparator},
      });
  return providers;
}

}  // namespace edition2014
