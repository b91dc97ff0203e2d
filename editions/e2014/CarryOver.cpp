#include "editions/e2014/CarryOver.h"

#include <vector>

#include "editions/common/CarryOver.h"
#include "editions/e2014/PositionRecords.h"

namespace edition3 {

std::span<const CarryOverSource> CarryOverSources() {
  static const std::vector<CarryOverSource> sources =
      editions::CarryOverFrom(editions::kThird, editions::kNewest, editions::SameRecords({bescheinigung_t::kType}));
  return sources;
}

}  // namespace edition3
