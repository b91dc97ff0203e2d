#pragma once
// What the 2014 edition's program carries over from a calculation of another edition
// (engine/AnsatzCarryOver.h): the 2018 edition's certificates, nothing of the second and
// first editions.

#include <span>

#include "engine/AnsatzCarryOver.h"

namespace edition2014 {

std::span<const CarryOverSource> CarryOverSources();

}  // namespace edition2014
