#pragma once
// The first edition's template keywords: the second edition's, with the building
// setting-out of block type 7 in place of the official boundary information.

#include <span>

#include "engine/KeywordTable.h"

namespace edition1 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

// Before every template run: every walk starts afresh.
void ResetProviderState();
// After every template run: the parcel list's buffer is freed.
void FreeProviderState();

}  // namespace edition1
