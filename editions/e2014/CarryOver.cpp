/*
 * Builds this edition's carry-over list once, from the 2018 edition's calculations with
 * certificate records taken as the same records, and returns a view of it.
 */
#include "editions/e2014/CarryOver.h"

#include <vector>

#include "editions/common/CarryOver.h"
#include "editions/e2014/PositionRecords.h"

namespace edition2014 {

std::span<const CarryOverSource> CarryOverSources() {
  static const std::vector<CarryOverSource> sources =
      editions::CarryOverFrom(editions::kEdition2014, editions::kEdition2018, editions::SameRecords({bescheinigung_t::kType}));
  return sources;
}

}  // namespace edition2014
