#pragma once
// The 2011 edition's template keywords: the older editions' providers over this edition's
// records, with the official boundary information of block type 7.

#include <span>

#include "editions/common/Providers.h"
#include "engine/KeywordTable.h"

namespace edition2011 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

using editions::FreeProviderState;
using editions::ResetProviderState;

}  // namespace edition2011
