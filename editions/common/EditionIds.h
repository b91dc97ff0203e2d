#pragma once
// The identities of the four editions (ordinance kind 9, packed ordinance date), newest
// first: each program's own and the ones its carry-over names.

#include "engine/EditionIdentity.h"

namespace editions {

inline constexpr EditionIdentity kEdition2018{9, 0xED92};  // 18.12.2018
inline constexpr EditionIdentity kEdition2014{9, 0xE592};  // 18.12.2014
inline constexpr EditionIdentity kEdition2011{9, 0xDEB9};  // 25.05.2011
inline constexpr EditionIdentity kEdition2008{9, 0xD931};   // 17.09.2008

inline constexpr EditionIdentity kEditions[] = {kEdition2018, kEdition2014, kEdition2011, kEdition2008};

}  // namespace editions
