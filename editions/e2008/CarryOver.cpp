#include "editions/e2008/CarryOver.h"

#include <vector>

#include "editions/common/CarryOver.h"

namespace edition1 {

// Types 1, 2, 4, 5 and 6 are the second edition's records (PositionRecords.h).
std::span<const CarryOverSource> CarryOverSources() {
  static const std::vector<CarryOverSource> sources =
      editions::CarryOverFrom(editions::kFirst, editions::kSecond, editions::SameRecords({1, 2, 4, 5, 6}));
  return sources;
}

}  // namespace edition1
