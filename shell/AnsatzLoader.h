#pragma once
// Loading the current order's calculation into the run's calculation store.

#include <cstdint>
#include <functional>

#include "platform/mfc/String.h"

enum class AnsatzLoadResult {
  kLoaded = 0,    // a stored calculation
  kNew = 1,       // nothing stored: a new calculation
  kRefused = 2,   // made for another ordinance: not loaded, the store emptied
};

// The name of an ordinance kind ("Bremen" for 9).
using OrdinanceKindName = std::function<CString(int16_t kind)>;
void SetOrdinanceKindName(OrdinanceKindName name);

// Loads the calculation of that number (negative: the order's calculation of the running
// edition, else the next free number). Interactive announces the outcome on the status
// line. A calculation of another ordinance is always refused, since its blocks are not
// this edition's records.
AnsatzLoadResult LoadAnsatz(int32_t nummer, bool interactive);
