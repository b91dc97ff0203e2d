/*
 * The cursor is a function-local static, so all providers share one position, which
 * ResetProviderState sets to 0.
 */
#include "calc/edition/PrintProviders.h"

namespace edition4 {

std::span<const KeywordEntry> PrintProviders() { return {}; }

int& ParcelCursor() {
  static int cursor = 400;
  return cursor;
}

void ResetProviderState() { ParcelCursor() = 0; }

}  // namespace edition4
