/*
 * Builds the 2011 keyword table once. It takes the older providers over the five shared record
 * types and adds keyword "12.3" for the boundary information of type 7, plus its step in the net
 * count.
 */
#include "editions/e2011/PrintProviders.h"

#include <vector>

#include "editions/common/OlderProviders.h"
#include "editions/e2011/PositionRecords.h"

namespace edition2011 {
namespace {

using editions::Put;
using editions::VariableSource;
namespace older = editions::older;

// Maps script variables to block 7's controls: a is the points, c the text id, i and j number 2
// and amount 2 as money, o control 50 and y control 200.
constexpr VariableSource kGrenzauskunftVariables[] = {
    {'a', Put::kNumber, 2},  {'c', Put::kText, 1},   {'i', Put::kMoney, layout::kHeaderNumber2},
    {'j', Put::kMoney, layout::kHeaderAmount2}, {'o', Put::kNumber, 50}, {'y', Put::kNumber, 200},
};

// Fills the variables from the single record of type 7 for this index, through the table above.
bool Grenzauskunft(int index) {
  return editions::SingleRecord(index, grenzauskunft_t::kType, LayoutOf<grenzauskunft_t>(), kGrenzauskunftVariables);
}

// Official boundary information: base 200 with base position 2.
void GrenzauskunftStep(older::NettoCount& count) { count.Add(older::IsPresent<grenzauskunft_t>(), 200, 2); }

}  // namespace

std::span<const KeywordEntry> PrintProviders() {
  static const std::vector<KeywordEntry> providers =
      older::Keywords<zerlegungHaupt_t, grenzfeststellung_t, lageplan_t, gebaeudeEinmessung_t, bescheinigung_t>(
          {{"12.3", Grenzauskunft}}, true, GrenzauskunftStep);
  return providers;
}

}  // namespace edition2011
