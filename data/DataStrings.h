#pragma once
// The data access's strings by id. RegisterDataStrings is called once at start-up (and
// by tests).

#include "platform/runtime/WinTypes.h"

inline constexpr UINT IDS_DB_PROVIDER_UNAVAILABLE = 209;  // provider name

void RegisterDataStrings();
