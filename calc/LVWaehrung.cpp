/*
 * Caches each catalogue's euro flag in a function-local map, filled on first use by IsEuroLV and
 * emptied by ForgetLVWaehrungen.
 */
#include "calc/LVWaehrung.h"

#include <unordered_map>

#include "data/SqlCursor.h"

namespace {

std::unordered_map<int32_t, bool>& Flags() {
  static std::unordered_map<int32_t, bool> flags;
  return flags;
}

}  // namespace

bool IsEuroLV(int32_t lvId) {
  auto found = Flags().find(lvId);
  if (found != Flags().end()) return found->second;
  CSqlCursor cursor("QVLeistungsverzeichnisse", "lvID");
  // A missing catalogue is not cached, so the next call queries the database again.
  if (!cursor.SelectFirst("bEuro", "lvID = ?", {int64_t{lvId}})) return false;
  const bool euro = cursor.GetColumnBool(1);
  Flags().emplace(lvId, euro);
  return euro;
}

void ToLVCurrency(CBetrag& amount, int32_t lvId) {
  if (IsEuroLV(lvId))
    amount.ToEuro();
  else
    amount.ToDM();
}

// After clearing, each catalogue's flag is read from the database again.
void ForgetLVWaehrungen() { Flags().clear(); }
