#include "editions/e2011/CarryOver.h"

#include <vector>

#include "editions/common/CarryOver.h"

namespace edition2011 {

std::span<const CarryOverSource> CarryOverSources() {
  // Parcel division 1, building survey 2, certificates 4, site plan 5, boundary
  // determination 6: the same records in both editions.
  static const std::vector<CarryOverSource> sources =
      editions::CarryOverFrom(editions::kEdition2011, editions::kEdition2008, editions::SameRecords({1, 2, 4, 5, 6}));
  return sources;
}

}  // namespace edition2011
