#pragma once
// The 2018 edition's template keywords: the shared providers over its records, and its
// own digital-base-data, presentation and withdrawal positions.

#include <span>

#include "editions/common/Providers.h"
#include "engine/KeywordTable.h"

namespace edition2018 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

using editions::FreeProviderState;
using editions::ParcelCursor;
using editions::ResetProviderState;

}  // namespace edition2018
