#pragma once
// The newest edition's template keywords and the working state their providers share
// during a template run: the parcel list with its group walk, and the current building,
// digital-base-data and withdrawal blocks.

#include <span>

#include "engine/KeywordTable.h"

namespace edition4 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

// The parcel providers' position in the parcel list: 400 at start, 0 from the start of
// every template run.
int& ParcelCursor();
// Before every template run: the parcel list is forgotten, the walks start afresh.
void ResetProviderState();
// After every template run: the parcel list's buffer is freed.
void FreeProviderState();

}  // namespace edition4
