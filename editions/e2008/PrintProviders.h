#pragma once
// The 2008 edition's template keywords: the 2011 edition's, with the building
// setting-out of block type 7 in place of the official boundary information.

#include <span>

#include "editions/common/Providers.h"
#include "engine/KeywordTable.h"

namespace edition2008 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

using editions::FreeProviderState;
using editions::ResetProviderState;

}  // namespace edition2008
