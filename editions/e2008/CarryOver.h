#pragma once
// What this edition's program carries over from a calculation of another edition
// (engine/AnsatzCarryOver.h): the 2011 edition's parcel division, building survey, certificates, site plan and boundary determination, whose layouts are this edition's; nothing of the
// 2018 and 2014 editions.

#include <span>

#include "engine/AnsatzCarryOver.h"

namespace edition2008 {

std::span<const CarryOverSource> CarryOverSources();

}  // namespace edition2008
