/*
 * Builds the 2018 edition's table of print providers. Each entry names a template position and a
 * function that takes a row index, loads the matching block and sets single-letter script
 * variables, returning false when there is nothing to print. 22_BLOCK advances the current block
 * of type 16, and 22.0 to 22.6 read that same block.
 */
#include "editions/e2018/PrintProviders.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "editions/e2018/PositionRecords.h"
#include "engine/ScriptVariable.h"

namespace edition2018 {
namespace {

using editions::CurrentBlock;
using editions::SetNumber;

bool Praesentationsausgaben(int index) {
  using R = praesentationsausgaben_t;
  R record;
  // Only index 0 prints, since there is one block (17, 1); counts 0 to 5 go to a to f.
  if (index != 0 || !editions::LoadBlock(record, 1)) return false;
  for (size_t k = 0; k < R::kAnzahlen; ++k) SetNumber(static_cast<char>('a' + k), record, R::Anzahl(k));
  return true;
}

// ---- digital base data

using Geo = digitaleGeobasisdaten_t;

// Control 7 does not count: it only qualifies the counts of 1 to 6.
bool IsEmptyGeobasis(const CPositionRecord& block) {
  // Controls 11, 12, 14, 16, 17 and 22, the fields the dialog demands alongside counts, are also
  // left out.
  for (int control : {1, 2, 3, 4, 5, 6, 8, 10, 13, 15, 18, 19, 20, 21, 23, 24, 25})
    if (block.IsFieldSet(Geo::Control(control))) return false;
  return true;
}

bool GeobasisBlock(int index) {
  // Past the last of 99 blocks the walk is ended by zeroing the serial, which makes every Geobasis
  // call return false.
  if (index >= Geo::kMaxBlocks) {
    CurrentBlock(Geo::kType).serial = 0;
    return false;
  }
  if (!editions::NextBlock(Geo::kType, LayoutOf<Geo>(), index)) return false;
  // m is 1 when no counting control is set, and z is the 1-based block number.
  SetScriptNumber('m', IsEmptyGeobasis(CurrentBlock(Geo::kType).block) ? 1 : 0);
  SetScriptNumber('z', index + 1);
  return true;
}

// One of the digital-base-data positions: the controls set into a, b, ... in order when
// any of `billed` is set in the current block.
struct GeobasisPosition {
  std::initializer_list<int> billed;
  std::initializer_list<int> controls;  // 0 sets the number 1
};

bool Geobasis(const GeobasisPosition& position) {
  const editions::BlockWalk& walk = CurrentBlock(Geo::kType);
  if (walk.serial == 0) return false;
  const CPositionRecord& block = walk.block;
  if (std::none_of(position.billed.begin(), position.billed.end(),
                   [&block](int control) { return block.IsFieldSet(Geo::Control(control)); }))
    return false;
  // Letters follow the controls list: for 22.1, {8, 0, 10, 11, 12} gives a = control 8, b = 1, c =
  // 10, d = 11 and e = 12.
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
  if (!Geobasis({{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}})) return false;
  // h takes control 7, the qualifier of counts 1 to 6, after a to f.
  SetNumber('h', CurrentBlock(Geo::kType).block, Geo::Control(7));
  return true;
}
bool Geobasis1(int) { return Geobasis({{8, 10}, {8, 0, 10, 11, 12}}); }
bool Geobasis2(int) { return Geobasis({{13, 15}, {13, 14, 15, 16}}); }
bool Geobasis3(int) { return Geobasis({{18}, {18, 17}}); }
bool Geobasis4(int) { return Geobasis({{19, 20, 21}, {19, 20, 21}}); }
bool Geobasis5(int) { return Geobasis({{23}, {22, 23}}); }
bool Geobasis6(int) { return Geobasis({{24, 25}, {24, 25}}); }

// ---- withdrawal

using Withdrawal = antragsruecknahme_t;

bool Ruecknahme(int index) {
  // q gets the invoice text, r is 1 when HasStaffHours finds hours, n is the block serial and z is
  // the 1-based index.
  if (!editions::NextBlock(Withdrawal::kType, LayoutOf<Withdrawal>(), index)) return false;
  const editions::BlockWalk& walk = CurrentBlock(Withdrawal::kType);
  editions::SetRechnungstext('q', walk.block, Withdrawal::kText);
  SetScriptNumber('r', editions::HasStaffHours(walk.block, Withdrawal::Stunden) ? 1 : 0);
  SetScriptNumber('n', walk.serial);
  SetScriptNumber('z', index + 1);
  return true;
}

// ---- totals

const auto kNettoSteps = editions::SurveyNettoSteps<zerlegungHaupt_t, grenzfeststellung_t, uebertragungGp_t, abmarkung_t,
                                                     gebaeudeEinmessung_t, kNewestGebaeudeLayout, lageplan_t>();

}  // namespace

std::span<const KeywordEntry> PrintProviders() {
  using namespace editions;
  // Within each list the names ascend by bytes. For example, "22_BLOCK" follows "22.6" because '_'
  // sorts above '.'.
  static const std::vector<KeywordEntry> providers = JoinedKeywords(
      {
          {"11.3", Ruecknahme},
          {"11.3_ZEIT", [](int index) { return StaffHours(index, Withdrawal::kType, Withdrawal::Stunden); }},
      },
      SurveyKeywords<zerlegungHaupt_t, grenzfeststellung_t, uebertragungGp_t, abmarkung_t, kNewestGebaeudeLayout>(),
      {
          {"12.5_LP", [](int index) { return Lageplan(index, LayoutOf<lageplan_t>()); }},
          {"14", [](int index) { return Certificates<bescheinigung_t>(index, 'b', 5); }},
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
      });
  return providers;
}

}  // namespace edition2018
