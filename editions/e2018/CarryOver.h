#pragma once
// What the 2018 edition's program carries over from a calculation of another edition
// (engine/AnsatzCarryOver.h).

#include <span>

#include "engine/AnsatzCarryOver.h"

namespace edition2018 {

// The 2014 edition's certificates as they are, and its parcel division, building survey,
// site plan, boundary determination, transfer and marking with control 201 = 0 (the
// parcel list's header copies only, never the split texts) and, in the building survey,
// one main building in every row with buildings or a value. Nothing of the second and
// first editions.
std::span<const CarryOverSource> CarryOverSources();

}  // namespace edition2018
