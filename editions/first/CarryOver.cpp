#include "editions/first/CarryOver.h"

namespace edition1 {

std::span<const CarryOverSource> CarryOverSources() {
  // Parcel division 1, building survey 2, certificates 4, site plan 5, boundary
  // determination 6: the same records in both editions.
  static const CarryOverSource sources[] = {
      {{9, 0xED92}, {}},
      {{9, 0xE592}, {}},
      {{9, 0xDEB9}, {{1, nullptr}, {2, nullptr}, {4, nullptr}, {5, nullptr}, {6, nullptr}}},
  };
  return sources;
}

}  // namespace edition1
