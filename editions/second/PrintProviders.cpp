/*
 * This edition's keyword table: each template keyword maps to a provider, and the shared older
 * providers are bound to this edition's record layouts. Type 7 (official boundary information) has
 * its own single-record provider and its own "NETTO" step.
 */
#include "editions/second/PrintProviders.h"

#include "editions/common/OlderProviders.h"
#include "editions/second/PositionRecords.h"

namespace edition2 {
namespace {

using editions::Put;
using editions::VariableSource;
namespace older = editions::older;

// These map template letters to the type-7 fields by control: points, the text id, number 2 and
// amount 2 as money, then controls 50 and 200.
constexpr VariableSource kGrenzauskunftVariables[] = {
    {'a', Put::kNumber, 2},  {'c', Put::kText, 1},   {'i', Put::kMoney, layout::kHeaderNumber2},
    {'j', Put::kMoney, layout::kHeaderAmount2}, {'o', Put::kNumber, 50}, {'y', Put::kNumber, 200},
};

bool Grenzauskunft(int index) {
  return editions::SingleRecord(index, grenzauskunft_t::kType, LayoutOf<grenzauskunft_t>(), kGrenzauskunftVariables);
}

// Official boundary information: base 200 with base position 2.
void GrenzauskunftStep(older::NettoCount& count) { count.Add(older::IsPresent<grenzauskunft_t>(), 200, 2); }

}  // namespace

// The order must stay strictly ascending by bytes: "12.1" sorts before "12.1.2_u_12.1.3", which
// sorts before "12.1_", because '.' is below '_'.
std::span<const KeywordEntry> PrintProviders() {
  static const KeywordEntry providers[] = {
      {"12.1", [](int index) { return older::Zerlegung(index, LayoutOf<zerlegungHaupt_t>()); }},
      {"12.1.2_u_12.1.3", editions::ZerlegungZeile},
      {"12.1_", editions::ZerlegungGruppe},
      {"12.2", [](int index) { return older::Grenzfeststellung(index, LayoutOf<grenzfeststellung_t>()); }},
      {"12.3", Grenzauskunft},
      {"12.4", [](int index) { return older::Lageplan(index, LayoutOf<lageplan_t>()); }},
      {"12.5", [](int index) { return older::Gebaeude<gebaeudeEinmessung_t>(index, true); }},
      {"12.5_EINZEL", older::GebaeudeEinzel<gebaeudeEinmessung_t>},
      {"14", older::Bescheinigung<bescheinigung_t>},
      {"NETTO",
       [](int index) {
         // The step for type 7 adds base 200 with position 2 when the record is present.
         // NettoCount keeps an earlier base on a tie: if an earlier position already had base 200,
         // position 2 does not take over.
         return older::Netto<zerlegungHaupt_t, grenzfeststellung_t, lageplan_t, gebaeudeEinmessung_t>(
             index, GrenzauskunftStep);
       }},
  };
  return providers;
}

}  // namespace edition2
