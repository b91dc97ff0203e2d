#pragma once
// The newest edition's template keywords and the working state their providers share
// during a template run.

#include <span>

#include "engine/KeywordTable.h"

namespace edition4 {

// Strictly ascending by the bytes of the names.
std::span<const KeywordEntry> PrintProviders();

// The parcel providers' position in the parcel list: 400 at start, 0 from the start of
// every template run.
int& ParcelCursor();
void ResetProviderState();

}  // namespace edition4
