#pragma once
// Loading the current order's calculation into the run's calculation store.

#include <cstdint>
#include <functional>
#include <span>

#include "engine/AnsatzCarryOver.h"
#include "platform/mfc/String.h"

enum class AnsatzLoadResult {
  kLoaded = 0,    // a stored calculation
  kNew = 1,       // nothing stored: a new calculation
  kRefused = 2,   // made for another ordinance: not loaded, the store emptied
};

// The name of an ordinance kind ("Bremen" for 9).
using OrdinanceKindName = std::function<CString(int16_t kind)>;
void SetOrdinanceKindName(OrdinanceKindName name);

// The other editions the running program knows and what it carries over from each (the
// edition module's data); none: every other edition's calculation is refused.
void SetCarryOverSources(std::span<const CarryOverSource> sources);

// The installation setting that allows taking over another edition's calculation.
inline constexpr const char* kCarryOverSetting = "ANSATZUEBERNAHME";

// Loads the calculation of that number (negative: the order's calculation of the running
// edition, else the next free number). Interactive announces the outcome on the status
// line. A calculation of another edition is refused, unless the setting allows taking it
// over, the edition is one the program knows, and the user agrees: the calculation then
// keeps what carries over (AnsatzCarryOver.h), loses every other block and becomes the
// running edition's.
AnsatzLoadResult LoadAnsatz(int32_t nummer, bool interactive);
