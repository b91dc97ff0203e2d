#pragma once
// The third edition's template keywords: the newest edition's providers over this
// edition's records, and the survey of structures subject to proof (block type 15).

#include <span>

#include "engine/KeywordTable.h"

namespace edition3 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

// Before and after every template run: the walks start afresh, the parcel list is freed.
void ResetProviderState();
void FreeProviderState();

}  // namespace edition3
