#include "editions/e2008/CarryOver.h"

#include <vector>

#include "editions/common/CarryOver.h"

namespace edition2008 {

// Types 1, 2, 4, 5 and 6 are the 2011 edition's records (PositionRecords.h).
std::span<const CarryOverSource> CarryOverSources() {
  static const std::vector<CarryOverSource> sources =
      editions::CarryOverFrom(editions::kEdition2008, editions::kEdition2011, editions::SameRecords({1, 2, 4, 5, 6}));
  return sources;
}

}  // namespace edition2008
