#pragma once
// The order's incidental costs.

#include "platform/mfc/String.h"

// The calculation's own copy of the incidental costs, as stored in its invoice text.
CString GetNebenkostenAnsatzText();
