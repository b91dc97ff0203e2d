#pragma once
// The identities of the four editions (ordinance kind 9, packed ordinance date), newest
// first: each program's own and the ones its carry-over names.

#include "engine/EditionIdentity.h"

namespace editions {

inline constexpr EditionIdentity kNewest{9, 0xED92};  // 18.12.2018
inline constexpr EditionIdentity kThird{9, 0xE592};   // 18.12.2014
inline constexpr EditionIdentity kSecond{9, 0xDEB9};  // 25.05.2011
inline constexpr EditionIdentity kFirst{9, 0xD931};   // 17.09.2008

inline constexpr EditionIdentity kEditions[] = {kNewest, kThird, kSecond, kFirst};

}  // namespace editions
