#pragma once
// The 2014 edition's template keywords: the shared providers over this edition's records,
// and the survey of structures subject to proof (block type 15).

#include <span>

#include "editions/common/Providers.h"
#include "engine/KeywordTable.h"

namespace edition2014 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

using editions::FreeProviderState;
using editions::ResetProviderState;

}  // namespace edition2014
