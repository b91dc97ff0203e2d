/*
 * Lists the earlier kind-9 ordinances that data carries over from. Only the first entry names a
 * block type, the certificates, with a null second member.
 */
#include "editions/third/CarryOver.h"

#include "editions/third/PositionRecords.h"

namespace edition3 {

std::span<const CarryOverSource> CarryOverSources() {
  static const CarryOverSource sources[] = {
      {{9, 0xED92}, {{bescheinigung_t::kType, nullptr}}},
      {{9, 0xDEB9}, {}},
      {{9, 0xD931}, {}},
  };
  return sources;
}

}  // namespace edition3
