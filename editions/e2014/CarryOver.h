#pragma once
// What the third edition's program carries over from a calculation of another edition
// (engine/AnsatzCarryOver.h): the newest edition's certificates, nothing of the second and
// first editions.

#include <span>

#include "engine/AnsatzCarryOver.h"

namespace edition2014 {

std::span<const CarryOverSource> CarryOverSources();

}  // namespace edition2014
